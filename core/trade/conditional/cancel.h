#pragma once
// Cancelling one condition, time-slice or trail order by its identifier: a
// signed "AtxXBFTXORD" on "LTWQAMRIL" with the web method "CancelSubScribe"
// and the inner request {"cancelCH": "32802", "cancelUser": the logged-in
// person's id, "guid": the identifier} as compact key-ordered JSON text.
#include <optional>
#include <string>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/condition_enums.h"

namespace zelto::trade::conditional {

// Checks the account type ("stock", or "futopt" with a market), then the
// session (a session without the login's personal record counts as none);
// nothing is sent when they fail. Sends, waits with no lock held, writes
// "[cancel_condition_order]: <elapsed>" under "client", and reads the reply's
// "RESPONSE" as a CancelResult: replyCode "0" gives its advisory, any other
// code fails with the advisory, an unreadable reply with the reader's text.
base::Result<std::string> cancel_condition_order(
    session::SdkCore& core, const wire::Account& account, const std::string& guid,
    std::optional<wire::FutOptConditionMarketType> market);

}  // namespace zelto::trade::conditional
