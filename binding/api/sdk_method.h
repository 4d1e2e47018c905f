#pragma once
// The two kinds of methods of the trading classes (`Stock`, `Futopt`,
// `Accounting`, `FutoptAccounting`), each declared in one table entry:
//
//   sdk_method<Stock, &trade::stock::get_order_results, 1>(
//       "get_order_results", {"account"}, kDoc)
//
// A trading call converts its arguments with the interpreter lock held, then
// releases it and runs the core operation on the SDK core (which takes its own
// lock only to send, never while waiting), and hands back its outcome as a
// `CustomReturnType`: the record (or list of records) as `data`, or the
// error's text as `message`.
//
// A builder (`builder_method`) runs a pure function with the interpreter lock
// held and returns its record, or raises ValueError with the error's text.
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "binding/api/records.h"
#include "binding/api/sdk_handle.h"
#include "binding/py/method.h"
#include "core/base/errors.h"

namespace zelto::binding {

// The SDK handle of a trading object, taken under a read borrow.
template <class Self>
std::optional<SdkHandle> handle_of(PyObject* self) {
  py::ReadBorrow b = py::borrow_self<Self>(self);
  if (!b) return std::nullopt;
  return b.get<Self>().sdk;
}

// The result object of an outcome: `data` a new object (or list of objects)
// holding the records (a str for a text), or the error's display text as `message`.
template <class T>
PyObject* result_of(base::Result<T>&& outcome) {
  if (!outcome) return wrap_result(CustomReturnType::failure(outcome.error().display()));
  py::Ref data;
  if constexpr (std::is_same_v<T, std::string>) {
    data = py::Ref::steal(py::text_object(*outcome));
  } else if constexpr (requires { typename T::value_type; }) {
    data = py::Ref::steal(py::list_to_py(std::move(*outcome)));
  } else {
    data = py::Ref::steal(py::wrap(py::PyClassOf<T>::cell(), std::move(*outcome)));
  }
  if (!data) return nullptr;
  return wrap_result(CustomReturnType::success(std::move(data)));
}

template <class Self>
struct OnSdkCore {
  template <class Run>
  static PyObject* run(PyObject* self, Run&& run) {
    auto sdk = handle_of<Self>(self);
    if (!sdk) return nullptr;
    auto outcome = [&] {
      CallRelease unlocked;
      return std::forward<Run>(run)(*(*sdk)->core);
    }();
    if (PyErr_Occurred()) return nullptr;  // a signal handler raised during the wait
    return result_of(std::move(outcome));
  }
};

template <class Self>
struct Builder {
  template <class Run>
  static PyObject* run(PyObject* self, Run&& run) {
    if (!handle_of<Self>(self)) return nullptr;
    auto built = std::forward<Run>(run)(std::nullopt);
    if (!built) {
      PyErr_SetString(PyExc_ValueError, built.error().display().c_str());
      return nullptr;
    }
    using T = std::decay_t<decltype(*built)>;
    return py::wrap(py::PyClassOf<T>::cell(), std::move(*built));
  }
};

// Fn: Result<T>(session::SdkCore&, parameters...).
template <class Self, auto Fn, std::size_t Required>
py::MethodDescription sdk_method(const char* name, std::initializer_list<const char*> params,
                                 const char* doc) {
  return py::declare_method<Fn, Required, OnSdkCore<Self>>(Self::kClassName, name, params, doc);
}

// Fn: Expected<T, SdkError>(std::nullopt_t, parameters...); the first
// parameter only fills the invoker's slot.
template <class Self, auto Fn, std::size_t Required>
py::MethodDescription builder_method(const char* name, std::initializer_list<const char*> params,
                                     const char* doc) {
  return py::declare_method<Fn, Required, Builder<Self>>(Self::kClassName, name, params, doc);
}

}  // namespace zelto::binding
