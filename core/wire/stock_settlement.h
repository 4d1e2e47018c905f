#pragma once
// Settlements: the reply envelope SettlementResponse {XBBOPACCS}, one day
// SettlementHidden (date, XBBOPLDRS), the settlement wrapper {XBBOPLDRS}
// holding the day's SettlementValue list, and the Python result records
// SettlementData (the account and the days), BranchAccount (printed as
// "AccountRes") and Settlement (one day).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/fields.h"
#include "core/base/printed.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/reply.h"

namespace zelto::wire {

// Array form, in wire order: setd, cror1, crtx10, cror1000, crtx20, dbor1,
// crmx10, dbor1000, crmx20, curr; only setd is required.
struct SettlementValue {
  std::string setd;
  std::optional<std::int64_t> cror1;
  std::optional<std::int64_t> crtx10;
  std::optional<std::int64_t> cror1000;
  std::optional<std::int64_t> crtx20;
  std::optional<std::int64_t> dbor1;
  std::optional<std::int64_t> crmx10;
  std::optional<std::int64_t> dbor1000;
  std::optional<std::int64_t> crmx20;
  std::optional<std::string> curr;

  static const json::RecordReader<SettlementValue>& reader();
};

// The settlement wrapper (named "Wrapper" in read errors).
struct SettlementWrapper {
  std::optional<std::vector<SettlementValue>> XBBOPLDRS;

  static const json::RecordReader<SettlementWrapper>& reader();
};

// One day. Its wrapper is read leniently: a missing one, and any value that
// does not read as a wrapper (one bad value included), leave the day without
// a value list.
struct SettlementHidden {
  std::string date;
  SettlementWrapper XBBOPLDRS;

  static const json::RecordReader<SettlementHidden>& reader();
};

struct SettlementResponse {
  std::optional<json::Value> XBBOPACCS;

  static const json::RecordReader<SettlementResponse>& reader();
};

struct BranchAccount {
  std::string branch_no;
  std::string account;

  bool operator==(const BranchAccount&) const = default;
  static constexpr auto fields =
      base::field_list("AccountRes", base::ro("branch_no", &BranchAccount::branch_no, ""),
                       base::ro("account", &BranchAccount::account, ""))
          .bare_optionals();
};

// One day's settlement: the date and the figures of the day's first value
// (every figure None when the day has no value, or an empty list of them).
struct Settlement {
  std::string date;
  std::optional<std::string> settlement_date;
  std::optional<std::int64_t> buy_value;
  std::optional<std::int64_t> buy_fee;
  std::optional<std::int64_t> buy_settlement;  // cror1000 with its sign reversed
  std::optional<std::int64_t> buy_tax;
  std::optional<std::int64_t> sell_value;
  std::optional<std::int64_t> sell_fee;
  std::optional<std::int64_t> sell_settlement;
  std::optional<std::int64_t> sell_tax;
  std::optional<std::int64_t> total_bs_value;           // cror1 + dbor1
  std::optional<std::int64_t> total_fee;                // crtx10 + crmx10
  std::optional<std::int64_t> total_tax;                // crtx20 + crmx20
  std::optional<std::int64_t> total_settlement_amount;  // dbor1000 - cror1000
  std::optional<std::string> currency;

  // A missing figure counts as 0 in the totals.
  static Settlement from_hidden(SettlementHidden&& day);
  bool operator==(const Settlement&) const = default;

  static constexpr auto fields =
      base::field_list("Settlement", base::ro("date", &Settlement::date, ""),
                       base::ro("settlement_date", &Settlement::settlement_date, ""),
                       base::ro("buy_value", &Settlement::buy_value, ""),
                       base::ro("buy_fee", &Settlement::buy_fee, ""),
                       base::ro("buy_settlement", &Settlement::buy_settlement, ""),
                       base::ro("buy_tax", &Settlement::buy_tax, ""),
                       base::ro("sell_value", &Settlement::sell_value, ""),
                       base::ro("sell_fee", &Settlement::sell_fee, ""),
                       base::ro("sell_settlement", &Settlement::sell_settlement, ""),
                       base::ro("sell_tax", &Settlement::sell_tax, ""),
                       base::ro("total_bs_value", &Settlement::total_bs_value, ""),
                       base::ro("total_fee", &Settlement::total_fee, ""),
                       base::ro("total_tax", &Settlement::total_tax, ""),
                       base::ro("total_settlement_amount", &Settlement::total_settlement_amount,
                                ""),
                       base::ro("currency", &Settlement::currency, ""))
          .bare_optionals();
};

struct SettlementData {
  BranchAccount account;
  std::optional<std::vector<Settlement>> details;

  bool operator==(const SettlementData&) const = default;
  static constexpr auto fields =
      base::field_list("SettlementData", base::ro("account", &SettlementData::account, ""),
                       base::ro("details", &SettlementData::details, ""))
          .bare_optionals();
};

// The settlement reply:
// - not readable as SettlementResponse: ResponseParseError with the read text;
// - no XBBOPACCS (or null), or no "/ptid", "/comp" or "/XBBOPACCS" in it:
//   EmptyTargetResponseError;
// - "/ptid" not a text, "/comp" not an integer of the signed 64-bit range,
//   "/XBBOPACCS" not an array, or a day that does not read: ResponseParseError
//   with the read text;
// - otherwise the account (ptid, comp in decimal) and the days in reply order.
ReplyResult<SettlementData> read_settlement(const json::Value& reply);

}  // namespace zelto::wire
