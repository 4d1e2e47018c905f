#pragma once
// The description shared by the classes whose record is only the SDK handle
// (the sub-objects CoreSDK hands out): the name, the docstring, and the
// release that drops the handle without the interpreter lock.
#include "binding/api/sdk_handle.h"
#include "binding/py/type_builder.h"

namespace zelto::binding {

template <class T>
py::ClassDescription handle_class(const char* name, const char* doc = "") {
  py::ClassDescription d;
  d.name = name;
  d.doc = doc;
  d.basicsize = sizeof(py::Instance<T>);
  d.release = &release_outside_gil<T>;
  return d;
}

}  // namespace zelto::binding
