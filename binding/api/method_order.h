#pragma once
// A class's method table in its fixed order, whichever files declare the
// methods and in whatever order their lists are joined: each method named in
// `order` takes its place there; a method the order does not name follows the
// named ones, in the order it came.
#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "binding/py/type_builder.h"

namespace zelto::binding {

inline void put_in_order(std::vector<py::MethodDescription>& methods,
                         std::span<const std::string_view> order) {
  auto place = [&](const py::MethodDescription& m) {
    auto at = std::find(order.begin(), order.end(), std::string_view(m.name));
    return static_cast<std::size_t>(at - order.begin());
  };
  std::stable_sort(methods.begin(), methods.end(),
                   [&](const auto& a, const auto& b) { return place(a) < place(b); });
}

}  // namespace zelto::binding
