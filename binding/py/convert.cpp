#include "binding/py/convert.h"

#include <climits>
#include <cstring>

namespace zelto::py {
namespace {

// A numpy boolean scalar: its type is named "bool_" or "bool" in module "numpy".
bool is_numpy_bool(PyObject* obj) {
  auto* type = reinterpret_cast<PyObject*>(Py_TYPE(obj));
  Ref module = Ref::steal(PyObject_GetAttrString(type, "__module__"));
  Ref name = Ref::steal(PyObject_GetAttrString(type, "__name__"));
  bool result = module && name && PyUnicode_Check(module.get()) && PyUnicode_Check(name.get()) &&
                PyUnicode_CompareWithASCIIString(module.get(), "numpy") == 0 &&
                (PyUnicode_CompareWithASCIIString(name.get(), "bool_") == 0 ||
                 PyUnicode_CompareWithASCIIString(name.get(), "bool") == 0);
  PyErr_Clear();
  return result;
}

}  // namespace

bool Converter<std::string>::from_py(PyObject* obj, std::string& out) {
  if (!PyUnicode_Check(obj)) {
    set_type_mismatch(obj, kTextTypeName);
    return false;
  }
  Py_ssize_t size = 0;
  const char* text = PyUnicode_AsUTF8AndSize(obj, &size);
  if (text == nullptr) return false;  // UnicodeEncodeError, passed on unchanged
  // Paths and URLs reach the system as C strings, where a NUL would cut them short.
  if (std::memchr(text, '\0', static_cast<size_t>(size)) != nullptr) {
    set_value_refusal("embedded null character");
    return false;
  }
  out.assign(text, static_cast<size_t>(size));
  return true;
}

bool Converter<std::int64_t>::from_py(PyObject* obj, std::int64_t& out) {
  // Takes ints (bool included) directly and anything else through __index__.
  long long v = PyLong_AsLongLong(obj);
  if (v == -1 && PyErr_Occurred() != nullptr) return false;
  out = v;
  return true;
}

bool Converter<std::int32_t>::from_py(PyObject* obj, std::int32_t& out) {
  long long v = PyLong_AsLongLong(obj);
  if (v == -1 && PyErr_Occurred() != nullptr) {
    if (PyErr_ExceptionMatches(PyExc_OverflowError)) {
      PyErr_SetString(PyExc_OverflowError, "Python int too large to convert to C long");
    }
    return false;
  }
  if (v < INT32_MIN || v > INT32_MAX) {
    // The 32-bit C long conversion's own refusal.
    PyErr_SetString(PyExc_OverflowError, "Python int too large to convert to C long");
    return false;
  }
  out = static_cast<std::int32_t>(v);
  return true;
}

bool Converter<double>::from_py(PyObject* obj, double& out) {
  double v = PyFloat_AsDouble(obj);
  if (v == -1.0 && PyErr_Occurred() != nullptr) return false;
  out = v;
  return true;
}

bool Converter<bool>::from_py(PyObject* obj, bool& out) {
  if (PyBool_Check(obj)) {
    out = obj == Py_True;
    return true;
  }
  if (is_numpy_bool(obj)) {
    Ref v = Ref::steal(PyObject_CallMethod(obj, "__bool__", nullptr));
    if (!v) return false;
    if (!PyBool_Check(v.get())) {
      set_type_mismatch(v.get(), kFlagTypeName);
      return false;
    }
    out = v.get() == Py_True;
    return true;
  }
  set_type_mismatch(obj, kFlagTypeName);
  return false;
}

bool check_instance(ClassCell& cell, PyObject* obj) {
  PyTypeObject* tp = cell.require();
  if (tp == nullptr) return false;
  if (PyObject_TypeCheck(obj, tp)) return true;
  set_type_mismatch(obj, cell.name());
  return false;
}

bool for_each_sequence_item(PyObject* obj, void (*reserve)(void*, std::size_t), void* ctx,
                            bool (*item)(void*, PyObject*)) {
  if (PyUnicode_Check(obj)) {
    PyErr_SetString(PyExc_TypeError, kStrIsNotAList);
    return false;
  }
  if (!PySequence_Check(obj)) {
    set_type_mismatch(obj, kSequenceTypeName);
    return false;
  }
  // The reported length only sizes the reservation; a failing or absurd
  // length never stops the walk.
  Py_ssize_t n = PySequence_Size(obj);
  if (n < 0) {
    PyErr_Clear();
  } else {
    reserve(ctx, static_cast<std::size_t>(n < 4096 ? n : 4096));
  }
  Ref it = Ref::steal(PyObject_GetIter(obj));
  if (!it) return false;
  while (true) {
    Ref element = Ref::steal(PyIter_Next(it.get()));
    if (!element) return PyErr_Occurred() == nullptr;
    if (!item(ctx, element.get())) return false;
  }
}

}  // namespace zelto::py
