#pragma once
// Information about one stock symbol for a stock account, both from one
// request ("RepXBIFSINS" on "ICPXBI": the account, the stock common part,
// "lino" "0", "symb" the symbol unchanged, "_mref" "2", "_json" 1): the
// margin and short-sale quotas, and the day-trade quota with the
// pre-collection information. Each checks the account type, then the
// session, logs its name at Debug, sends and waits with no lock held, logs
// its elapsed time under "client" and reads its record from the reply
// (core/wire/stock_margin_loan_quota.h).
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/stock_margin_loan_quota.h"

namespace zelto::trade::stock {

inline constexpr std::string_view kStockInfoTarget =
    "sdk_core::zelto::zelto_sdk::stock::stock_info";

base::Result<wire::MarginShortQuota> margin_quota(session::SdkCore& core,
                                                  const wire::Account& account,
                                                  const std::string& symbol);

base::Result<wire::DayTradeStockInfo> daytrade_and_stock_info(session::SdkCore& core,
                                                              const wire::Account& account,
                                                              const std::string& symbol);

}  // namespace zelto::trade::stock
