#pragma once
// One trigger condition of a condition order.
#include <string>

#include "core/vocab/condition_enums.h"

namespace zelto::models::contract {

struct Condition {
  vocab::TradingType market_type = vocab::TradingType::Reference;
  std::string symbol;
  vocab::TriggerContent trigger = vocab::TriggerContent::MatchedPrice;
  std::string trigger_value;
  vocab::Operator comparison = vocab::Operator::GreaterThanOrEqual;
  bool operator==(const Condition&) const = default;
};

}  // namespace zelto::models::contract
