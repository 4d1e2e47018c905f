#pragma once
// The futures/options product lists ("GetNFOMacomExt" on "TAOBOConMgmt"),
// loaded into the SDK core's lookup tables after every successful login:
// the futures tables from the day and night futures markets, the options
// tables from the day and night options markets. A load changes the tables
// only when both of its lists were read; its errors never fail the login.
#include <string_view>
#include <vector>

#include "core/connector/errors.h"
#include "core/connector/sdk_core.h"
#include "core/models/futopt/futopt_info.h"
#include "core/vocab/trading_enums.h"

namespace zelto::ops {

inline constexpr std::string_view kStockInfoTarget =
    "sdk_core::zelto::zelto_sdk::stock::stock_info";

// The product list of one market, in reply order. NotLoginError without a
// session (nothing sent).
connector::Result<std::vector<models::futopt::FutOptSymbolMeta>> future_option_mapping(
    connector::SdkCore& core, vocab::FutOptMarketType market_type);

connector::Result<void> load_future_mapping(connector::SdkCore& core);
connector::Result<void> load_option_mapping(connector::SdkCore& core);

}  // namespace zelto::ops
