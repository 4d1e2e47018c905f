/*
 * Collects the separate enumeration tables into one fixed array of pointers, which callers can
 * walk in order or search by class name.
 */
#include "core/wire/enums.h"

#include <array>

namespace zelto::wire {

namespace {
// The size is written out: a missing entry would leave a null pointer at the end, which find_enum
// would dereference, so change 24 together with the list.
constexpr std::array<const EnumInfo*, 24> kAll = {
    &enum_info<BSAction>(),
    &enum_info<TimeInForce>(),
    &enum_info<OrderType>(),
    &enum_info<FutOptOrderType>(),
    &enum_info<PriceType>(),
    &enum_info<FutOptPriceType>(),
    &enum_info<MarketType>(),
    &enum_info<FutOptMarketType>(),
    &enum_info<Oxtp>(),
    &enum_info<CallPut>(),
    &enum_info<ConditionMarketType>(),
    &enum_info<ConditionOrderType>(),
    &enum_info<ConditionPriceType>(),
    &enum_info<FutOptConditionMarketType>(),
    &enum_info<FutOptConditionOrderType>(),
    &enum_info<FutOptConditionPriceType>(),
    &enum_info<TradingType>(),
    &enum_info<Operator>(),
    &enum_info<TriggerContent>(),
    &enum_info<TimeSliceOrderType>(),
    &enum_info<StopSign>(),
    &enum_info<ConditionStatus>(),
    &enum_info<HistoryStatus>(),
    &enum_info<Direction>(),
};
}  // namespace

std::span<const EnumInfo* const> all_enums() { return kAll; }

const EnumInfo* find_enum(std::string_view class_name) {
  // A linear, case-sensitive search that returns the first match.
  for (const EnumInfo* e : kAll)
    if (e->name == class_name) return e;
  return nullptr;
}

}  // namespace zelto::wire
