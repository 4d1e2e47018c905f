#pragma once
// The stock order a script builds: nine fields, none readable from Python; it
// prints in the debug form and is copied out whole when passed to a method,
// where it becomes the core stock order record.
#include <cstdint>
#include <optional>
#include <string>

#include "binding/api/enums.h"
#include "core/wire/order.h"
#include "core/base/printed.h"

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

// The debug form: the nine fields in declared order, optional texts bare.
inline auto print_form(const Order& o) {
  using base::bare;
  using base::member;
  return base::record_form(
      "Order", member("buy_sell", o.buy_sell), member("symbol", o.symbol),
      member("price", bare(o.price)), member("quantity", o.quantity),
      member("market_type", o.market_type), member("price_type", o.price_type),
      member("time_in_force", o.time_in_force), member("order_type", o.order_type),
      member("user_def", bare(o.user_def)));
}

extern py::ClassCell order_class;

std::string order_text(const Order& o);

// The core stock order record of the order: oxtp NewOrder, the session text
// of its market type, no date; nothing is checked here.
wire::Order into_core_order(Order o);

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::binding::Order, zelto::binding::order_class);
