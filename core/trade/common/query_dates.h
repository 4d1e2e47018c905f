#pragma once
// The dates of the order and fill history queries.
//
// A date is given as "%Y%m%d" (20240105) or, when the text holds a "/", as
// "%Y/%m/%d" (2024/01/05, also 2024/1/5); the whole text must be a real
// calendar date. Both reach the server as "%Y%m%d".
#include <optional>
#include <string>
#include <string_view>

#include "core/base/errors.h"

namespace zelto::trade {

struct QueryDates {
  std::optional<std::string> start;  // "%Y%m%d", when given
  std::optional<std::string> end;
  bool operator==(const QueryDates&) const = default;
};

// Reads the start, then the end (DateFormatError "日期格式錯誤"); when both are
// given the end may lie at most 30 days after the start (DateRangeError);
// an end before the start passes. Absent dates stay absent.
base::Result<QueryDates> parse_query_dates(const std::optional<std::string>& start,
                                           const std::optional<std::string>& end);

// One date text rewritten as "%Y%m%d", or nothing when it is not a date.
std::optional<std::string> normalise_query_date(std::string_view text);

}  // namespace zelto::trade
