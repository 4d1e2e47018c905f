/*
 * Makes and rewrites the Python exceptions of the binding layer. A conversion can fail through
 * set_type_mismatch or set_value_refusal, and its caller then runs add_argument_prefix to put the
 * argument's name before the text. The last two share one static pointer, which tells the
 * binding's own ValueError from others.
 */
#include "binding/py/errors.h"

#include <utility>

#include "binding/py/ref.h"

namespace zelto::py {

std::string type_qualname(PyObject* obj) {
  Ref name = Ref::steal(
      PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(obj)), "__qualname__"));
  if (name && PyUnicode_Check(name.get())) {
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(name.get(), &size);
    if (text != nullptr) return std::string(text, static_cast<size_t>(size));
  }
  // Reached when the lookup or the UTF-8 conversion failed or the name is no string; clearing
  // keeps the fallback from leaving an error pending.
  PyErr_Clear();
  return "<failed to extract type name>";
}

void set_type_mismatch(PyObject* obj, const char* target) {
  std::string text = "'" + type_qualname(obj) + "' object cannot be converted to '" + target + "'";
  PyErr_SetString(PyExc_TypeError, text.c_str());
}

namespace {
// The exception object of the latest own value refusal (a strong reference,
// interpreter lock held): recognised by identity, so a ValueError raised by
// an object's own hooks never passes for it. Never released at exit.
PyObject* own_value_refusal = nullptr;
}  // namespace

void set_value_refusal(const char* text) {
  Ref error = Ref::steal(PyObject_CallFunction(PyExc_ValueError, "s", text));
  if (!error) return;
  // This second reference belongs to the static pointer. It keeps the object alive, so no later
  // exception can take the same address and pass for the refusal.
  Py_INCREF(error.get());
  PyObject* previous = std::exchange(own_value_refusal, error.get());
  Py_XDECREF(previous);
  PyErr_SetObject(PyExc_ValueError, error.get());
}

void add_argument_prefix(const char* name) {
  if (PyErr_Occurred() == nullptr) return;
  PyObject *type = nullptr, *value = nullptr, *tb = nullptr;
  PyErr_Fetch(&type, &value, &tb);
  PyErr_NormalizeException(&type, &value, &tb);
  // Normalizing keeps a value that is already an exception instance, so comparing pointers still
  // works here.
  const bool own_refusal = value != nullptr && value == own_value_refusal;
  // The fetched value has its own reference and survives this. A refusal is labelled once: its
  // replacement is not remembered, so a second call leaves it alone.
  if (own_refusal) Py_CLEAR(own_value_refusal);
  if ((type != PyExc_TypeError && !own_refusal) || value == nullptr) {
    PyErr_Restore(type, value, tb);
    return;
  }
  PyObject* const kind = type;  // TypeError or ValueError, kept
  Ref old_type = Ref::steal(type), old_value = Ref::steal(value), old_tb = Ref::steal(tb);
  Ref old_text = Ref::steal(PyObject_Str(old_value.get()));
  if (!old_text) return;  // the failure of str() is the pending error
  // With name "price", the text "'int' object cannot be converted to 'PyString'" becomes "argument
  // 'price': 'int' object cannot be converted to 'PyString'".
  Ref text = Ref::steal(PyUnicode_FromFormat("argument '%s': %U", name, old_text.get()));
  if (!text) return;
  Ref error = Ref::steal(PyObject_CallFunctionObjArgs(kind, text.get(), nullptr));
  if (!error) return;
  PyObject* cause = PyException_GetCause(old_value.get());  // new reference or null
  if (cause != nullptr) PyException_SetCause(error.get(), cause);  // steals cause
  PyErr_SetObject(kind, error.get());
}

PyObject* internal_failure_type() {
  static PyObject* type = nullptr;
  if (type == nullptr) {
    // A failed creation leaves the pointer null, so the next call tries again.
    type = PyErr_NewExceptionWithDoc(
        "builtins.InternalFailure",
        "An internal failure of the binding layer; it derives from BaseException only.",
        PyExc_BaseException, nullptr);
  }
  return type;
}

void set_internal_failure(const std::string& text) {
  PyObject* type = internal_failure_type();
  if (type == nullptr) return;
  PyErr_SetString(type, text.c_str());
}

void set_type_object_failure(const char* class_name) {
  if (PyErr_Occurred() != nullptr) PyErr_Print();
  set_internal_failure(std::string("failed to create type object for ") + class_name);
}

PyObject* text_object(const std::string& s) {
  // Passing the size keeps embedded NULs; bytes that are not valid UTF-8 give null with an error
  // set.
  return PyUnicode_FromStringAndSize(s.data(), static_cast<Py_ssize_t>(s.size()));
}

}  // namespace zelto::py
