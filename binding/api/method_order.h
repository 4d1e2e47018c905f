#pragma once
// A class's method table in its fixed order, whichever files declare the
// methods and in whatever order their lists are joined: each method named in
// `order` takes its place there; a method the order does not name follows the
// named ones, in the order it came.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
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

// The class `Describe` gives, its methods put in `Order`: the describe
// function of a class whose methods come from several files.
template <py::ClassDescription (*Describe)(), const auto& Order>
py::ClassDescription describe_in_order() {
  py::ClassDescription d = Describe();
  put_in_order(d.methods, Order);
  return d;
}

// Joins method lists declared in files of their own onto a class's table.
inline void append_methods(std::vector<py::MethodDescription>& methods,
                           std::initializer_list<std::vector<py::MethodDescription>> lists) {
  for (const auto& list : lists) methods.insert(methods.end(), list.begin(), list.end());
}

}  // namespace zelto::binding
