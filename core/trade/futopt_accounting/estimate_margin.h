#pragma once
// The margin one futures/options order would need ("WktXBFTXAcc" on
// "ICPXBF", "_oxtp" "600"), and the symbol step it shares with order placing.
#include <string_view>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/futopt_estimate_margin.h"
#include "core/wire/futopt_order.h"

namespace zelto::trade::futopt_accounting {

inline constexpr std::string_view kFutoptResultTarget =
    "sdk_core::zelto::zelto_sdk::futopt::futopt_result";

// Rewrites a converted order's symbols from the SDK core's product tables:
// futures symbols (and a second leg's) become the table's product symbol;
// options keep their symbols and get their strike texts ("stpr", "sesp") as
// strike / scale * 10 in single precision, written as the shortest plain
// decimal (18000, 1234.5). A symbol missing from its table fails with
// "Symbol Name error". A strike scale of 0 leaves the strike text absent
// rather than writing "inf". Other market types pass unchanged.
base::Result<void> map_order_symbols(const session::SdkCore& core,
                                     wire::FutOptOrderRequest& order);

// Checks the account, the session and the order, converts it (its user_def is
// neither cut nor sent), maps its symbols, moves the night markets to their
// day ones, asks and reads the reply's "/XBFTXACC" record: nothing there
// gives "查無資料", a record that does not read the reader's text.
base::Result<wire::EstimateMargin> query_estimate_margin(session::SdkCore& core,
                                                         const wire::Account& account,
                                                         const wire::FutOptOrder& order);

}  // namespace zelto::trade::futopt_accounting
