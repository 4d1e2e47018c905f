#include "binding/py/args.h"

#include <string>

namespace zelto::py {
namespace {

void fail(const std::string& text) { PyErr_SetString(PyExc_TypeError, text.c_str()); }

std::string quoted_list(const std::vector<const char*>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += names.size() == 2 ? " and " : (i + 1 == names.size() ? ", and " : ", ");
    out += "'";
    out += names[i];
    out += "'";
  }
  return out;
}

}  // namespace

std::string text_signature(const Signature& sig, bool self_marker) {
  std::string out = "(";
  if (self_marker) out += sig.params.empty() ? "$self" : "$self, ";
  for (size_t i = 0; i < sig.params.size(); ++i) {
    if (i > 0) out += ", ";
    out += sig.params[i];
    if (i >= sig.required) out += "=None";
  }
  return out + ")";
}

bool match_arguments(const Signature& sig, PyObject* args, PyObject* kwargs, PyObject** out) {
  const size_t n = sig.params.size();
  for (size_t i = 0; i < n; ++i) out[i] = nullptr;
  const Py_ssize_t given = args != nullptr ? PyTuple_Size(args) : 0;
  if (given < 0) return false;
  if (static_cast<size_t>(given) > n) {
    std::string text = sig.full_name;
    if (sig.required == n) {
      text += " takes " + std::to_string(n);
    } else {
      text += " takes from " + std::to_string(sig.required) + " to " + std::to_string(n);
    }
    text += " positional arguments but " + std::to_string(given) + (given == 1 ? " was" : " were") +
            " given";
    fail(text);
    return false;
  }
  for (Py_ssize_t i = 0; i < given; ++i) out[i] = PyTuple_GetItem(args, i);

  if (kwargs != nullptr) {
    Py_ssize_t pos = 0;
    PyObject *key = nullptr, *value = nullptr;
    while (PyDict_Next(kwargs, &pos, &key, &value)) {
      size_t found = n;
      for (size_t i = 0; i < n && PyUnicode_Check(key); ++i) {
        if (PyUnicode_CompareWithASCIIString(key, sig.params[i]) == 0) {
          found = i;
          break;
        }
      }
      if (found == n) {
        PyObject* key_text = PyObject_Str(key);
        if (key_text == nullptr) return false;
        Py_ssize_t size = 0;
        const char* k = PyUnicode_AsUTF8AndSize(key_text, &size);
        std::string name = k != nullptr ? std::string(k, static_cast<size_t>(size)) : std::string();
        Py_DECREF(key_text);
        if (k == nullptr) return false;
        fail(std::string(sig.full_name) + " got an unexpected keyword argument '" + name + "'");
        return false;
      }
      if (out[found] != nullptr) {
        fail(std::string(sig.full_name) + " got multiple values for argument '" +
             sig.params[found] + "'");
        return false;
      }
      out[found] = value;
    }
  }

  std::vector<const char*> missing;
  for (size_t i = 0; i < sig.required; ++i) {
    if (out[i] == nullptr) missing.push_back(sig.params[i]);
  }
  if (!missing.empty()) {
    fail(std::string(sig.full_name) + " missing " + std::to_string(missing.size()) +
         " required positional argument" + (missing.size() == 1 ? "" : "s") + ": " +
         quoted_list(missing));
    return false;
  }
  return true;
}

}  // namespace zelto::py
