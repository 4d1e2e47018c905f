#pragma once
// Stock fills: the 14-key record FilledData (also the Python result record),
// the fill-history envelope FilledResponse {XBFTXFILS}, and the converters
// of the fill-history reply and of a pushed fill report.
//
// filled_qty (agsh) is read as a 64-bit integer so no quantity is refused for
// its size.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/reply.h"
#include "core/wire/trading_enums.h"
#include "core/base/fields.h"
#include "core/base/printed.h"

namespace zelto::wire {

struct FilledData {
  std::string date;
  std::string branch_no;  // comp, the number's decimal text
  std::string account;
  std::string order_no;
  std::string stock_no;
  wire::BSAction buy_sell = wire::BSAction::UnDefined;
  wire::OrderType order_type = wire::OrderType::UnDefined;
  std::optional<std::string> seq_no;
  std::string filled_no;
  double filled_avg_price = 0;
  std::int64_t filled_qty = 0;
  double filled_price = 0;
  std::string filled_time;
  std::optional<std::string> user_def;

  static const json::RecordReader<FilledData>& reader();
  // One fill from a value in array or object form (a pushed fill report, or
  // one element of the history); the read error unchanged.
  static json::ReadResult<FilledData> deserialize(json::Value&& v);
  static json::ReadResult<FilledData> deserialize(const json::Value& v);
  // On the fast value backend (core/json/fast.h).
  static json::ReadResult<FilledData> deserialize(const json::FastValue& v);

  bool operator==(const FilledData&) const = default;

  // Read-only attributes; printed (Python repr and str) with present
  // optional values bare.
  static constexpr auto fields =
      base::field_list("FilledData", base::ro("date", &FilledData::date, ""),
                       base::ro("branch_no", &FilledData::branch_no, ""),
                       base::ro("account", &FilledData::account, ""),
                       base::ro("order_no", &FilledData::order_no, ""),
                       base::ro("stock_no", &FilledData::stock_no, ""),
                       base::ro("buy_sell", &FilledData::buy_sell, ""),
                       base::ro("order_type", &FilledData::order_type, ""),
                       base::ro("seq_no", &FilledData::seq_no, ""),
                       base::ro("filled_no", &FilledData::filled_no, ""),
                       base::ro("filled_avg_price", &FilledData::filled_avg_price, ""),
                       base::ro("filled_qty", &FilledData::filled_qty, ""),
                       base::ro("filled_price", &FilledData::filled_price, ""),
                       base::ro("filled_time", &FilledData::filled_time, ""),
                       base::ro("user_def", &FilledData::user_def, ""))
          .bare_optionals();
};

// The fill-history reply's envelope: the value under XBFTXFILS kept whole.
struct FilledResponse {
  std::optional<json::Value> XBFTXFILS;

  static const json::RecordReader<FilledResponse>& reader();
};

// The fills of one array, in order; the first unreadable one fails the whole
// list with ResponseParseError.
ReplyResult<std::vector<FilledData>> collect_fills(const json::Value& array);

// The stock fill-history reply:
// - not readable as FilledResponse (neither object nor array, or a bad array
//   form): ResponseParseError with the read error's text;
// - no XBFTXFILS, or null, or no "/XBFTXFILS" inside it: EmptyTargetResponseError;
// - "/XBFTXFILS" present but not an array: ResponseParseError ("expected a
//   sequence");
// - otherwise collect_fills.
ReplyResult<std::vector<FilledData>> read_filled_history(const json::Value& reply);

}  // namespace zelto::wire
