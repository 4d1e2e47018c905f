#pragma once
// The argument matcher: a method's parameters are written once as a Signature
// (full name for error texts, parameter names, how many are required); the
// same Signature gives the text signature of the docstring. Matching fills one
// slot per parameter from the positional tuple and the keyword dictionary with
// the interpreter's own TypeError texts.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "binding/py/python.h"

namespace zelto::py {

struct Signature {
  Signature(const char* full_name, std::initializer_list<const char*> params, std::size_t required)
      : full_name(full_name), params(params), required(required) {}
  const char* full_name;             // "Stock.place_order()", "Order.__new__()"
  std::vector<const char*> params;   // in order, after self
  std::size_t required;              // the leading parameters without a default
};

// "(a, b, c=None)"; with `self_marker`, "($self, a, b, c=None)".
std::string text_signature(const Signature& sig, bool self_marker);

// Fills out[0..params) with borrowed references (null for an omitted optional
// parameter). False with a TypeError set on a count, keyword or missing
// parameter error.
bool match_arguments(const Signature& sig, PyObject* args, PyObject* kwargs, PyObject** out);

}  // namespace zelto::py
