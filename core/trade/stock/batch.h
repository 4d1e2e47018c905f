#pragma once
// The stock batch calls, all "BatXBFTXOrd" on "ICPXBF": place, change the
// quantity or the price of, and cancel up to 100 orders in one signed request
// (each entry's keys numbered from 1), and the two unsigned queries, today's
// batches and the orders of one batch. Each checks the account type, then the
// session, then its entries, writes its log lines, sends, and waits for the
// checked reply with no lock held. The order-changing calls read the order
// records at "/XBFTXORDS/XBFTXORDS" in reply order ("查無資料" when there are
// none) and write their elapsed time under "client"; the queries give an
// empty list when the reply holds none.
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/batch_result.h"
#include "core/wire/order.h"
#include "core/wire/stock_order_result.h"
#include "core/wire/stock_payloads.h"

namespace zelto::trade::stock {

inline constexpr std::string_view kStockBatchTarget = "sdk_core::zelto::zelto_sdk::stock::batch";

using OrderResults = base::Result<std::vector<wire::OrderResult>>;

// Each user-defined field over 10 bytes is cut (the uncut text reported as
// the "400" event) before the limit and the order checks.
OrderResults batch_place_order(session::SdkCore& core, const wire::Account& account,
                               std::vector<wire::Order> orders);
OrderResults batch_modify_quantity(session::SdkCore& core, const wire::Account& account,
                                   std::vector<wire::ModifyQuantity> changes);
OrderResults batch_modify_price(session::SdkCore& core, const wire::Account& account,
                                std::vector<wire::ModifyPrice> changes);
// Only the order results' sequence numbers are sent.
OrderResults batch_cancel_order(session::SdkCore& core, const wire::Account& account,
                                const std::vector<wire::OrderResult>& orders);

base::Result<std::vector<wire::BatchResult>> batch_order_lists(session::SdkCore& core,
                                                               const wire::Account& account);
OrderResults batch_order_detail(session::SdkCore& core, const wire::Account& account,
                                const wire::BatchResult& batch);

}  // namespace zelto::trade::stock
