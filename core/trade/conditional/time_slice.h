#pragma once
// Time-slice (split) orders: the server places the order in slices over
// time, as the split description says. In order: the account type ("stock" /
// "futopt": "帳號類別錯誤"), the session ("Not Login Error"), the order, the
// split description against its method, the start date and the end date
// (within 180 days of today, local calendar). The request is a condition
// request on the "TIME" condition, sent as one signed "AtxXBFTXORD" on
// "LTWQAMRIL" with the web method "SplitSmartOrder" and the text
// {"pso":{"Description":<split as sent>,"po":<request>}}; night-market
// futures/options orders carry "lino" "31" / "32". The wait holds no lock;
// "[condition_single]: <elapsed>" goes under "client" whatever the outcome.
#include <string>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/condition.h"
#include "core/wire/condition_reply.h"
#include "core/wire/split_description.h"

namespace zelto::trade::conditional {

base::Result<wire::ConditionOrderResult> time_slice_order(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, wire::StopSign stop_sign, const wire::ConditionOrder& order,
    const wire::SplitDescription& split);

base::Result<wire::ConditionOrderResult> futopt_time_slice_order(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, wire::StopSign stop_sign,
    const wire::FutOptConditionOrder& order, const wire::SplitDescription& split);

}  // namespace zelto::trade::conditional
