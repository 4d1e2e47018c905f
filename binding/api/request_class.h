#pragma once
// The Python class of a request record a script builds (conditions, condition
// orders, take-profit/stop-loss legs, trail orders, time slices): its field
// list's read-only attributes, a constructor and the record's pretty form as
// `__repr__` / `__str__`.
//
//   py::ClassCell cell(&request_class<Rec, sig, &Rec::a, &Rec::b>);
//
// `__new__` matches its arguments against `Sig` and converts them in
// parameter order straight into the members named for them (the parameter
// order need not be the field order); the first refused one ends the call and
// nothing is made.
#include "binding/py/fields.h"

namespace zelto::binding {

template <class R, const py::Signature& Sig, auto... Members>
PyObject* construct_request(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    R record{};
    if (!py::extract_arguments(Sig, args, kwargs, (record.*Members)...)) return nullptr;
    return py::wrap_into(type, std::move(record));
  });
}

template <class R, const py::Signature& Sig, auto... Members>
py::ClassDescription request_class() {
  py::ClassDescription d = py::fields_class<R>();
  d.constructor = &Sig;
  d.slots = {{Py_tp_new, reinterpret_cast<void*>(&construct_request<R, Sig, Members...>)}};
  py::add_pretty_form<R>(d);
  return d;
}

}  // namespace zelto::binding
