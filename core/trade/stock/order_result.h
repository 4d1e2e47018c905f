#pragma once
// The stock order and fill queries: today's orders ("GetXBFTXOrd"), with
// their change history (the same request with "_verb" "1"), the orders of a
// date range and the fills of a date range ("GetXBFTXFIL"), all on "ICPXBF".
// Each checks the account type, the session, then its dates (see
// query_dates.h); sends its request (account, stock common part, "_json" 1)
// and waits for the checked reply with no lock held; and reads the reply's
// list in reply order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/stock_filled.h"
#include "core/wire/stock_order_result.h"

namespace zelto::trade::stock {

inline constexpr std::string_view kStockOrderResultTarget =
    "sdk_core::zelto::zelto_sdk::stock::order_result";

base::Result<std::vector<wire::OrderResult>> get_order_results(session::SdkCore& core,
                                                               const wire::Account& account);

base::Result<std::vector<wire::OrderResult>> get_order_results_detail(session::SdkCore& core,
                                                                      const wire::Account& account);

base::Result<std::vector<wire::OrderResult>> order_history(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::optional<std::string>& end_date);

// Without a start date the fills of today (the local date) from then on.
base::Result<std::vector<wire::FilledData>> filled_history(
    session::SdkCore& core, const wire::Account& account,
    const std::optional<std::string>& start_date, const std::optional<std::string>& end_date);

}  // namespace zelto::trade::stock
