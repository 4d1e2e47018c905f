#include "core/wire/futopt_order.h"

#include "core/wire/futopt_symbol.h"
#include "core/wire/local_clock.h"
#include "core/wire/order_check.h"
#include "core/wire/price_text.h"
#include "core/wire/user_def.h"

namespace zelto::wire {

using base::Error;
using base::OrderCheckError;
using base::SdkError;
using Kind = OrderCheckError::Kind;
using order_check::fail;

namespace {

Error other_error(const Error& e) { return Error(SdkError(SdkError::Kind::OtherError, e.display())); }

// One leg's symbol split in place: the product code stays in `symbol`, the
// expiry (and for an option the strike and call/put) go to the leg's fields.
template <class Expiry>
base::Result<void> split_future_leg(std::string& symbol, Expiry& expiry, int current_year) {
  auto parsed = parse_future_symbol(symbol, current_year);
  if (!parsed) return base::unexpected(other_error(parsed.error()));
  symbol = std::move(parsed->product);
  expiry = std::move(parsed->expiry);
  return {};
}

template <class Expiry>
base::Result<void> split_option_leg(std::string& symbol, Expiry& expiry, std::int32_t& strike,
                                    std::optional<CallPut>& call_put, int current_year) {
  auto parsed = parse_option_symbol(symbol, current_year);
  if (!parsed) return base::unexpected(other_error(parsed.error()));
  symbol = std::move(parsed->product);
  expiry = std::move(parsed->expiry);
  strike = parsed->strike;
  call_put = parsed->put ? CallPut::Put : CallPut::Call;
  return {};
}

}  // namespace

FutOptOrder FutOptOrder::make(BSAction buy_sell, std::string symbol,
                              std::optional<BSAction> buy_sell2,
                              std::optional<std::string> symbol2,
                              std::optional<std::string> price, std::optional<std::int64_t> lot,
                              FutOptMarketType market_type, FutOptPriceType price_type,
                              TimeInForce time_in_force, FutOptOrderType order_type,
                              std::optional<std::string> user_def) {
  FutOptOrder o;
  o.oxtp = Oxtp::NewOrder;
  o.market_type = market_type;
  o.date = local_date_text();
  o.buy_sell = buy_sell;
  o.symbol = std::move(symbol);
  o.market = "TAIMEX";
  o.price_type = price_type;
  o.price = std::move(price);
  o.lot = lot;
  o.time_in_force = time_in_force;
  o.order_type = order_type;
  o.symbol2 = std::move(symbol2);
  o.buy_sell2 = buy_sell2;
  o.user_def = std::move(user_def);
  return o;
}

base::Result<void> check_futopt_order(const FutOptOrder& o) {
  if (o.symbol.empty()) return fail(OrderCheckError{Kind::FieldEmptyError, "symbol"});
  if (o.lot && *o.lot < 1) return fail(Kind::QuantityLessThan1Error, *o.lot);
  if (o.price_type != FutOptPriceType::Limit) {
    if (o.price) return fail(Kind::HavePriceError);
    return {};
  }
  if (!o.price) return fail(Kind::NoPriceError);
  if (!is_futopt_price_text(*o.price)) return fail(OrderCheckError{Kind::PriceFormatError, *o.price});
  return {};
}

std::optional<std::string> truncate_futopt_user_def(FutOptOrder& order) {
  return truncate_user_def_text(order.user_def);
}

base::Result<FutOptOrderRequest> to_wire_order(FutOptOrder o, int current_year) {
  FutOptOrderRequest r;
  r.lot = o.lot;
  r.date = std::move(o.date);
  r.symbol = std::move(o.symbol);
  r.market = std::move(o.market);
  r.price = std::move(o.price);
  r.symbol2 = std::move(o.symbol2);
  r.user_def = std::move(o.user_def);
  r.buy_sell = o.buy_sell;
  r.time_in_force = o.time_in_force;
  r.buy_sell2 = o.buy_sell2;
  r.market_type = o.market_type;
  r.price_type = o.price_type;
  r.order_type = o.order_type;
  r.oxtp = o.oxtp;

  switch (o.market_type) {
    case FutOptMarketType::Future:
    case FutOptMarketType::FutureNight: {
      auto first = split_future_leg(r.symbol, r.expiry_date, current_year);
      if (!first) return base::unexpected(std::move(first).error());
      if (r.symbol2) {
        auto second = split_future_leg(*r.symbol2, r.expiry_date2, current_year);
        if (!second) return base::unexpected(std::move(second).error());
      }
      break;
    }
    case FutOptMarketType::Option:
    case FutOptMarketType::OptionNight: {
      auto first = split_option_leg(r.symbol, r.expiry_date, r.strike, r.call_put, current_year);
      if (!first) return base::unexpected(std::move(first).error());
      if (r.symbol2) {
        auto second =
            split_option_leg(*r.symbol2, r.expiry_date2, r.strike2, r.call_put2, current_year);
        if (!second) return base::unexpected(std::move(second).error());
      }
      break;
    }
    case FutOptMarketType::UnSupported:
    case FutOptMarketType::UnDefined:
      break;
  }
  return r;
}

base::Result<FutOptOrderRequest> to_wire_order(FutOptOrder order) {
  return to_wire_order(std::move(order), local_year());
}

}  // namespace zelto::wire
