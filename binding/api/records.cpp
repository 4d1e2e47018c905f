/*
 * Describes the Python classes of call results and accounts, and turns a finished outcome into a
 * Python object. wrap_result is the last step: it lets a pending error through, or moves the value
 * into new_result_object, which first needs the class from its cell. The printed text is put
 * together by hand in result_text, and data_text supplies the data part without leaving an
 * exception set.
 */
#include "binding/api/records.h"

#include "binding/py/fields.h"

namespace zelto::binding {
namespace {

// str(data); when it raises, the exception goes to the unraisable hook and
// "<unprintable TYPE object>" stands in its place.
std::string data_text(PyObject* data) {
  py::Ref text = py::Ref::steal(PyObject_Str(data));
  if (text) {
    Py_ssize_t size = 0;
    const char* s = PyUnicode_AsUTF8AndSize(text.get(), &size);
    if (s != nullptr) return std::string(s, static_cast<size_t>(size));
  }
  // Also reached when str() worked but its text has no UTF-8 form, such as a lone surrogate. The
  // call clears the exception, so the name lookup below starts without one.
  PyErr_WriteUnraisable(data);
  py::Ref name = py::Ref::steal(
      PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(data)), "__name__"));
  if (name && PyUnicode_Check(name.get())) {
    Py_ssize_t size = 0;
    const char* s = PyUnicode_AsUTF8AndSize(name.get(), &size);
    if (s != nullptr) return "<unprintable " + std::string(s, static_cast<size_t>(size)) + " object>";
  }
  PyErr_Clear();
  return "<unprintable object>";
}

py::ClassDescription describe_result() {
  py::ClassDescription d = py::fields_class<CustomReturnType>();
  py::add_printed_form<CustomReturnType, &result_text>(d);
  return d;
}

py::ClassDescription describe_account() {
  py::ClassDescription d = py::fields_class<Account>();
  d.doc = "Account";
  py::add_pretty_form<Account>(d);
  return d;
}

}  // namespace

py::ClassCell custom_return_type_class(&describe_result);
py::ClassCell account_class(&describe_account);

std::string result_text(const CustomReturnType& r) {
  std::string out = "Result {\n  is_success: ";
  out += r.is_success ? "True" : "False";
  out += ",\n  message: ";
  out += r.message ? *r.message : "None";
  out += ",\n  data: ";
  // A null data prints as None, the same text a missing message gives.
  out += data_text(r.data ? r.data.get() : Py_None);
  out += "\n}";
  return out;
}

PyObject* new_result_object(CustomReturnType&& value) {
  PyTypeObject* tp = custom_return_type_class.require();
  if (tp == nullptr) return nullptr;
  return py::wrap_into(tp, std::move(value));
}

PyObject* wrap_result(std::optional<CustomReturnType>&& outcome) {
  if (!outcome) return nullptr;
  PyObject* obj = new_result_object(std::move(*outcome));
  if (obj == nullptr) py::set_wrap_failure();
  return obj;
}

}  // namespace zelto::binding
