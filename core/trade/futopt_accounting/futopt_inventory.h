#pragma once
// The futures/options account queries: the margin equity ("GetCAFMAFun"),
// the close-position records of a period ("GetOBBInvoi"), and the open
// positions, with spreads grouped ("GetOBBPosit" "qcategory" "800") or leg by
// leg ("GetOBBPosit" "qcategory" "100"), all on "TAOBBInvMgmt".
//
// Each checks the account type ("futopt") and then the session; writes its
// Debug line; sends its request (account, futures/options common part,
// "_json" 1) and waits for the checked reply with no lock held; writes its
// elapsed time under "client"; and reads the reply's list in reply order. A
// record that does not read fails the whole query with the reader's text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/futopt_close_records.h"
#include "core/wire/futopt_equity.h"
#include "core/wire/futopt_positions.h"

namespace zelto::trade::futopt_accounting {

inline constexpr std::string_view kFutoptInventoryTarget =
    "sdk_core::zelto::zelto_sdk::futopt::futopt_inventory";

base::Result<std::vector<wire::Equity>> get_equity(session::SdkCore& core,
                                                   const wire::Account& account);

// The dates are sent exactly as given ("date", and "date1" only with an end
// date); neither is read or compared here.
base::Result<std::vector<wire::CloseRecord>> get_inventory(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::optional<std::string>& end_date);

base::Result<std::vector<wire::HybridPosition>> query_hybrid_position(
    session::SdkCore& core, const wire::Account& account);

base::Result<std::vector<wire::Position>> query_single_position(session::SdkCore& core,
                                                                const wire::Account& account);

}  // namespace zelto::trade::futopt_accounting
