#pragma once
// Margin maintenance: the reply envelope MaintenanceNewResponse {XPXFIAST},
// the account totals MaintenanceSummary (read from the XPXFIAST object
// itself), the position lines MaintenanceDetail (at "/XPXFSINSS/XPXFSINSS"
// in it) and the Python result record MaintenanceData.
#include <chrono>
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

// Array form: dbor, cror, dbpr, dbba, crpr, scrn.
struct MaintenanceSummary {
  std::int64_t margin_value = 0;
  std::int64_t shortsell_value = 0;
  std::optional<std::int64_t> shortsell_margin;
  std::optional<std::int64_t> collateral;
  std::int64_t margin_loan_amt = 0;
  double maintenance_ratio = 0;

  static const json::RecordReader<MaintenanceSummary>& reader();
  bool operator==(const MaintenanceSummary&) const = default;

  static constexpr auto fields =
      base::field_list(
          "MaintenanceSummary", base::ro("margin_value", &MaintenanceSummary::margin_value, ""),
          base::ro("shortsell_value", &MaintenanceSummary::shortsell_value, ""),
          base::ro("shortsell_margin", &MaintenanceSummary::shortsell_margin, ""),
          base::ro("collateral", &MaintenanceSummary::collateral, ""),
          base::ro("margin_loan_amt", &MaintenanceSummary::margin_loan_amt, ""),
          base::ro("maintenance_ratio", &MaintenanceSummary::maintenance_ratio, ""))
          .bare_optionals();
};

// Array form: symb, cixx, txtr, txsh, m2mp, txpr, dbpr, dbba, crpr, m2tp,
// dbtx, crif, dbif. symb, cixx and txtr are required (txtr may be null).
struct MaintenanceDetail {
  std::string stock_no;
  std::string order_no;
  std::optional<wire::OrderType> order_type;
  std::optional<std::int64_t> quantity;
  std::optional<double> price;
  std::optional<double> cost_price;
  std::optional<std::int64_t> shortsell_margin;
  std::optional<double> collateral;
  std::optional<std::int64_t> margin_loan_amt;
  std::optional<double> maintenance_ratio;
  std::optional<double> collateral_interest;
  std::optional<double> margin_interest;
  std::optional<double> shortsell_interest;

  static const json::RecordReader<MaintenanceDetail>& reader();
  bool operator==(const MaintenanceDetail&) const = default;

  static constexpr auto fields =
      base::field_list(
          "MaintenanceDetail", base::ro("stock_no", &MaintenanceDetail::stock_no, ""),
          base::ro("order_no", &MaintenanceDetail::order_no, ""),
          base::ro("order_type", &MaintenanceDetail::order_type, ""),
          base::ro("quantity", &MaintenanceDetail::quantity, ""),
          base::ro("price", &MaintenanceDetail::price, ""),
          base::ro("cost_price", &MaintenanceDetail::cost_price, ""),
          base::ro("shortsell_margin", &MaintenanceDetail::shortsell_margin, ""),
          base::ro("collateral", &MaintenanceDetail::collateral, ""),
          base::ro("margin_loan_amt", &MaintenanceDetail::margin_loan_amt, ""),
          base::ro("maintenance_ratio", &MaintenanceDetail::maintenance_ratio, ""),
          base::ro("collateral_interest", &MaintenanceDetail::collateral_interest, ""),
          base::ro("margin_interest", &MaintenanceDetail::margin_interest, ""),
          base::ro("shortsell_interest", &MaintenanceDetail::shortsell_interest, ""))
          .bare_optionals();
};

struct MaintenanceNewResponse {
  std::optional<json::Value> XPXFIAST;

  static const json::RecordReader<MaintenanceNewResponse>& reader();
};

struct MaintenanceData {
  std::string date;
  std::string branch_no;
  std::string account;
  MaintenanceSummary maintenance_summary;
  std::vector<MaintenanceDetail> maintenance_detail;

  bool operator==(const MaintenanceData&) const = default;

  static constexpr auto fields =
      base::field_list("MaintenanceData", base::ro("date", &MaintenanceData::date, ""),
                       base::ro("branch_no", &MaintenanceData::branch_no, ""),
                       base::ro("account", &MaintenanceData::account, ""),
                       base::ro("maintenance_summary", &MaintenanceData::maintenance_summary, ""),
                       base::ro("maintenance_detail", &MaintenanceData::maintenance_detail, ""))
          .bare_optionals();
};

// The maintenance reply, with the caller's account and branch texts as the
// fallbacks of "/ptid" and "/comp", and `now` giving the fallback date of
// "/scvd" (the local date):
// - not readable as MaintenanceNewResponse: ResponseParseError with the read
//   text;
// - no XPXFIAST, or null: EmptyTargetResponseError;
// - "/scvd" or "/ptid" present but not a text, "/comp" present but not an
//   integer of the signed 64-bit range, the summary keys missing or of the
//   wrong kind, "/XPXFSINSS/XPXFSINSS" present but not an array, or a detail
//   line that does not read: ResponseParseError with the read text;
// - otherwise the record (no "/XPXFSINSS/XPXFSINSS": no detail lines).
ReplyResult<MaintenanceData> read_maintenance(
    const json::Value& reply, const std::string& account, const std::string& branch_no,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace zelto::wire
