#pragma once
// What the condition-order queries ("GetXBFTXOrd" on "LTWQAMRIL") send and
// what they get back.
//
// Sent: the payload ConditionQuery (web method, the inner request as compact
// key-ordered JSON text, "lino" for the night markets) with the common part's
// "domn" / "sbdm" and "_json", no account block and no clerk.
//
// Received, under the reply's "RESPONSE": ConditionDetailResult, a list of
// ConditionDetail (each with two lists of ParentChildRecord) and the server's
// verdict (Reply). The records are stored exactly as the server sent them:
// every value a JSON string (counts, prices and volumes included), nothing
// parsed or turned into an enumeration. Each reads in object or array form.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/base/fields.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/condition_content.h"
#include "core/wire/condition_enums.h"
#include "core/wire/condition_reply.h"
#include "core/wire/key_table.h"

namespace zelto::wire {

// The attribute entries ParentChildRecord and ConditionDetail share, in their
// order.
#define ZELTO_CONDITION_LEG_FIELDS(R)                                                            \
  base::ro("account", &R::account), base::ro("condition_content", &R::condition_content),        \
      base::ro("action", &R::action), base::ro("condition_buy_sell", &R::condition_buy_sell),    \
      base::ro("condition_symbol", &R::condition_symbol),                                        \
      base::ro("condition_price", &R::condition_price),                                          \
      base::ro("condition_volume", &R::condition_volume),                                        \
      base::ro("condition_filled_volume", &R::condition_filled_volume)

// One parent leg or take-profit / stop-loss child of a condition order.
struct ParentChildRecord {
  std::optional<std::string> guid;      // "guid"
  std::string account;                  // "acno"
  std::string condition_content;        // "contentConvert"
  std::string action;                   // "notifyConvert"
  std::string condition_buy_sell;       // "buySellConvert"
  std::string condition_symbol;         // "productConvert"
  std::string condition_price;          // "priceConvert"
  std::string condition_volume;         // "stockNosConvert"
  std::string condition_filled_volume;  // "matchNosConvert"
  std::string start_date;               // "stDate"
  std::string status;                   // "statusCodeConvert"
  std::string error_message;            // "statusErrorConvert"
  bool operator==(const ParentChildRecord&) const = default;
  static const json::RecordReader<ParentChildRecord>& reader();

  using R = ParentChildRecord;
  static constexpr auto fields = base::field_list(
      "ParentChildRecord", base::ro("guid", &R::guid), ZELTO_CONDITION_LEG_FIELDS(R),
      base::ro("start_date", &R::start_date), base::ro("status", &R::status),
      base::ro("error_message", &R::error_message));
};

// One condition, time-slice or trail order as the server lists it.
struct ConditionDetail {
  std::string guid;                           // "guid"
  std::string batch_no;                       // "batchNo"
  std::string order_level;                    // "sOrderLevel"
  std::string last_time;                      // "statusTime"
  std::optional<std::string> condition_type;  // "orderkindNoName"
  std::optional<std::string> parent_guid;     // "parentGUID"
  std::string symbol;                         // "ticketID"
  std::string order_amount;                   // "amount"
  std::string child_batch_no;                 // "childBatchNo"
  std::string account;                        // "acno"
  std::string condition_content;              // "contentConvert"
  std::string action;                         // "notifyConvert"
  std::string condition_buy_sell;             // "buySellConvert"
  std::string condition_symbol;               // "productConvert"
  std::string condition_price;                // "priceConvert"
  std::string condition_volume;               // "stockNosConvert"
  std::string condition_filled_volume;        // "matchNosConvert"
  std::string create_time;                    // "subscribeTime"
  std::string start_date;                     // "stDate"
  std::string status;                         // "statusCodeConvert"
  std::optional<std::string> error_message;   // "statusErrorConvert"
  std::string detail_records_count;           // "detailRecordsCount"
  std::vector<ParentChildRecord> detail_records;  // "detailRecords"
  std::string TPSLCount;                      // "parentChildRecordsCount"
  std::vector<ParentChildRecord> TPSLRecord;  // "parentChildRecords"
  bool operator==(const ConditionDetail&) const = default;
  static const json::RecordReader<ConditionDetail>& reader();

  using R = ConditionDetail;
  static constexpr auto fields = base::field_list(
      "ConditionDetail", base::ro("guid", &R::guid), base::ro("batch_no", &R::batch_no),
      base::ro("order_level", &R::order_level), base::ro("last_time", &R::last_time),
      base::ro("condition_type", &R::condition_type), base::ro("parent_guid", &R::parent_guid),
      base::ro("symbol", &R::symbol), base::ro("order_amount", &R::order_amount),
      base::ro("child_batch_no", &R::child_batch_no), ZELTO_CONDITION_LEG_FIELDS(R),
      base::ro("create_time", &R::create_time), base::ro("start_date", &R::start_date),
      base::ro("status", &R::status), base::ro("error_message", &R::error_message),
      base::ro("detail_records_count", &R::detail_records_count),
      base::ro("detail_records", &R::detail_records), base::ro("TPSLCount", &R::TPSLCount),
      base::ro("TPSLRecord", &R::TPSLRecord));
};
#undef ZELTO_CONDITION_LEG_FIELDS

// The body of every condition-order query reply.
struct ConditionDetailResult {
  std::optional<std::vector<ConditionDetail>> responses;  // "responses"; null: absent
  wire::Reply reply;                                      // "reply"
  bool operator==(const ConditionDetailResult&) const = default;
  static const json::RecordReader<ConditionDetailResult>& reader();
};

// The payload of a condition-order query: a placement's three keys (web
// method, inner request text, night-market code).
using ConditionQuery = ConditionSet;

// The market code of a condition-order request: "T" for stock (no market),
// "F" for the futures markets, "O" for the options markets (the night
// markets included: they are told apart by the night code).
std::string_view condition_market_code(std::optional<FutOptConditionMarketType> market);

// The night code ("lino"): "31" FutureNight, "32" OptionNight, else none.
std::optional<std::string> condition_night_code(std::optional<FutOptConditionMarketType> market);

// A whole query reply: its "RESPONSE" member (null when missing, or when the
// reply is no object) read as a ConditionDetailResult. A reading failure is
// OtherError carrying the reader's text; a replyCode other than exactly "0"
// is OtherError carrying the advisory; otherwise the listed orders in reply
// order (none listed: an empty list).
base::Result<std::vector<ConditionDetail>> read_condition_query_reply(json::Value reply);

// The records whose account is byte for byte `account_number`, in order.
std::vector<ConditionDetail> keep_account(std::vector<ConditionDetail> details,
                                          std::string_view account_number);

}  // namespace zelto::wire
