#include "core/wire/order.h"

#include "core/wire/order_check.h"
#include "core/wire/price_text.h"
#include "core/wire/user_def.h"

namespace zelto::wire {

using base::OrderCheckError;
using Kind = OrderCheckError::Kind;
using order_check::fail;

namespace {

constexpr std::int64_t kBoardLot = 1000;
constexpr std::int64_t kMaxQuantity = 499000;

}  // namespace

std::optional<std::string> stock_session(MarketType market_type) {
  switch (market_type) {
    case MarketType::IntradayOdd: return "0";
    case MarketType::Odd: return "1";
    default: return std::nullopt;
  }
}

Order Order::make(BSAction buy_sell, std::string stock_no, std::optional<std::string> price,
                  std::int64_t quantity, MarketType market_type, PriceType price_type,
                  TimeInForce time_in_force, OrderType order_type,
                  std::optional<std::string> user_def) {
  Order o;
  o.oxtp = Oxtp::NewOrder;
  o.market_type = market_type;
  o.sess = stock_session(market_type);
  o.buy_sell = buy_sell;
  o.stock_no = std::move(stock_no);
  o.price_type = price_type;
  o.price = std::move(price);
  o.quantity = quantity;
  o.time_in_force = time_in_force;
  o.order_type = order_type;
  o.user_def = std::move(user_def);
  return o;
}

base::Result<void> check_stock_order(const Order& o) {
  const std::int64_t q = o.quantity;
  if (o.stock_no.empty()) return fail(OrderCheckError{Kind::FieldEmptyError, "stock_no"});
  if (q < 1) return fail(Kind::QuantityLessThan1Error, q);
  // A board-lot quantity: whole lots, at most the largest order.
  auto check_lots = [&]() -> base::Result<void> {
    if (q % kBoardLot != 0) return fail(Kind::QuantityUnitError, q);
    if (q > kMaxQuantity) return fail(Kind::QuantityExceedMax, q);
    return {};
  };

  switch (o.market_type) {
    case MarketType::Odd:
    case MarketType::IntradayOdd:
    case MarketType::EmgOdd:
      if (q >= kBoardLot) return fail(Kind::OddQuantityGreaterThan999Error, q);
      break;
    case MarketType::Emg:
      if (q >= kBoardLot) {
        if (auto lots = check_lots(); !lots) return lots;
      }
      break;
    case MarketType::UnSupported:
    case MarketType::UnDefined:
      return fail(Kind::UnsupportedUndefinedError);
    case MarketType::Common:
    case MarketType::Fixing:
      if (auto lots = check_lots(); !lots) return lots;
      break;
  }

  switch (o.price_type) {
    case PriceType::Limit:
      if (!o.price) return fail(Kind::NoPriceError);
      if (!is_stock_price_text(*o.price))
        return fail(OrderCheckError{Kind::PriceFormatError, *o.price});
      break;
    case PriceType::UnSupported:
    case PriceType::UnDefined:
      return fail(Kind::UnsupportedUndefinedError);
    case PriceType::Market:
    case PriceType::LimitUp:
    case PriceType::LimitDown:
    case PriceType::Reference:
      if (o.price) return fail(Kind::HavePriceError);
      break;
  }

  if (is_unsupported_or_undefined(o.buy_sell) || is_unsupported_or_undefined(o.time_in_force) ||
      is_unsupported_or_undefined(o.order_type))
    return fail(Kind::UnsupportedUndefinedError);
  return {};
}

std::optional<std::string> truncate_user_def(Order& order) {
  return truncate_user_def_text(order.user_def);
}

}  // namespace zelto::wire
