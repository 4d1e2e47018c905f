#pragma once
// Realized gains and losses: the reply envelope RealizedResponse {XBBOPACCS},
// the realized line RealizedInner with its profit/loss list DetailInner
// {XBBOPAST}, the Python result records Realized (one line) and
// RealizedSummary (the lines of one stock, side and order type taken
// together), and the summary's grouping.
//
// Quantities, profits and losses are read as 64-bit integers, so no amount is
// refused for its size (and a summary's totals do not overflow).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/fields.h"
#include "core/base/printed.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/reply.h"
#include "core/wire/trading_enums.h"

namespace zelto::wire {

// One profit/loss element; array form [jodo10060, joco10060], both needed.
struct DetailInner {
  std::optional<std::int64_t> jodo10060;  // profit
  std::optional<std::int64_t> joco10060;  // loss

  static const json::RecordReader<DetailInner>& reader();
};

// Array form, in wire order: date, comp, sett, symb, losh, opsh, oppr, astr,
// XBBOPAST; every key required.
struct RealizedInner {
  std::string date;
  std::string comp;  // the number's decimal text
  std::string sett;
  std::string symb;
  wire::BSAction losh = wire::BSAction::UnDefined;
  std::int64_t opsh = 0;
  double oppr = 0;
  wire::OrderType astr = wire::OrderType::UnDefined;
  std::vector<DetailInner> XBBOPAST;

  static const json::RecordReader<RealizedInner>& reader();
};

struct Realized {
  std::string date;
  std::string branch_no;
  std::string account;
  std::string stock_no;
  wire::BSAction buy_sell = wire::BSAction::UnDefined;
  std::int64_t filled_qty = 0;
  double filled_price = 0;
  wire::OrderType order_type = wire::OrderType::UnDefined;
  std::int64_t realized_profit = 0;
  std::int64_t realized_loss = 0;

  // The line's fields moved over; the profit and the loss from the first
  // XBBOPAST element (0 when absent, and when the list is empty).
  static Realized from_inner(RealizedInner&& inner);
  bool operator==(const Realized&) const = default;

  static constexpr auto fields = base::field_list(
      "Realized", base::ro("date", &Realized::date, ""),
      base::ro("branch_no", &Realized::branch_no, ""),
      base::ro("account", &Realized::account, ""),
      base::ro("stock_no", &Realized::stock_no, ""),
      base::ro("buy_sell", &Realized::buy_sell, ""),
      base::ro("filled_qty", &Realized::filled_qty, ""),
      base::ro("filled_price", &Realized::filled_price, ""),
      base::ro("order_type", &Realized::order_type, ""),
      base::ro("realized_profit", &Realized::realized_profit, ""),
      base::ro("realized_loss", &Realized::realized_loss, ""));
};

struct RealizedSummary {
  std::string start_date;
  std::string end_date;
  std::string branch_no;
  std::string account;
  std::string stock_no;
  wire::BSAction buy_sell = wire::BSAction::UnDefined;
  wire::OrderType order_type = wire::OrderType::UnDefined;
  std::int64_t filled_qty = 0;
  double filled_avg_price = 0;  // quantity-weighted; NaN or inf for a zero quantity
  std::int64_t realized_profit_and_loss = 0;

  bool operator==(const RealizedSummary&) const = default;

  static constexpr auto fields = base::field_list(
      "RealizedSummary", base::ro("start_date", &RealizedSummary::start_date, ""),
      base::ro("end_date", &RealizedSummary::end_date, ""),
      base::ro("branch_no", &RealizedSummary::branch_no, ""),
      base::ro("account", &RealizedSummary::account, ""),
      base::ro("stock_no", &RealizedSummary::stock_no, ""),
      base::ro("buy_sell", &RealizedSummary::buy_sell, ""),
      base::ro("order_type", &RealizedSummary::order_type, ""),
      base::ro("filled_qty", &RealizedSummary::filled_qty, ""),
      base::ro("filled_avg_price", &RealizedSummary::filled_avg_price, ""),
      base::ro("realized_profit_and_loss", &RealizedSummary::realized_profit_and_loss, ""));
};

// The realized reply's envelope: the value under XBBOPACCS kept whole.
struct RealizedResponse {
  std::optional<json::Value> XBBOPACCS;

  static const json::RecordReader<RealizedResponse>& reader();
};

// The realized reply:
// - not readable as RealizedResponse: ResponseParseError with the read text;
// - no XBBOPACCS (or null), or nothing at "/XBBOPACCS/0/XBBOPRNSS/XBBOPRNSS"
//   in it: an empty list;
// - otherwise every line in reply order; a value there that is not an array,
//   or a line that does not read, fails with ResponseParseError.
ReplyResult<std::vector<Realized>> read_realized(const json::Value& reply);

// One summary line per (stock_no, buy_sell, order_type), in the order each
// group first appears; its branch and account are those of its first line,
// its dates the given ones.
std::vector<RealizedSummary> summarize_realized(const std::vector<Realized>& lines,
                                                const std::string& start_date,
                                                const std::string& end_date);

}  // namespace zelto::wire
