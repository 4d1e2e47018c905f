/*
 * Holds either a result or an error, and callers must test which before reading it. A function
 * returns a plain value for success or unexpected(e) for failure, and both convert implicitly to
 * Expected. The accessors assert the matching state, and nodiscard lets the compiler warn when a
 * returned result is ignored.
 */
#pragma once
// A small value-or-error type (gcc 12 has no std::expected). Errors are values
// everywhere below the Python binding; nothing in the core throws across a call.
#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace zelto::base {

// Marks a value as an error, so that Expected can tell the two apart even when T and E are the
// same type.
template <class E>
struct Unexpected {
  E error;
};

template <class E>
Unexpected<std::decay_t<E>> unexpected(E&& e) {
  return {std::forward<E>(e)};
}

template <class T, class E>
class [[nodiscard]] Expected {
 public:
  using value_type = T;
  using error_type = E;

  // Expected itself is excluded so that copies and moves use the normal constructors.
  template <class U = T, class = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                                  !std::is_same_v<std::decay_t<U>, Expected>>>
  Expected(U&& v) : state_(std::in_place_index<0>, std::forward<U>(v)) {}  // NOLINT
  // G may differ from E if E can be built from it, so unexpected(CertError{...}) can initialise a
  // Result<T>.
  template <class G>
  Expected(Unexpected<G> u) : state_(std::in_place_index<1>, std::move(u.error)) {}  // NOLINT

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & { assert(has_value()); return std::get<0>(state_); }
  const T& value() const& { assert(has_value()); return std::get<0>(state_); }
  // The returned reference points into this object, so move from it before the object is
  // destroyed.
  T&& value() && { assert(has_value()); return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { assert(!has_value()); return std::get<1>(state_); }
  const E& error() const& { assert(!has_value()); return std::get<1>(state_); }
  E&& error() && { assert(!has_value()); return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, E> state_;
};

// The void form: success carries nothing.
template <class E>
class [[nodiscard]] Expected<void, E> {
 public:
  using value_type = void;
  using error_type = E;
  Expected() = default;
  template <class G>
  Expected(Unexpected<G> u) : error_(std::move(u.error)), failed_(true) {}  // NOLINT
  bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }
  void value() const { assert(has_value()); }
  E& error() & { assert(failed_); return error_; }
  const E& error() const& { assert(failed_); return error_; }
  E&& error() && { assert(failed_); return std::move(error_); }

 private:
  // Exists on success too, so E must be default-constructible here; failed_ alone decides the
  // state.
  E error_{};
  bool failed_ = false;
};

}  // namespace zelto::base
