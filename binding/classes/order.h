#pragma once
// The stock order a script builds: nine fields, none readable from Python; it
// prints in the debug form and is copied out whole when passed to a method.
#include <cstdint>
#include <optional>
#include <string>

#include "binding/classes/enums.h"

namespace zelto::binding {

struct Order {
  BSAction buy_sell{};
  std::string symbol;
  std::optional<std::string> price;
  std::int64_t quantity = 0;
  MarketType market_type{};
  PriceType price_type{};
  TimeInForce time_in_force{};
  OrderType order_type{};
  std::optional<std::string> user_def;
};

extern py::ClassCell order_class;

std::string order_text(const Order& o);

}  // namespace zelto::binding

template <>
struct zelto::py::PyClassOf<zelto::binding::Order> {
  static ClassCell& cell() { return zelto::binding::order_class; }
};
