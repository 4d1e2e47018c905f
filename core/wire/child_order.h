#pragma once
// The take-profit / stop-loss legs of a condition order and the settings that
// carry them (the `child_info` of the condition calls), for stock and for
// futures/options. A wrapper holds its legs by value: copies of what it was
// given. Their rules (order and price types, a limit leg's price) are checked
// by the placing calls.
#include <optional>
#include <string>

#include "core/base/fields.h"
#include "core/wire/condition_enums.h"
#include "core/wire/trading_enums.h"

namespace zelto::wire {

// The legs print their optional price bare: None, or the quoted text.
struct TPSLOrder {
  TimeInForce time_in_force = TimeInForce::ROD;
  ConditionPriceType price_type = ConditionPriceType::Limit;
  ConditionOrderType order_type = ConditionOrderType::Stock;
  std::string target_price;
  std::optional<std::string> price;
  bool operator==(const TPSLOrder&) const = default;

  static constexpr auto fields =
      base::field_list("TPSLOrder",
                       base::ro("time_in_force", &TPSLOrder::time_in_force, "ROD/FOK/IOC"),
                       base::ro("price_type", &TPSLOrder::price_type, "價格別"),
                       base::ro("order_type", &TPSLOrder::order_type, "交易別"),
                       base::ro("target_price", &TPSLOrder::target_price, "價格"),
                       base::ro("price", &TPSLOrder::price, "價格"))
          .bare_optionals();
};

struct FutOptTPSLOrder {
  TimeInForce time_in_force = TimeInForce::ROD;
  FutOptConditionPriceType price_type = FutOptConditionPriceType::Limit;
  FutOptConditionOrderType order_type = FutOptConditionOrderType::New;
  std::string target_price;
  std::optional<std::string> price;
  bool operator==(const FutOptTPSLOrder&) const = default;

  static constexpr auto fields =
      base::field_list("FutOptTPSLOrder",
                       base::ro("time_in_force", &FutOptTPSLOrder::time_in_force, "ROD/FOK/IOC"),
                       base::ro("price_type", &FutOptTPSLOrder::price_type, "價格別"),
                       base::ro("order_type", &FutOptTPSLOrder::order_type, "交易別"),
                       base::ro("target_price", &FutOptTPSLOrder::target_price, "價格"),
                       base::ro("price", &FutOptTPSLOrder::price, "價格"))
          .bare_optionals();
};

// The wrappers print bare optionals too, and a present leg on its field's
// line in the one-line form.
struct TPSLWrapper {
  StopSign stop_sign = StopSign::Full;
  std::optional<TPSLOrder> tp;
  std::optional<TPSLOrder> sl;
  std::optional<std::string> end_date;
  std::optional<bool> intraday;
  bool operator==(const TPSLWrapper&) const = default;

  static constexpr auto fields =
      base::field_list("TPSLWrapper", base::ro("stop_sign", &TPSLWrapper::stop_sign),
                       base::ro("tp", &TPSLWrapper::tp).in_one_line(),
                       base::ro("sl", &TPSLWrapper::sl).in_one_line(),
                       base::ro("end_date", &TPSLWrapper::end_date),
                       base::ro("intraday", &TPSLWrapper::intraday))
          .bare_optionals();
};

struct FutOptTPSLWrapper {
  StopSign stop_sign = StopSign::Full;
  std::optional<FutOptTPSLOrder> tp;
  std::optional<FutOptTPSLOrder> sl;
  std::optional<std::string> end_date;
  std::optional<bool> intraday;
  bool operator==(const FutOptTPSLWrapper&) const = default;

  static constexpr auto fields =
      base::field_list("FutOptTPSLWrapper", base::ro("stop_sign", &FutOptTPSLWrapper::stop_sign),
                       base::ro("tp", &FutOptTPSLWrapper::tp).in_one_line(),
                       base::ro("sl", &FutOptTPSLWrapper::sl).in_one_line(),
                       base::ro("end_date", &FutOptTPSLWrapper::end_date),
                       base::ro("intraday", &FutOptTPSLWrapper::intraday))
          .bare_optionals();
};

}  // namespace zelto::wire
