#pragma once
// The futures/options order and fill queries: today's orders ("GetXBFTXOrd"),
// with their change history (the same request with "_verb" "1"), the orders
// of a date range, all on "ICPXBF" for one market type or, without one, for
// all four; and the fills of one market type from a start date
// ("GetXBFTXFIL"). Each checks the account type ("futopt"), the session,
// then its dates (see query_dates.h); sends its request (account,
// futures/options common part, "_json" 1) and waits for the checked reply
// with no lock held; and reads the reply's list in reply order (no partial
// list: an unreadable record fails the query with ResponseParseError).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/futopt_filled.h"
#include "core/wire/futopt_order_result.h"
#include "core/wire/trading_enums.h"

namespace zelto::trade::futopt {

inline constexpr std::string_view kFutOptResultTarget =
    "sdk_core::zelto::zelto_sdk::futopt::futopt_result";

// Today is the exchange date in UTC+8; for the night markets before 05:00 the
// previous day.
base::Result<std::vector<wire::FutOptOrderResult>> get_order_results(
    session::SdkCore& core, const wire::Account& account,
    std::optional<wire::FutOptMarketType> market_type);

base::Result<std::vector<wire::FutOptOrderResult>> get_order_results_detail(
    session::SdkCore& core, const wire::Account& account,
    std::optional<wire::FutOptMarketType> market_type);

// Both dates are required; the orders come with their change history.
base::Result<std::vector<wire::FutOptOrderResult>> order_history(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, std::optional<wire::FutOptMarketType> market_type);

// Without an end date the fills from the start date on (no range check).
base::Result<std::vector<wire::FutOptFilledData>> filled_history(
    session::SdkCore& core, const wire::Account& account, wire::FutOptMarketType market_type,
    const std::string& start_date, const std::optional<std::string>& end_date);

}  // namespace zelto::trade::futopt
