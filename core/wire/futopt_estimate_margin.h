#pragma once
// The estimated margin of a futures/options order: the wire record
// EstimateMarginInner at "/XBFTXACC" of the reply, and the result record
// EstimateMargin (joco500 - jodo500, an absent amount counting as 0).
#include <optional>
#include <string>

#include "core/base/fields.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/reply.h"

namespace zelto::wire {

struct EstimateMarginInner {
  std::string date;
  std::string curr;
  std::optional<double> joco500;
  std::optional<double> jodo500;

  static const json::RecordReader<EstimateMarginInner>& reader();
  bool operator==(const EstimateMarginInner&) const = default;
};

struct EstimateMargin {
  std::string date;
  std::string currency;
  double estimate_margin = 0;

  bool operator==(const EstimateMargin&) const = default;

  static constexpr auto fields =
      base::field_list("EstimateMargin", base::ro("date", &EstimateMargin::date, ""),
                       base::ro("currency", &EstimateMargin::currency, ""),
                       base::ro("estimate_margin", &EstimateMargin::estimate_margin, ""));
};

// Nothing at "/XBFTXACC": EmptyTargetResponseError; a value there that does
// not read: OtherError with the reader's text.
ReplyResult<EstimateMargin> read_estimate_margin(const json::Value& reply);

}  // namespace zelto::wire
