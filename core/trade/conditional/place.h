#pragma once
// Placing condition orders: single- and multi-condition orders (stock and
// futures/options, optionally with take-profit / stop-loss legs), stock stop
// orders and stock day-trade condition orders. Each checks, in order, the
// account type ("帳號類別錯誤"), the session ("Not Login Error"), the order and
// then its own inputs, builds its requests, sends them as one signed
// "AtxXBFTXORD" on "LTWQAMRIL" (payload: "domn", "sbdm", the web method, the
// request as compact JSON text, "lino" for night markets, "_json"), waits for
// the reply with no lock held, writes the elapsed time under "client" and
// reads the reply's "RESPONSE": its GUID when replyCode is "0", else the
// advisory as the error. A failed check sends nothing.
#include <optional>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/child_order.h"
#include "core/wire/condition.h"
#include "core/wire/condition_reply.h"

namespace zelto::trade::conditional {

// "Subscribe" with the parent request alone, "Subscribe2" with {"sO_C": the
// child request, "sO_P": the parent} when settings are given. The end date
// must lie within 90 days of today (local calendar).
base::Result<wire::ConditionOrderResult> place_contract_order(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, wire::StopSign stop_sign, const wire::ConditionOrder& order,
    const std::vector<wire::Condition>& conditions,
    const std::optional<wire::TPSLWrapper>& child_info);

// The same for futures/options; night-market orders carry "lino" "31" / "32"
// and refuse time conditions.
base::Result<wire::ConditionOrderResult> place_futopt_contract_order(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, wire::StopSign stop_sign,
    const wire::FutOptConditionOrder& order, const std::vector<wire::Condition>& conditions,
    const std::optional<wire::FutOptTPSLWrapper>& child_info);

// "SubscribeAPI" with {"sO_C" (with settings), "sO_P": the stop request,
// "sO_PEO": the condition request of the stop conditions at orderLevel "2"
// whose content notifies "C", and, with second stop conditions, their texts
// as sc2 and a copy of that content as si2}.
base::Result<wire::ConditionOrderResult> condition_stop_order(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, wire::StopSign stop_sign, const wire::ConditionOrder& order,
    const std::vector<wire::Condition>& conditions,
    const std::vector<wire::Condition>& stop_conditions,
    const std::optional<std::vector<wire::Condition>>& second_stop_conditions,
    const std::optional<wire::TPSLWrapper>& child_info);

// "SubscribeDT" with {"sO_C" (with settings), "sO_DT": the close-out,
// "sO_DTF" (fix_session): the fixed-session close-out, "sO_P": the opening
// order}, all dated today at UTC+8.
base::Result<wire::ConditionOrderResult> condition_daytrade(
    session::SdkCore& core, const wire::Account& account, wire::StopSign stop_sign,
    const std::string& end_time, const std::vector<wire::Condition>& conditions,
    const wire::ConditionOrder& order, const wire::ConditionDayTrade& day_trade,
    const std::optional<wire::TPSLWrapper>& child_info, bool fix_session);

}  // namespace zelto::trade::conditional
