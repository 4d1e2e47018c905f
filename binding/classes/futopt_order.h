#pragma once
// The futures/options order a script builds. Its fourteen fields are readable
// attributes; `oxtp`, `date` and `market` are set by the constructor. Until the
// core's futures/options order record exists this is the binding's own record.
#include <cstdint>
#include <optional>
#include <string>

#include "binding/classes/enums.h"

namespace zelto::binding {

struct FutOptOrder {
  Oxtp oxtp = Oxtp::NewOrder;
  FutOptMarketType market_type{};
  std::string date;  // "%Y%m%d", the local date when the order was built
  BSAction buy_sell{};
  std::string symbol;
  std::string market = "TAIMEX";
  FutOptPriceType price_type{};
  std::optional<std::string> price;
  std::optional<std::int64_t> lot;
  TimeInForce time_in_force{};
  FutOptOrderType order_type{};
  std::optional<std::string> symbol2;
  std::optional<BSAction> buy_sell2;
  std::optional<std::string> user_def;
};

extern py::ClassCell futopt_order_class;

std::string futopt_order_text(const FutOptOrder& o);

}  // namespace zelto::binding

template <>
struct zelto::py::PyClassOf<zelto::binding::FutOptOrder> {
  static ClassCell& cell() { return zelto::binding::futopt_order_class; }
};
