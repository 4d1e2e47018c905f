#pragma once
// The stock order record as it is checked and sent.
#include <cstdint>
#include <optional>
#include <string>

#include "core/base/errors.h"
#include "core/wire/trading_enums.h"

namespace zelto::wire {

struct Order {
  Oxtp oxtp = Oxtp::NewOrder;
  MarketType market_type = MarketType::Common;
  std::optional<std::string> sess;  // "0" intraday odd lot, "1" odd lot, else absent
  std::optional<std::string> date;  // no stock operation sets it
  BSAction buy_sell = BSAction::Buy;
  std::string stock_no;
  PriceType price_type = PriceType::Limit;
  std::optional<std::string> price;  // as the user typed it
  std::int64_t quantity = 0;
  TimeInForce time_in_force = TimeInForce::ROD;
  OrderType order_type = OrderType::Stock;
  std::optional<std::string> user_def;

  // Builds the record from a user's order: oxtp NewOrder, date absent, and the
  // session text derived from the market type.
  static Order make(BSAction buy_sell, std::string stock_no, std::optional<std::string> price,
                    std::int64_t quantity, MarketType market_type, PriceType price_type,
                    TimeInForce time_in_force, OrderType order_type,
                    std::optional<std::string> user_def);

  bool operator==(const Order&) const = default;
};

// The session text a stock order carries for its market type.
std::optional<std::string> stock_session(MarketType market_type);

// Checks the order before anything is sent; the first broken rule is the
// result, an SdkError holding an OrderCheckError. Changes nothing.
base::Result<void> check_stock_order(const Order& order);

// Cuts a user-defined field longer than 10 bytes at the last whole character
// and returns the full text from before the cut; otherwise returns nothing.
std::optional<std::string> truncate_user_def(Order& order);

// The largest number of orders in one stock batch.
inline constexpr std::uint64_t kMaxBatchOrders = 100;

}  // namespace zelto::wire
