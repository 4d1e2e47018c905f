#pragma once
// The margin equity of a futures/options account: the wire record EquityInner
// (the account's four texts and 38 optional amounts, paired as a db and a cr
// amount under one code) and the result record Equity derived from it, with
// its two text forms (a compact JSON object for str, the same object
// pretty-printed inside "Equity(" ")" for repr).
#include <optional>
#include <string>
#include <vector>

#include "core/base/fields.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/reply.h"

namespace zelto::wire {

struct EquityInner {
  std::string date;
  std::string comp;  // the number's decimal text
  std::string sett;  // the number's decimal text
  std::string curr;
  std::optional<double> dbor0, cror0, dbor1, cror1, dbor10, cror10, dbor14, cror14, dbor20,
      cror20, dbor60, cror60, dbor70, cror70, dbor90, cror90, dbor360, cror360, dbor500, cror500,
      dbpr500, crpr500, dbvl500, crvl500, dbif500, crif500, dbor900, cror900, dbor1000, cror1000,
      dbvl1006, cror1006, dbor1060, cror1060, dbor1070, cror1070, dbor60001, cror60001;

  static const json::RecordReader<EquityInner>& reader();
  bool operator==(const EquityInner&) const = default;
};

struct Equity {
  std::string date;
  std::string branch_no;
  std::string account;
  std::string currency;
  double yesterday_balance = 0;
  double today_balance = 0;
  double initial_margin = 0;
  double maintenance_margin = 0;
  double clearing_margin = 0;
  double today_equity = 0;
  double today_deposit = 0;
  double today_withdrawal = 0;
  double today_trading_fee = 0;
  double today_trading_tax = 0;
  double receivable_premium = 0;
  double payable_premium = 0;
  double excess_margin = 0;
  double available_margin = 0;
  double disgorgement = 0;
  double opt_pnl = 0;
  double opt_value = 0;
  double opt_long_value = 0;
  double opt_short_value = 0;
  double fut_realized_pnl = 0;
  double fut_unrealized_pnl = 0;
  double buy_lot = 0;
  double sell_lot = 0;

  // Absent amounts count as 0; the signs of each difference are the
  // server's convention (cr - db for the margins, the fee and the tax).
  static Equity from_inner(const EquityInner& inner);
  bool operator==(const Equity&) const = default;

  static constexpr auto fields = base::field_list(
      "Equity", base::ro("date", &Equity::date, ""), base::ro("branch_no", &Equity::branch_no, ""),
      base::ro("account", &Equity::account, ""), base::ro("currency", &Equity::currency, ""),
      base::ro("yesterday_balance", &Equity::yesterday_balance, ""),
      base::ro("today_balance", &Equity::today_balance, ""),
      base::ro("initial_margin", &Equity::initial_margin, ""),
      base::ro("maintenance_margin", &Equity::maintenance_margin, ""),
      base::ro("clearing_margin", &Equity::clearing_margin, ""),
      base::ro("today_equity", &Equity::today_equity, ""),
      base::ro("today_deposit", &Equity::today_deposit, ""),
      base::ro("today_withdrawal", &Equity::today_withdrawal, ""),
      base::ro("today_trading_fee", &Equity::today_trading_fee, ""),
      base::ro("today_trading_tax", &Equity::today_trading_tax, ""),
      base::ro("receivable_premium", &Equity::receivable_premium, ""),
      base::ro("payable_premium", &Equity::payable_premium, ""),
      base::ro("excess_margin", &Equity::excess_margin, ""),
      base::ro("available_margin", &Equity::available_margin, ""),
      base::ro("disgorgement", &Equity::disgorgement, ""),
      base::ro("opt_pnl", &Equity::opt_pnl, ""), base::ro("opt_value", &Equity::opt_value, ""),
      base::ro("opt_long_value", &Equity::opt_long_value, ""),
      base::ro("opt_short_value", &Equity::opt_short_value, ""),
      base::ro("fut_realized_pnl", &Equity::fut_realized_pnl, ""),
      base::ro("fut_unrealized_pnl", &Equity::fut_unrealized_pnl, ""),
      base::ro("buy_lot", &Equity::buy_lot, ""), base::ro("sell_lot", &Equity::sell_lot, ""));
};

// str: one line of JSON, the attributes in field order, no blanks; floats as
// the JSON writer writes doubles (7.0, 22435152.4, null for NaN).
std::string equity_json_text(const Equity& e);
// repr: "Equity(" + the same object indented by two blanks + ")".
std::string equity_repr_text(const Equity& e);

// The margin-equity reply: the list at "/CAFMAFUNS/CAFMAFUNS" in reply order.
// Nothing there: EmptyTargetResponseError; a value there that is not an array,
// or an element that does not read: OtherError with the reader's text.
ReplyResult<std::vector<Equity>> read_equities(const json::Value& reply);

}  // namespace zelto::wire
