#pragma once
// The stock account queries: inventories, bank balance, unrealized and
// realized gains and losses (line by line and summed per stock), margin
// maintenance, and settlements. Each checks the account type ("stock"),
// then the session, sends its request (the account, the stock common part,
// its own keys, "_json" 1), waits for the checked reply with no lock held,
// and reads its records from the reply (core/wire/stock_*.h for the rules of
// each reply). The entry line ("[get inventories] account=Account { ... }")
// is written under "client" before the checks, and, except for the
// settlements, the elapsed time after the call.
//
// The realized queries first ask for the day-trade information of "1101"
// (trade/stock/stock_info.h): its failure is theirs, before anything else,
// and its date is the trading date they ask for.
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/stock_bank_remain.h"
#include "core/wire/stock_inventory.h"
#include "core/wire/stock_maintenance.h"
#include "core/wire/stock_realized.h"
#include "core/wire/stock_settlement.h"
#include "core/wire/stock_unrealized.h"

namespace zelto::trade::accounting {

base::Result<std::vector<wire::Inventory>> inventories(session::SdkCore& core,
                                                       const wire::Account& account);

base::Result<wire::BankRemain> bank_remain(session::SdkCore& core, const wire::Account& account);

base::Result<std::vector<wire::UnrealizedData>> unrealized_gains_and_loses(
    session::SdkCore& core, const wire::Account& account);

base::Result<std::vector<wire::Realized>> realized_gains_and_loses(session::SdkCore& core,
                                                                  const wire::Account& account);

// The realized lines grouped per stock, side and order type, both dates the
// trading date.
base::Result<std::vector<wire::RealizedSummary>> realized_gains_and_loses_summary(
    session::SdkCore& core, const wire::Account& account);

base::Result<wire::MaintenanceData> maintenance(session::SdkCore& core,
                                                const wire::Account& account);

// `range` "3d" asks for period "5", any other text for "0".
base::Result<wire::SettlementData> query_settlement(session::SdkCore& core,
                                                    const wire::Account& account,
                                                    const std::string& range);

}  // namespace zelto::trade::accounting
