/*
 * Checks a time-slice order's split description against its method, converts its quantities for
 * sending, and builds the matching trigger, kind code and JSON. The functions share no state, so
 * the caller keeps the order: validate first, on the description as given, then
 * to_split_description, whose result split_description_json can write. Validating afterwards would
 * refuse Type4 and Type6, because the conversion gives them a total. Converting a stock order
 * twice would divide its lots by 1000 again.
 */
#include "core/wire/split_description.h"

#include "core/wire/enum_table.h"

namespace zelto::wire {
namespace {

using base::OrderCheckError;
using Type = TimeSliceOrderType;

base::Error param_error(const char* field) {
  return base::SdkError(OrderCheckError{OrderCheckError::Kind::ParamError, field});
}

// Type4 to Type7 start at a fixed time and send no total quantity of their own.
bool fixed_schedule(Type method) {
  return method == Type::Type4 || method == Type::Type5 || method == Type::Type6 ||
         method == Type::Type7;
}

// Only divisibility is tested: 3000 gives 3, 0 gives 0, and 1500 fails with 1500 carried in the
// error.
base::Result<std::int64_t> in_lots(std::int64_t quantity) {
  if (quantity % 1000 != 0) {
    return base::unexpected(
        base::SdkError(OrderCheckError{OrderCheckError::Kind::QuantityUnitError, {}, quantity}));
  }
  return quantity / 1000;
}

// The total is set even when it was absent, so Type4 to Type7 are written with 0 and not null.
SplitDescription with_fixed_total(SplitDescription split) {
  if (fixed_schedule(split.method)) split.total_quantity = 0;
  return split;
}

}  // namespace

base::Result<void> validate(const SplitDescription& split) {
  const bool has_end = split.end_time.has_value();
  const bool has_total = split.total_quantity.has_value();
  // Type1 to Type3 leave the total optional, so their cases never look at has_total.
  switch (split.method) {
    case Type::Type1:
      if (has_end) return base::unexpected(param_error("end_time"));
      return {};
    case Type::Type2:
    case Type::Type3:
      if (!has_end) return base::unexpected(param_error("end_time"));
      return {};
    case Type::Type4:
    case Type::Type6:
      if (!has_end) return base::unexpected(param_error("end_time"));
      if (has_total) return base::unexpected(param_error("total_quantity"));
      return {};
    case Type::Type5:
    case Type::Type7:
      if (!has_end) return base::unexpected(param_error("end_time"));
      if (!has_total) return base::unexpected(param_error("total_quantity"));
      return {};
  }
  // Each case above returns, so only a method value outside the listed ones gets here.
  return {};
}

base::Result<SplitDescription> to_split_description(const ConditionOrder& order,
                                                    const SplitDescription& split) {
  const bool board_lots = order.market_type == ConditionMarketType::Common ||
                          order.market_type == ConditionMarketType::Fixing;
  const bool scaled = board_lots && split.method != Type::Type5 && split.method != Type::Type7;
  if (!scaled) return with_fixed_total(split);
  SplitDescription sent = split;
  // For example, Type2 on a Common order with 1000 a slice and 5000 in total is sent as 1 and 5; a
  // total of 5500 fails the whole call.
  auto single = in_lots(split.single_quantity);
  if (!single) return base::unexpected(std::move(single).error());
  sent.single_quantity = *single;
  // Type4 and Type6 send 0 in place of any total, so only Type1 to Type3 scale theirs.
  if (split.total_quantity && !fixed_schedule(split.method)) {
    auto total = in_lots(*split.total_quantity);
    if (!total) return base::unexpected(std::move(total).error());
    sent.total_quantity = *total;
  }
  return with_fixed_total(std::move(sent));
}

SplitDescription to_split_description(const FutOptConditionOrder&,
                                      const SplitDescription& split) {
  return with_fixed_total(split);
}

Condition time_slice_trigger(const SplitDescription& split) {
  Condition c;
  c.market_type = TradingType::Scheduled;
  c.symbol = "TIME";
  c.trigger = TriggerContent::Time;
  // Only the trigger takes the fixed time; the description's own start_time is left as given and
  // still written to the JSON.
  c.trigger_value = fixed_schedule(split.method) ? "091000" : split.start_time;
  c.comparison = Operator::GreaterThanOrEqual;
  return c;
}

std::string time_slice_kind_code(const ConditionOrder& order) {
  return order.market_type == ConditionMarketType::IntradayOdd ? "1305" : "1303";
}

std::string time_slice_kind_code(const FutOptConditionOrder& order) {
  const bool options = order.market_type == FutOptConditionMarketType::Option ||
                       order.market_type == FutOptConditionMarketType::OptionNight;
  return options ? "3303" : "2303";
}

json::Value split_description_json(const SplitDescription& split) {
  json::Value o = json::Value::object();
  // Both arms are spelled as json::Value to give the conditional one type, and the key is written
  // either way.
  o["endTime"] = split.end_time ? json::Value(*split.end_time) : json::Value(nullptr);
  o["interval"] = split.interval;
  o["method"] = std::string(wire_code(split.method));
  o["singleQuantity"] = split.single_quantity;
  o["startTime"] = split.start_time;
  o["totalQuantity"] =
      split.total_quantity ? json::Value(*split.total_quantity) : json::Value(nullptr);
  return o;
}

}  // namespace zelto::wire
