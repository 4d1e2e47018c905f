#include "core/wire/condition_check.h"

#include <string_view>

#include "core/wire/order_check.h"
#include "core/wire/price_text.h"

namespace zelto::wire {

using base::ContractError;
using base::OrderCheckError;
using Kind = OrderCheckError::Kind;
using order_check::fail;

namespace {

// At most two characters after the first "." (up to a second one, if any).
bool at_most_two_decimals(std::string_view text) {
  const std::size_t stop = text.find('.');
  if (stop == std::string_view::npos) return true;
  std::string_view fraction = text.substr(stop + 1);
  fraction = fraction.substr(0, fraction.find('.'));
  return fraction.size() <= 2;
}

bool is_two_decimal_price(std::string_view text) {
  return at_most_two_decimals(text) && is_stock_price_text(text);
}

base::Result<void> price_refused(const std::string& text) {
  return fail(OrderCheckError{Kind::PriceFormatError, text});
}

base::Result<void> contract_fail(ContractError e) {
  return base::unexpected(base::Error(base::SdkError(std::move(e))));
}

template <class Leg>
bool limit_without_price(const std::optional<Leg>& leg) {
  return leg && leg->price_type == decltype(leg->price_type)::Limit && !leg->price;
}

}  // namespace

base::Result<void> validate(const ConditionOrder& o) {
  if (o.symbol.empty()) return fail(OrderCheckError{Kind::FieldEmptyError, "stock_no"});
  if (o.quantity <= 0) return fail(Kind::QuantityLessThan1Error, o.quantity);
  switch (o.market_type) {
    case ConditionMarketType::Common:
    case ConditionMarketType::Fixing:
      if (o.quantity % 1000 != 0) return fail(Kind::QuantityUnitError, o.quantity);
      if (o.quantity > 499000) return fail(Kind::QuantityExceedMax, o.quantity);
      break;
    case ConditionMarketType::Odd:
    case ConditionMarketType::IntradayOdd:
      if (o.quantity >= 1000) return fail(Kind::OddQuantityGreaterThan999Error, o.quantity);
      break;
  }
  if (o.price_type != ConditionPriceType::Limit) {
    if (o.price) return fail(Kind::HavePriceError);
  } else {
    if (!o.price) return fail(Kind::NoPriceError);
    if (!is_two_decimal_price(*o.price)) return price_refused(*o.price);
  }
  if (o.buy_sell == BSAction::UnSupported || o.buy_sell == BSAction::UnDefined ||
      o.time_in_force == TimeInForce::UnSupported || o.time_in_force == TimeInForce::UnDefined)
    return fail(Kind::UnsupportedUndefinedError);
  return {};
}

base::Result<void> validate(const FutOptConditionOrder& o) {
  if (o.symbol.empty()) return fail(OrderCheckError{Kind::FieldEmptyError, "symbol"});
  if (o.lot && *o.lot <= 0) return fail(Kind::QuantityLessThan1Error, *o.lot);
  if (o.price_type == FutOptConditionPriceType::Limit) {
    if (!o.price) return fail(Kind::NoPriceError);
    if (!is_stock_price_text(*o.price)) return price_refused(*o.price);
  } else if (o.price) {
    return fail(Kind::HavePriceError);
  }
  return {};
}

base::Result<void> validate(const TPSLWrapper& settings) {
  for (const auto* leg : {&settings.tp, &settings.sl}) {
    if (!*leg) continue;
    if ((*leg)->price && !is_two_decimal_price(*(*leg)->price)) {
      return contract_fail(
          ContractError{ContractError::Kind::PriceFormatError, {}, {}, *(*leg)->price});
    }
    if (limit_without_price(*leg)) return contract_fail({ContractError::Kind::WrongTPSLPrice});
  }
  return {};
}

base::Result<void> validate(const FutOptTPSLWrapper& settings) {
  for (const auto* leg : {&settings.tp, &settings.sl}) {
    if (limit_without_price(*leg)) return contract_fail({ContractError::Kind::WrongTPSLPrice});
  }
  return {};
}

base::Result<void> check_night_time_conditions(const FutOptConditionOrder& order,
                                               std::span<const Condition> conditions) {
  const bool night = order.market_type == FutOptConditionMarketType::FutureNight ||
                     order.market_type == FutOptConditionMarketType::OptionNight;
  if (!night) return {};
  for (const auto& c : conditions) {
    if (c.trigger == TriggerContent::Time)
      return fail(Kind::NightOrderNotSupportTimeConditionError);
  }
  return {};
}

}  // namespace zelto::wire
