#pragma once
// Trail-profit orders: placing them (stock and futures/options) and listing
// them (current orders and those within a range of dates).
//
// Placing checks the session ("Not Login Error"), the trail order and the
// dates (the end date within 90 days of today, local calendar), builds one
// condition-order request (kind "1308" / "2305", the trail condition as
// "sc1", the trail content as "si1"), sends it as one signed "AtxXBFTXORD" on
// "LTWQAMRIL" with the web method "Subscribe" (never a "lino"), waits with no
// lock held, writes "[trail_profit_order]: <elapsed>" under "client" whatever
// the outcome and reads the reply's "RESPONSE". There is no account-type
// check: the order goes out under the account given.
//
// Listing checks the account type first ("stock" for the stock form, i.e. no
// market; "futopt" with a market: "帳號類別錯誤"), then the session, and sends
// "GetXBFTXOrd" on "LTWQAMRIL" (web method "QMT01" / "QMH01") whose inner
// request names the market "T" (stock), "F", "O", "G" or "P" (the night
// markets, which also carry "lino" "31" / "32").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/json/json.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/condition_enums.h"
#include "core/wire/condition_records.h"
#include "core/wire/condition_reply.h"
#include "core/wire/trail_order.h"

namespace zelto::trade::conditional {

base::Result<wire::ConditionOrderResult> trail_profit_order(session::SdkCore& core,
                                                           const wire::Account& account,
                                                           const std::string& start_date,
                                                           const std::string& end_date,
                                                           wire::StopSign stop_sign,
                                                           const wire::TrailOrder& order);

base::Result<wire::ConditionOrderResult> futopt_trail_profit_order(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, wire::StopSign stop_sign, const wire::FutOptTrailOrder& order);

// `market` absent: the stock form.
base::Result<std::vector<wire::ConditionDetail>> query_trail_order(
    session::SdkCore& core, const wire::Account& account,
    std::optional<wire::FutOptConditionMarketType> market);

// Both dates "%Y%m%d" or "%Y/%m/%d" ("日期格式錯誤"), sent as "%Y/%m/%d"; no
// range limit, and the two are not compared.
base::Result<std::vector<wire::ConditionDetail>> query_trail_order_history(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, std::optional<wire::FutOptConditionMarketType> market);

// The market code of a trail query: "T" stock, "F" Future, "O" Option, "G"
// FutureNight, "P" OptionNight.
std::string_view trail_market_code(std::optional<wire::FutOptConditionMarketType> market);

}  // namespace zelto::trade::conditional
