#pragma once
// Module registration: each addition sets a module attribute and appends its
// name to the module's `__all__`, created by the first addition.
#include "binding/py/python.h"
#include "binding/py/type_builder.h"

namespace zelto::py {

// 0 on success, -1 with a Python error set.
int add_to_module(PyObject* module, const char* name, PyObject* value);
int add_class(PyObject* module, ClassCell& cell);
int add_function(PyObject* module, PyMethodDef* def);

}  // namespace zelto::py
