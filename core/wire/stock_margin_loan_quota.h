#pragma once
// Margin quota and day-trade information of one symbol: MarginShortQuota and
// DayTradeStockInfo, also the Python result records, both read from the
// list at "/XBIFSINSS/XBIFSINSS/0/XPIGAUGES/XPIGAUGES" of the same reply.
//
// The list holds both kinds: an element object whose "ggno" is 3 is a margin
// quota, any other element object is day-trade information. An element in
// array form carries no kind and is read as whichever record is asked for.
#include <cstdint>
#include <optional>
#include <string>

#include "core/base/fields.h"
#include "core/base/printed.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/reply.h"

namespace zelto::wire {

// Array form: symb, ggdd, ggso, ggsr, gglo, gglr, gglx, ggsx; only ggdd is
// required.
struct MarginShortQuota {
  std::optional<std::string> stock_no;
  std::string date;
  std::optional<std::int64_t> shortsell_orig_quota;
  std::optional<std::int64_t> shortsell_tradable_quota;
  std::optional<std::int64_t> margin_orig_quota;
  std::optional<std::int64_t> margin_tradable_quota;
  std::optional<std::int32_t> margin_ratio;
  std::optional<std::int32_t> short_ratio;

  static const json::RecordReader<MarginShortQuota>& reader();
  bool operator==(const MarginShortQuota&) const = default;

  static constexpr auto fields =
      base::field_list(
          "MarginShortQuota", base::ro("stock_no", &MarginShortQuota::stock_no, ""),
          base::ro("date", &MarginShortQuota::date, ""),
          base::ro("shortsell_orig_quota", &MarginShortQuota::shortsell_orig_quota, ""),
          base::ro("shortsell_tradable_quota", &MarginShortQuota::shortsell_tradable_quota, ""),
          base::ro("margin_orig_quota", &MarginShortQuota::margin_orig_quota, ""),
          base::ro("margin_tradable_quota", &MarginShortQuota::margin_tradable_quota, ""),
          base::ro("margin_ratio", &MarginShortQuota::margin_ratio, ""),
          base::ro("short_ratio", &MarginShortQuota::short_ratio, ""))
          .bare_optionals();
};

// Array form: symb, ggdd, ggso, ggsr, gglo, gglr, ggif; only ggdd is required.
struct DayTradeStockInfo {
  std::optional<std::string> stock_no;
  std::string date;
  std::optional<std::int64_t> daytrade_orig_quota;
  std::optional<std::int64_t> daytrade_tradable_quota;
  std::optional<std::int64_t> precollect_single;
  std::optional<std::int64_t> precollect_accumulate;
  std::optional<std::int32_t> status;

  static const json::RecordReader<DayTradeStockInfo>& reader();
  bool operator==(const DayTradeStockInfo&) const = default;

  static constexpr auto fields =
      base::field_list(
          "DayTradeStockInfo", base::ro("stock_no", &DayTradeStockInfo::stock_no, ""),
          base::ro("date", &DayTradeStockInfo::date, ""),
          base::ro("daytrade_orig_quota", &DayTradeStockInfo::daytrade_orig_quota, ""),
          base::ro("daytrade_tradable_quota", &DayTradeStockInfo::daytrade_tradable_quota, ""),
          base::ro("precollect_single", &DayTradeStockInfo::precollect_single, ""),
          base::ro("precollect_accumulate", &DayTradeStockInfo::precollect_accumulate, ""),
          base::ro("status", &DayTradeStockInfo::status, ""))
          .bare_optionals();
};

// The quota reply read for one kind; every element of the kind is read
// before the first is used:
// - nothing at the list's place: EmptyTargetResponseError;
// - a value there that is not an array, or an element of the kind that does
//   not read: OtherError with the read text;
// - no element of the kind: EmptyDataError;
// - otherwise the first margin quota; for the day-trade information the
//   first element, its missing quotas, amounts and status taken from the
//   second element when there is one.
ReplyResult<MarginShortQuota> read_margin_short_quota(const json::Value& reply);
ReplyResult<DayTradeStockInfo> read_day_trade_stock_info(const json::Value& reply);

}  // namespace zelto::wire
