#pragma once
// The futures/options batch calls, all "BatXBFTXOrd" on "ICPXBF": place,
// change the lot or the price of, and cancel up to 100 orders in one signed
// request (each entry's keys numbered from 1, "lino1" .. "lino100"), and the
// two unsigned queries, today's batches and the orders of one batch.
//
// Each checks the account type ("futopt"), then the session; the order of
// the entry log lines, the count and the entry checks differs by call (see
// each below). The order-changing calls send, wait for the checked reply with
// no lock held, write their elapsed time under "client" and read the order
// records at "/XBFTXORDS/XBFTXORDS" in reply order ("查無資料" when there are
// none); the queries give an empty list when the reply holds none. The first
// failure is returned and nothing is sent after a failed check.
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/batch_result.h"
#include "core/wire/futopt_order.h"
#include "core/wire/futopt_order_result.h"
#include "core/wire/futopt_payloads.h"

namespace zelto::trade::futopt {

inline constexpr std::string_view kFutOptBatchTarget =
    "sdk_core::zelto::zelto_sdk::futopt::futopt_batch";

using FutOptOrderResults = base::Result<std::vector<wire::FutOptOrderResult>>;

// Each order in turn is checked (check_futopt_order), its user-defined field
// cut to 10 bytes (the uncut text reported as the "400" event), converted and
// its symbols mapped through the product tables; only then is the count of
// 100 checked, so a faulty entry of an over-long batch reports its own error.
FutOptOrderResults batch_place_order(session::SdkCore& core, const wire::Account& account,
                                     std::vector<wire::FutOptOrder> orders);
// The count is checked before the entries (validate_futopt_modify_lot): one
// negative lot refuses the whole batch and nothing is sent.
FutOptOrderResults batch_modify_lot(session::SdkCore& core, const wire::Account& account,
                                    std::vector<wire::FutOptModifyLot> changes);
// The count is checked before the entries (validate_futopt_modify_price).
FutOptOrderResults batch_modify_price(session::SdkCore& core, const wire::Account& account,
                                      std::vector<wire::FutOptModifyPrice> changes);
// Only each order result's market type and order number are sent.
FutOptOrderResults batch_cancel_order(session::SdkCore& core, const wire::Account& account,
                                      const std::vector<wire::FutOptOrderResult>& orders);

base::Result<std::vector<wire::BatchResult>> batch_order_lists(session::SdkCore& core,
                                                               const wire::Account& account);
FutOptOrderResults batch_order_detail(session::SdkCore& core, const wire::Account& account,
                                      const wire::BatchResult& batch);

}  // namespace zelto::trade::futopt
