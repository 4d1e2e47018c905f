#pragma once
// Event recovery: asks the server ("XCPRecover", no interface) which order and
// fill reports of the logged-in person it kept, and returns one Recover per
// account, market and kind of report, in reply order. The request carries no
// account, the stock common part (with the login's clerk) and "_json" 1. A
// reply that cannot be read fails with ResponseParseError, never an empty
// list.
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/recover.h"

namespace zelto::trade {

inline constexpr std::string_view kEventTarget = "sdk_core::zelto::zelto_sdk::event";

// NotLoginError, before anything is logged or sent, without a session.
base::Result<std::vector<wire::Recover>> recover_event_data(session::SdkCore& core);

}  // namespace zelto::trade
