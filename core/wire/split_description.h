#pragma once
// The split description of a time-slice order: how the server sends the
// order in slices over time (method, interval, the quantity of one slice, the
// start time and, by method, the total quantity and the end time). The record
// holds what the script gave; the placing calls check it against its method,
// convert it for the wire and write it as the "Description" of the request.
#include <cstdint>
#include <optional>
#include <string>

#include "core/base/errors.h"
#include "core/base/fields.h"
#include "core/json/json.h"
#include "core/wire/condition.h"
#include "core/wire/condition_enums.h"

namespace zelto::wire {

struct SplitDescription {
  TimeSliceOrderType method = TimeSliceOrderType::Type1;
  std::int32_t interval = 0;
  std::int64_t single_quantity = 0;
  std::optional<std::int64_t> total_quantity;
  std::string start_time;
  std::optional<std::string> end_time;
  bool operator==(const SplitDescription&) const = default;

  static constexpr auto fields = base::field_list(
      "SplitDescription", base::ro("method", &SplitDescription::method),
      base::ro("interval", &SplitDescription::interval),
      base::ro("single_quantity", &SplitDescription::single_quantity),
      base::ro("total_quantity", &SplitDescription::total_quantity),
      base::ro("start_time", &SplitDescription::start_time),
      base::ro("end_time", &SplitDescription::end_time));
};

// The optional fields against the method, end_time first: Type1 refuses an
// end time; every other method needs one; Type4 and Type6 refuse a total
// quantity, Type5 and Type7 need one. A violation is ParamError naming the
// field ("Parameter end_time error, please check document").
base::Result<void> validate(const SplitDescription& split);

// The description as sent. Stock: a board-lot order (Common, Fixing) sends
// its quantities in lots of 1000, except for Type5 and Type7; a quantity that
// is not whole lots is refused (QuantityUnitError with it) rather than cut.
// Both: Type4 to Type7 send a total quantity of 0 whatever was given.
base::Result<SplitDescription> to_split_description(const ConditionOrder& order,
                                                    const SplitDescription& split);
SplitDescription to_split_description(const FutOptConditionOrder& order,
                                      const SplitDescription& split);

// The trigger of a time-slice order: Scheduled, "TIME", Time,
// GreaterThanOrEqual, at "091000" for Type4 to Type7, else at the start time.
Condition time_slice_trigger(const SplitDescription& split);

// "1303" ("1305" for an intraday odd-lot order); futures "2303", options "3303".
std::string time_slice_kind_code(const ConditionOrder& order);
std::string time_slice_kind_code(const FutOptConditionOrder& order);

// The "Description" object: endTime (null when absent), interval, method (its
// two-digit code), singleQuantity, startTime, totalQuantity (null when absent).
json::Value split_description_json(const SplitDescription& split);

}  // namespace zelto::wire
