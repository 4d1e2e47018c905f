/*
 * Reads condition-order query replies into records and maps markets to their query codes. Each
 * record type has a reader that pairs JSON keys with members. A reply goes through
 * read_condition_query_reply, which unwraps it, reads it and checks its reply code; keep_account
 * can then narrow the resulting list to one account.
 */
#include "core/wire/condition_records.h"

#include <algorithm>
#include <utility>

#include "core/wire/condition_content.h"

namespace zelto::wire {

using base::SdkError;

// The reader entries ParentChildRecord and ConditionDetail share, in their order.
#define ZELTO_CONDITION_LEG_READERS(R)                                                           \
  json::field("acno", &R::account), json::field("contentConvert", &R::condition_content),        \
      json::field("notifyConvert", &R::action),                                                  \
      json::field("buySellConvert", &R::condition_buy_sell),                                     \
      json::field("productConvert", &R::condition_symbol),                                       \
      json::field("priceConvert", &R::condition_price),                                          \
      json::field("stockNosConvert", &R::condition_volume),                                      \
      json::field("matchNosConvert", &R::condition_filled_volume)

const json::RecordReader<ParentChildRecord>& ParentChildRecord::reader() {
  using json::field;
  using R = ParentChildRecord;
  // Built on the first call and shared afterwards, so callers can hold the returned reference. R
  // is also the argument the shared leg entries expand with.
  static const json::RecordReader<R> r(
      "ParentChildRecord",
      {field("guid", &R::guid), ZELTO_CONDITION_LEG_READERS(R), field("stDate", &R::start_date),
       field("statusCodeConvert", &R::status), field("statusErrorConvert", &R::error_message)});
  return r;
}

const json::RecordReader<ConditionDetail>& ConditionDetail::reader() {
  using json::field;
  using R = ConditionDetail;
  // Several keys differ from their members, such as sOrderLevel for order_level and
  // parentChildRecords for TPSLRecord, so renaming a member must leave the key text alone.
  static const json::RecordReader<R> r(
      "ConditionDetail",
      {field("guid", &R::guid),
       field("batchNo", &R::batch_no),
       field("sOrderLevel", &R::order_level),
       field("statusTime", &R::last_time),
       field("orderkindNoName", &R::condition_type),
       field("parentGUID", &R::parent_guid),
       field("ticketID", &R::symbol),
       field("amount", &R::order_amount),
       field("childBatchNo", &R::child_batch_no),
       ZELTO_CONDITION_LEG_READERS(R),
       field("subscribeTime", &R::create_time),
       field("stDate", &R::start_date),
       field("statusCodeConvert", &R::status),
       field("statusErrorConvert", &R::error_message),
       field("detailRecordsCount", &R::detail_records_count),
       field("detailRecords", &R::detail_records),
       field("parentChildRecordsCount", &R::TPSLCount),
       field("parentChildRecords", &R::TPSLRecord)});
  return r;
}

#undef ZELTO_CONDITION_LEG_READERS

const json::RecordReader<ConditionDetailResult>& ConditionDetailResult::reader() {
  using json::field;
  static const json::RecordReader<ConditionDetailResult> r(
      "ConditionDetailResult", {field("responses", &ConditionDetailResult::responses),
                                field("reply", &ConditionDetailResult::reply)});
  return r;
}

// Night markets share the code of their day market here, unlike in to_order_content, which sends G
// and P for them; no market gives T. The night part comes from condition_night_code, so
// FutureNight is F together with 31.
std::string_view condition_market_code(std::optional<FutOptConditionMarketType> market) {
  if (!market) return "T";
  switch (*market) {
    case FutOptConditionMarketType::Future:
    case FutOptConditionMarketType::FutureNight:
      return "F";
    case FutOptConditionMarketType::Option:
    case FutOptConditionMarketType::OptionNight:
      return "O";
  }
  // Reached only for a value outside the enumeration.
  return "T";
}

std::optional<std::string> condition_night_code(std::optional<FutOptConditionMarketType> market) {
  if (!market) return std::nullopt;
  return condition_line(*market);
}

base::Result<std::vector<ConditionDetail>> read_condition_query_reply(json::Value reply) {
  // Stays null when the reply is not an object or has no RESPONSE, which leaves the outcome to the
  // reader below.
  json::Value body;  // null
  if (reply.is_object()) {
    auto it = reply.find("RESPONSE");
    if (it != reply.end()) body = std::move(*it);
  }
  auto result = json::read<ConditionDetailResult>(std::move(body));
  if (!result) return base::unexpected(SdkError(SdkError::Kind::OtherError, result.error().text));
  // A readable reply can still report failure: any code but 0 turns its advisory into the error
  // text, and the responses are dropped.
  if (result->reply.replyCode != "0") {
    return base::unexpected(SdkError(SdkError::Kind::OtherError, result->reply.advisory));
  }
  // A success that lists nothing (no "responses", or null) lists no orders.
  return std::move(result->responses).value_or(std::vector<ConditionDetail>{});
}

// Compares the account exactly and keeps the matching entries in their order; with no match the
// result is empty.
std::vector<ConditionDetail> keep_account(std::vector<ConditionDetail> details,
                                          std::string_view account_number) {
  std::erase_if(details, [&](const ConditionDetail& d) { return d.account != account_number; });
  return details;
}

}  // namespace zelto::wire
