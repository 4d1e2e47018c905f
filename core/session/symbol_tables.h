#pragma once
// The futures/options product lists ("GetNFOMacomExt" on "TAOBOConMgmt"),
// loaded into the SDK core's lookup tables after every successful login:
// the futures tables from the day and night futures markets, the options
// tables from the day and night options markets. A load changes the tables
// only when both of its lists were read; its errors never fail the login.
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/futopt_info.h"
#include "core/wire/trading_enums.h"

namespace zelto::session {

inline constexpr std::string_view kStockInfoTarget =
    "sdk_core::zelto::zelto_sdk::stock::stock_info";

// The product list of one market, in reply order. NotLoginError without a
// session (nothing sent).
base::Result<std::vector<wire::FutOptSymbolMeta>> future_option_mapping(
    session::SdkCore& core, wire::FutOptMarketType market_type);

base::Result<void> load_future_mapping(session::SdkCore& core);
base::Result<void> load_option_mapping(session::SdkCore& core);

}  // namespace zelto::session
