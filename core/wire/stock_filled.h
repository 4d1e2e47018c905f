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

  bool operator==(const FilledData&) const = default;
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

// Printed form (Python repr and str: base::pretty).
inline auto print_form(const FilledData& r) {
  using base::bare;
  using base::member;
  return base::record_form(
      "FilledData", base::member("date", r.date), base::member("branch_no", r.branch_no),
      base::member("account", r.account), base::member("order_no", r.order_no),
      base::member("stock_no", r.stock_no), base::member("buy_sell", r.buy_sell),
      base::member("order_type", r.order_type), base::member("seq_no", base::bare(r.seq_no)),
      base::member("filled_no", r.filled_no), base::member("filled_avg_price", r.filled_avg_price),
      base::member("filled_qty", r.filled_qty), base::member("filled_price", r.filled_price),
      base::member("filled_time", r.filled_time), base::member("user_def", base::bare(r.user_def)));
}

}  // namespace zelto::wire
