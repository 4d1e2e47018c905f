/*
 * Picks one record out of a reply list that mixes two kinds of elements. Each public reader hands
 * its own filter to collect_kind, which finds the list, reads the elements the filter keeps and
 * turns a missing list, a failed read or an empty result into an error. The margin reader then
 * returns the first record, while the day-trade reader first fills gaps in it from the second.
 */
#include "core/wire/stock_margin_loan_quota.h"

#include <utility>
#include <vector>

namespace zelto::wire {

using base::SdkError;
using json::field;

const json::RecordReader<MarginShortQuota>& MarginShortQuota::reader() {
  using F = MarginShortQuota;
  static const json::RecordReader<F> r("MarginShortQuota", {
      field("symb", &F::stock_no),
      field("ggdd", &F::date),
      field("ggso", &F::shortsell_orig_quota),
      field("ggsr", &F::shortsell_tradable_quota),
      field("gglo", &F::margin_orig_quota),
      field("gglr", &F::margin_tradable_quota),
      field("gglx", &F::margin_ratio),
      field("ggsx", &F::short_ratio),
  });
  return r;
}

const json::RecordReader<DayTradeStockInfo>& DayTradeStockInfo::reader() {
  using F = DayTradeStockInfo;
  // The keys ggso, ggsr, gglo and gglr also appear in MarginShortQuota but fill other fields
  // there, so object elements have to be sorted by kind before they are read.
  static const json::RecordReader<F> r("DayTradeStockInfo", {
      field("symb", &F::stock_no),
      field("ggdd", &F::date),
      field("ggso", &F::daytrade_orig_quota),
      field("ggsr", &F::daytrade_tradable_quota),
      field("gglo", &F::precollect_single),
      field("gglr", &F::precollect_accumulate),
      field("ggif", &F::status),
  });
  return r;
}

namespace {

constexpr std::string_view kQuotaList = "/XBIFSINSS/XBIFSINSS/0/XPIGAUGES/XPIGAUGES";

bool is_margin_quota(const json::Value& element) {
  // A ggno that is missing or not held as an integer gives false, so such an object counts as
  // day-trade information.
  auto ggno = element.find("ggno");
  return ggno != element.end() && ggno->is_number_integer() && ggno->get<std::int64_t>() == 3;
}

bool margin_quota_element(const json::Value& element) {
  // The object test comes first, so the key lookup runs only on objects; anything else is kept and
  // left to the record reader to accept or refuse.
  return !element.is_object() || is_margin_quota(element);
}

bool day_trade_element(const json::Value& element) {
  return !element.is_object() || !is_margin_quota(element);
}

template <class T>
ReplyResult<std::vector<T>> collect_kind(const json::Value& reply,
                                         bool (*keep)(const json::Value&)) {
  const json::Value* list = find_pointer(reply, kQuotaList);
  if (!list) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  auto records = collect_reply_records<T>(*list, SdkError::Kind::OtherError, keep);
  if (!records) return base::unexpected(std::move(records).error());
  // Both callers take front() without a check of their own and rely on this test.
  if (records->empty()) return base::unexpected(SdkError(SdkError::Kind::EmptyDataError));
  return records;
}

template <class V>
void fill_missing(std::optional<V>& into, const std::optional<V>& from) {
  // A present 0 is kept: 0 in the first record and 500 in the second stays 0, while an absent
  // value becomes 500.
  if (!into) into = from;
}

}  // namespace

ReplyResult<MarginShortQuota> read_margin_short_quota(const json::Value& reply) {
  auto quotas = collect_kind<MarginShortQuota>(reply, &margin_quota_element);
  if (!quotas) return base::unexpected(std::move(quotas).error());
  return std::move(quotas->front());
}

ReplyResult<DayTradeStockInfo> read_day_trade_stock_info(const json::Value& reply) {
  auto infos = collect_kind<DayTradeStockInfo>(reply, &day_trade_element);
  if (!infos) return base::unexpected(std::move(infos).error());
  DayTradeStockInfo first = std::move(infos->front());
  // stock_no and date stay those of the first record, and records from the third on add nothing.
  if (infos->size() > 1) {
    const DayTradeStockInfo& second = (*infos)[1];
    fill_missing(first.daytrade_orig_quota, second.daytrade_orig_quota);
    fill_missing(first.daytrade_tradable_quota, second.daytrade_tradable_quota);
    fill_missing(first.precollect_single, second.precollect_single);
    fill_missing(first.precollect_accumulate, second.precollect_accumulate);
    fill_missing(first.status, second.status);
  }
  return first;
}

}  // namespace zelto::wire
