#pragma once
// The objects every trading method hands back: `CustomReturnType` (the result
// of a call) and `Account` (a login account, the first argument of every
// trading and query method). Neither has a constructor or is added to the module.
#include <optional>
#include <string>

#include "binding/py/convert.h"
#include "core/base/fields.h"
#include "core/wire/account.h"

namespace zelto::binding {

struct CustomReturnType {
  bool is_success = false;
  std::optional<std::string> message;
  py::Ref data;  // a Python object; null stands for None

  static CustomReturnType success(py::Ref data) { return {true, std::nullopt, std::move(data)}; }
  static CustomReturnType failure(std::string message) {
    return {false, std::move(message), py::Ref()};
  }

  // Read-only attributes without docstrings; the printed form is result_text.
  static constexpr auto fields = base::field_list(
      "CustomReturnType", base::ro("is_success", &CustomReturnType::is_success),
      base::ro("data", &CustomReturnType::data), base::ro("message", &CustomReturnType::message));
};

// The login account is the core's account record.
using wire::Account;

extern py::ClassCell custom_return_type_class;
extern py::ClassCell account_class;

// A new `CustomReturnType` object taking the value over, or null with the
// allocation error set (the value is then released).
PyObject* new_result_object(CustomReturnType&& value);
// The return step of a method: null (a pending Python error) passes through;
// a value becomes a new object, and a failure to make it the internal failure.
PyObject* wrap_result(std::optional<CustomReturnType>&& outcome);

// The printed form (the account's comes from its field list).
std::string result_text(const CustomReturnType& r);  // needs the interpreter lock

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::binding::CustomReturnType, zelto::binding::custom_return_type_class);
ZELTO_PY_CLASS(zelto::wire::Account, zelto::binding::account_class);
