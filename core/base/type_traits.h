#pragma once
// Type tests shared by the code that picks a handling by member type (JSON
// record readers, printed forms, the Python argument converters).
#include <optional>
#include <type_traits>
#include <vector>

namespace zelto::base {

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};

}  // namespace zelto::base
