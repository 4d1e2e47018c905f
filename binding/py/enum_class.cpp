#include "binding/py/enum_class.h"

#include <string>

#include "binding/py/borrow.h"

namespace zelto::py {

PyObject* enum_repr(const wire::EnumInfo& info, PyObject* self) {
  ReadBorrow b = ReadBorrow::take(self);
  if (!b) return nullptr;
  const auto n = static_cast<std::size_t>(b.get<EnumValue>().number);
  if (n >= info.size()) return text_object(std::string(info.name) + ".?");
  return text_object(std::string(info.variants[n].display));
}

PyObject* enum_int(PyObject* self) {
  ReadBorrow b = ReadBorrow::take(self);
  if (!b) return nullptr;
  return PyLong_FromLong(b.get<EnumValue>().number);
}

PyObject* enum_richcompare(PyObject* self, PyObject* other, int op) {
  if (op != Py_EQ && op != Py_NE && op != Py_LT && op != Py_LE && op != Py_GT && op != Py_GE) {
    Py_RETURN_NOTIMPLEMENTED;
  }
  ReadBorrow b = ReadBorrow::take(self);
  if (!b) return nullptr;
  const long long mine = b.get<EnumValue>().number;
  long long theirs = 0;
  if (PyObject_TypeCheck(other, Py_TYPE(self))) {
    ReadBorrow o = ReadBorrow::take(other);
    if (!o) return nullptr;
    theirs = o.get<EnumValue>().number;
  } else {
    // An int (bool included) or anything with __index__, within 64 bits; any
    // failure leaves the comparison to the interpreter.
    theirs = PyLong_AsLongLong(other);
    if (theirs == -1 && PyErr_Occurred() != nullptr) {
      PyErr_Clear();
      Py_RETURN_NOTIMPLEMENTED;
    }
  }
  if (op == Py_EQ) return PyBool_FromLong(mine == theirs);
  if (op == Py_NE) return PyBool_FromLong(mine != theirs);
  Py_RETURN_NOTIMPLEMENTED;
}

}  // namespace zelto::py
