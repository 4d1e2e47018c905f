#pragma once
// Error texts and exceptions of the binding layer. Every function sets a Python
// error (or rewrites the pending one) and is called with the interpreter lock held.
#include <string>

#include "binding/py/python.h"

namespace zelto::py {

// The names under which scalar conversions report their expected type.
inline constexpr const char* kTextTypeName = "PyString";
inline constexpr const char* kFlagTypeName = "PyBool";
inline constexpr const char* kSequenceTypeName = "Sequence";
// The refusal of a `str` where a list of records is expected.
inline constexpr const char* kStrIsNotAList = "Can't extract `str` to `Vec`";

// The `__qualname__` of the object's type, or "<failed to extract type name>".
std::string type_qualname(PyObject* obj);

// TypeError "'<qualname>' object cannot be converted to '<target>'".
void set_type_mismatch(PyObject* obj, const char* target);

// Raises ValueError with `text` as the binding's own refusal of a value (an
// embedded NUL): the one ValueError that add_argument_prefix labels.
void set_value_refusal(const char* text);

// Rewrites a pending TypeError (exactly TypeError, no subclass, whoever raised
// it) or the binding's own value refusal as the same kind with "argument
// '<name>': <text>"; the new error keeps the old one's cause. Any other
// pending exception (a ValueError or a TypeError subclass from an object's
// own __index__, __float__, __getitem__ or __bool__) is left as it is.
void add_argument_prefix(const char* name);

// The binding layer's internal-failure exception: derives from BaseException
// only, so `except Exception` does not catch it. Null (error set) if it cannot
// be made.
PyObject* internal_failure_type();
void set_internal_failure(const std::string& text);

// A class's type object could not be made at a later first need: prints the
// pending error and raises the internal failure naming the class.
void set_type_object_failure(const char* class_name);

// A fixed-content text object (e.g. for printed forms).
PyObject* text_object(const std::string& s);

}  // namespace zelto::py
