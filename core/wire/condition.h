#pragma once
// The condition-order requests a script builds: one trigger condition, the
// stock or futures/options order placed when the conditions hold, and the
// day-trade settings of a day-trade condition order. The records only hold
// what they were given; the placing calls check their content.
#include <cstdint>
#include <optional>
#include <string>

#include "core/base/errors.h"
#include "core/base/fields.h"
#include "core/wire/condition_enums.h"
#include "core/wire/trading_enums.h"

namespace zelto::wire {

struct Condition {
  wire::TradingType market_type = wire::TradingType::Reference;  // the trigger source
  std::string symbol;
  wire::TriggerContent trigger = wire::TriggerContent::MatchedPrice;
  std::string trigger_value;
  wire::Operator comparison = wire::Operator::GreaterThanOrEqual;
  bool operator==(const Condition&) const = default;

  static constexpr auto fields =
      base::field_list("Condition", base::ro("market_type", &Condition::market_type),
                       base::ro("symbol", &Condition::symbol),
                       base::ro("trigger", &Condition::trigger),
                       base::ro("trigger_value", &Condition::trigger_value),
                       base::ro("comparison", &Condition::comparison));
};

struct ConditionOrder {
  BSAction buy_sell = BSAction::Buy;
  std::string symbol;
  std::optional<std::string> price;
  std::int64_t quantity = 0;
  ConditionMarketType market_type = ConditionMarketType::Common;
  ConditionPriceType price_type = ConditionPriceType::Limit;
  TimeInForce time_in_force = TimeInForce::ROD;
  ConditionOrderType order_type = ConditionOrderType::Stock;
  bool operator==(const ConditionOrder&) const = default;

  static constexpr auto fields = base::field_list(
      "ConditionOrder", base::ro("buy_sell", &ConditionOrder::buy_sell),
      base::ro("symbol", &ConditionOrder::symbol), base::ro("price", &ConditionOrder::price),
      base::ro("quantity", &ConditionOrder::quantity),
      base::ro("market_type", &ConditionOrder::market_type),
      base::ro("price_type", &ConditionOrder::price_type),
      base::ro("time_in_force", &ConditionOrder::time_in_force),
      base::ro("order_type", &ConditionOrder::order_type));
};

struct FutOptConditionOrder {
  FutOptConditionMarketType market_type = FutOptConditionMarketType::Future;
  BSAction buy_sell = BSAction::Buy;
  std::string symbol;
  FutOptConditionPriceType price_type = FutOptConditionPriceType::Limit;
  std::optional<std::string> price;
  std::optional<std::int64_t> lot;
  TimeInForce time_in_force = TimeInForce::ROD;
  FutOptConditionOrderType order_type = FutOptConditionOrderType::New;
  bool operator==(const FutOptConditionOrder&) const = default;

  static constexpr auto fields = base::field_list(
      "FutOptConditionOrder", base::ro("market_type", &FutOptConditionOrder::market_type, "盤別"),
      base::ro("buy_sell", &FutOptConditionOrder::buy_sell, "買賣別"),
      base::ro("symbol", &FutOptConditionOrder::symbol, "商品代碼"),
      base::ro("price_type", &FutOptConditionOrder::price_type, "價格別"),
      base::ro("price", &FutOptConditionOrder::price, "價格"),
      base::ro("lot", &FutOptConditionOrder::lot, "股/口數"),
      base::ro("time_in_force", &FutOptConditionOrder::time_in_force, "ROD/FOK/IOC"),
      base::ro("order_type", &FutOptConditionOrder::order_type, "交易別"));
};

// The day-trade close-out of a day-trade condition order.
struct ConditionDayTrade {
  std::string day_trade_end_time;
  bool auto_cancel = false;
  std::optional<std::string> price;
  ConditionPriceType price_type = ConditionPriceType::Limit;
  bool operator==(const ConditionDayTrade&) const = default;

  static constexpr auto fields = base::field_list(
      "ConditionDayTrade", base::ro("day_trade_end_time", &ConditionDayTrade::day_trade_end_time),
      base::ro("auto_cancel", &ConditionDayTrade::auto_cancel),
      base::ro("price", &ConditionDayTrade::price),
      base::ro("price_type", &ConditionDayTrade::price_type));
};

// The one-character time-in-force code of a condition order's content: ROD
// " ", FOK "1", IOC "2"; UnSupported and UnDefined fail with ContractError
// UnsupportedUndefinedError.
base::Result<std::string> time_in_force_condition_code(TimeInForce time_in_force);

}  // namespace zelto::wire
