#pragma once
// The condition-order requests as the placing calls build them from what the
// user gave: the single- and multi-condition request, the stop request, the
// take-profit / stop-loss child request and the legs of a day-trade condition
// order, with the identity of the login and the account in every order
// content. The builders are pure: they send and log nothing.
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/wire/account.h"
#include "core/wire/child_order.h"
#include "core/wire/condition.h"
#include "core/wire/order_content.h"
#include "core/wire/personal_info.h"

namespace zelto::trade::conditional {

// ID, acno and unit from the login and the account; IPAddress the login
// address (the part of lmor after its last "//"; empty without one).
void set_condition_order_identity(wire::OrderContent& content, const wire::Account& account,
                                  const wire::PersonalInfo& info);

// ---- kind codes ----------------------------------------------------------------------

// One condition: stock "1301" ("1305" intraday odd); futures "2301" (price
// triggers) / "2302" (total quantity) / "" (others), options "3301" / "3302" / "".
std::string single_kind_code(const wire::ConditionOrder& order, const wire::Condition& condition);
std::string single_kind_code(const wire::FutOptConditionOrder& order,
                             const wire::Condition& condition);
// None or several conditions: stock "1304" ("1305"), futures "2304", options "3304".
std::string multi_kind_code(const wire::ConditionOrder& order);
std::string multi_kind_code(const wire::FutOptConditionOrder& order);

template <class Order>
std::string kind_code(const Order& order, std::span<const wire::Condition> conditions) {
  return conditions.size() == 1 ? single_kind_code(order, conditions.front())
                                : multi_kind_code(order);
}

// ---- requests ------------------------------------------------------------------------

// What every builder reads besides its own inputs: the login record, the
// account and the year the futures/options symbols are read in.
struct Identity {
  const wire::PersonalInfo& info;
  const wire::Account& account;
  int current_year;
};

// The parent request of a single- or multi-condition order: all conditions
// on one symbol (MultiConditionSymbolError), no time condition on a night
// market (futures/options), "sc1" the conditions' texts joined by ";".
base::Result<wire::ConditionSubscription> build_condition_request(
    const std::string& start_date, const std::string& end_date, wire::StopSign stop_sign,
    std::span<const wire::Condition> conditions, const wire::ConditionOrder& order,
    const Identity& identity);
base::Result<wire::ConditionSubscription> build_condition_request(
    const std::string& start_date, const std::string& end_date, wire::StopSign stop_sign,
    std::span<const wire::Condition> conditions, const wire::FutOptConditionOrder& order,
    const Identity& identity);

// The stop request: as the stock condition request, with orderKindNo "1310".
base::Result<wire::ConditionSubscription> build_stop_request(
    const std::string& start_date, const std::string& end_date, wire::StopSign stop_sign,
    std::span<const wire::Condition> conditions, const wire::ConditionOrder& order,
    const Identity& identity);

// The take-profit / stop-loss child request (orderLevel "1", orderKindNo
// `kind`) from settings whose end date is already "%Y/%m/%d": the
// take-profit leg triggers at or above its target price, the stop-loss leg at
// or below; the first present leg fills sc1 / si1, a stop-loss leg after a
// take-profit leg sc2 / si2. Settings without a leg are refused.
base::Result<wire::ConditionSubscription> build_tpsl_request(
    const std::string& start_date, const std::string& end_date,
    const wire::ConditionOrder& order, const wire::TPSLWrapper& settings,
    const std::string& kind, const Identity& identity);
base::Result<wire::ConditionSubscription> build_tpsl_request(
    const std::string& start_date, const std::string& end_date,
    const wire::FutOptConditionOrder& order, const wire::FutOptTPSLWrapper& settings,
    const std::string& kind, const Identity& identity);

// The settings as sent: their end date rewritten as "%Y/%m/%d"
// (DateFormatError when it is no date).
base::Result<wire::TPSLWrapper> tpsl_for_wire(wire::TPSLWrapper settings);
base::Result<wire::FutOptTPSLWrapper> tpsl_for_wire(wire::FutOptTPSLWrapper settings);

// ---- day-trade condition orders (orderKindNo "1309") -----------------------------------

// Level "0", the opening order: today as both dates, the user's end time and
// auto-cancel mark.
base::Result<wire::ConditionSubscription> build_daytrade_open(
    const std::string& today, const std::string& end_time, wire::StopSign stop_sign,
    std::span<const wire::Condition> conditions, const wire::ConditionOrder& order,
    bool auto_cancel, const Identity& identity);
// Level "2", the close-out at the day-trade end time; level "3" (`fixed_session`),
// the close-out in the fixed-price session at "134000" (priceMark "A", price 0).
base::Result<wire::ConditionSubscription> build_daytrade_close(
    const std::string& today, const wire::ConditionOrder& order,
    const wire::ConditionDayTrade& day_trade, bool fixed_session, const Identity& identity);

// ---- dates ------------------------------------------------------------------------------

// "%Y/%m/%d" or "%Y%m%d" rewritten as "%Y/%m/%d"; DateFormatError otherwise.
base::Result<std::string> to_slash_date(std::string_view text);

// As to_slash_date, and the date must lie from `today` to `today` + `days`
// (both included): DateOutOfRangeError naming `name` and `days` otherwise.
base::Result<std::string> check_date_within_days(std::string_view text, int days,
                                                 std::string_view name,
                                                 std::chrono::year_month_day today);

// Today's date in the machine's local calendar.
std::chrono::year_month_day local_today();
// The date at UTC+8 at `now`, as "%Y/%m/%d".
std::string utc8_slash_date(std::chrono::system_clock::time_point now);

}  // namespace zelto::trade::conditional
