#pragma once
// The margin one futures/options order would need ("WktXBFTXAcc" on
// "ICPXBF", "_oxtp" "600"). Its symbols go through the same step as order
// placing (trade::futopt::map_order_symbols).
#include <string_view>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/futopt_estimate_margin.h"
#include "core/wire/futopt_order.h"

namespace zelto::trade::futopt_accounting {

inline constexpr std::string_view kFutoptResultTarget =
    "sdk_core::zelto::zelto_sdk::futopt::futopt_result";

// Checks the account, the session and the order, converts it (its user_def is
// neither cut nor sent), maps its symbols, moves the night markets to their
// day ones, asks and reads the reply's "/XBFTXACC" record: nothing there
// gives "查無資料", a record that does not read the reader's text.
base::Result<wire::EstimateMargin> query_estimate_margin(session::SdkCore& core,
                                                         const wire::Account& account,
                                                         const wire::FutOptOrder& order);

}  // namespace zelto::trade::futopt_accounting
