#pragma once
// The stock order and fill queries: today's orders ("GetXBFTXOrd"), with
// their change history (the same request with "_verb" "1"), the orders of a
// date range and the fills of a date range ("GetXBFTXFIL"), all on "ICPXBF".
// Each checks the account type, the session, then its dates (see
// query_dates.h); sends its request (account, stock common part, "_json" 1)
// and waits for the checked reply with the connector's lock held; and reads
// the reply's list in reply order.
//
// They run with the SDK core's mutex held by the caller.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/connector/errors.h"
#include "core/connector/sdk_core.h"
#include "core/models/auth/account.h"
#include "core/models/stock/filled.h"
#include "core/models/stock/order_result.h"

namespace zelto::ops {

inline constexpr std::string_view kStockOrderResultTarget =
    "sdk_core::zelto::zelto_sdk::stock::order_result";

connector::Result<std::vector<models::stock::OrderResult>> get_order_results(
    connector::SdkCore& core, const models::auth::Account& account);

connector::Result<std::vector<models::stock::OrderResult>> get_order_results_detail(
    connector::SdkCore& core, const models::auth::Account& account);

connector::Result<std::vector<models::stock::OrderResult>> order_history(
    connector::SdkCore& core, const models::auth::Account& account, const std::string& start_date,
    const std::optional<std::string>& end_date);

// Without a start date the fills of today (the local date) from then on.
connector::Result<std::vector<models::stock::FilledData>> filled_history(
    connector::SdkCore& core, const models::auth::Account& account,
    const std::optional<std::string>& start_date, const std::optional<std::string>& end_date);

}  // namespace zelto::ops
