#pragma once
// One trigger condition of a condition order.
#include <string>

#include "core/wire/condition_enums.h"

namespace zelto::wire {

struct Condition {
  wire::TradingType market_type = wire::TradingType::Reference;
  std::string symbol;
  wire::TriggerContent trigger = wire::TriggerContent::MatchedPrice;
  std::string trigger_value;
  wire::Operator comparison = wire::Operator::GreaterThanOrEqual;
  bool operator==(const Condition&) const = default;
};

}  // namespace zelto::wire
