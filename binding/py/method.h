#pragma once
// Methods declared once, as a table entry: name, parameter names, how many
// are required (the others default to None), docstring and the native
// function the method runs. The parameter types come from that function's
// own signature; the argument matching, the conversions and the error texts
// are the toolkit's, written once here:
//
//   py::def<&make_change>("make_change", {"order", "price"}, 1, kDoc)
//
// runs `make_change(OrderResult, std::optional<std::string>)` with the
// arguments converted. A parameter after the required ones that is not a
// std::optional is converted as an optional one and gets its type's default
// value when omitted or None (`unblock=None` becomes false).
//
// `Invoke` says what happens around the call: given self, the method's
// signature, the converted arguments (as a tuple) and the function, it
// returns the new reference the method returns (or null with an error set).
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "binding/py/convert.h"
#include "binding/py/type_builder.h"

namespace zelto::py {

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// How parameter `I` of a method with `Required` leading required parameters
// is held while it is converted.
template <class T, bool Defaulted>
using Held = std::conditional_t<Defaulted && !IsOptional<T>::value, std::optional<T>, T>;

template <class T, class H>
decltype(auto) unheld(H&& h) {
  if constexpr (std::is_same_v<std::decay_t<H>, T>) {
    return std::forward<H>(h);
  } else {
    return std::forward<H>(h).value_or(T{});
  }
}

template <class F>
struct Function;
template <class R, class First, class... A>
struct Function<R (*)(First, A...)> {
  using Result = R;
  using FirstArg = First;
  using Args = std::tuple<std::decay_t<A>...>;
};

// The signatures of the declared methods live as long as the module.
inline std::deque<Signature>& signature_store() {
  static std::deque<Signature> store;
  return store;
}

inline std::deque<std::string>& name_store() {
  static std::deque<std::string> store;
  return store;
}

template <auto Fn, std::size_t Required, class Invoke>
const Signature*& signature_of() {
  static const Signature* sig = nullptr;
  return sig;
}

template <class Tuple, std::size_t... I>
bool extract_all(const Signature& sig, PyObject* args, PyObject* kwargs, Tuple& held,
                 std::index_sequence<I...>) {
  return extract_arguments(sig, args, kwargs, std::get<I>(held)...);
}

}  // namespace detail

// The native parameters of `Fn` after its first (which the invoker supplies),
// as held while converted: the `Required` leading ones as they are, the others
// as optional values.
template <auto Fn, std::size_t Required>
struct MethodArgs {
  using Args = typename detail::Function<decltype(Fn)>::Args;
  static constexpr std::size_t count = std::tuple_size_v<Args>;
  static_assert(Required <= count, "more required parameters than the function has");

  template <std::size_t... I>
  static auto held_tuple(std::index_sequence<I...>)
      -> std::tuple<detail::Held<std::tuple_element_t<I, Args>, (I >= Required)>...>;
  using Held = decltype(held_tuple(std::make_index_sequence<count>{}));

  // Fn(first, args...) with the defaulted parameters filled in.
  template <class First>
  static decltype(auto) call(First&& first, Held& held) {
    return [&]<std::size_t... I>(std::index_sequence<I...>)->decltype(auto) {
      return Fn(std::forward<First>(first),
                detail::unheld<std::tuple_element_t<I, Args>>(std::move(std::get<I>(held)))...);
    }
    (std::make_index_sequence<count>{});
  }
};

// The C function of a declared method: converts the arguments, then hands
// `Invoke::run(self, run)` a callable that runs Fn given its first argument.
template <auto Fn, std::size_t Required, class Invoke>
PyObject* method_trampoline(PyObject* self, PyObject* args, PyObject* kwargs) {
  return guarded([&]() -> PyObject* {
    using M = MethodArgs<Fn, Required>;
    const Signature& sig = *detail::signature_of<Fn, Required, Invoke>();
    typename M::Held held;
    if (!detail::extract_all(sig, args, kwargs, held, std::make_index_sequence<M::count>{})) {
      return nullptr;
    }
    return Invoke::run(self, [&held](auto&& first) -> decltype(auto) {
      return M::call(std::forward<decltype(first)>(first), held);
    });
  });
}

// The table entry of a declared method. `owner` is the class name used in
// argument error texts ("Stock" gives "Stock.place_order()").
template <auto Fn, std::size_t Required, class Invoke>
MethodDescription declare_method(const char* owner, const char* name,
                                 std::initializer_list<const char*> params, const char* doc) {
  auto& store = detail::signature_store();
  std::string& full = detail::name_store().emplace_back(std::string(owner) + "." + name + "()");
  store.emplace_back(full.c_str(), params, Required);
  detail::signature_of<Fn, Required, Invoke>() = &store.back();
  return {name, reinterpret_cast<void*>(&method_trampoline<Fn, Required, Invoke>),
          METH_VARARGS | METH_KEYWORDS, &store.back(), doc};
}

}  // namespace zelto::py
