#pragma once
// The single stock order calls: place an order, cancel it, change its price,
// change its quantity. Each checks the account type ("stock"), then the
// session, then its own input, writes the request ("SetXBFTXOrd" on
// "ICPXBF", signed) with the account, the stock common part (clerk of the
// login; "_oxtp" 15 / 20 for the price / quantity changes; "_asyn" 2 when
// `unblock`) and "_json" 1, sends it without waiting and hands back the
// pending reply. The first failure is returned and nothing is sent.
//
// They run with the SDK core's mutex held by the caller, and take the
// connector's lock only around the send. The caller releases the core mutex
// and then waits with session::await_reply.
#include <string_view>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/stock_payloads.h"
#include "core/wire/stock_order_result.h"
#include "core/session/remote_call.h"
#include "core/wire/order.h"

namespace zelto::trade::stock {

inline constexpr std::string_view kStockOrderTarget = "sdk_core::zelto::zelto_sdk::stock::order";

// The order is checked (check_stock_order); a user-defined field over 10
// bytes is cut and the uncut text reported as the "400" event.
base::Result<session::PendingReply> place_order(session::SdkCore& core,
                                                 const wire::Account& account,
                                                 wire::Order order, bool unblock);

// CanNotModifyError when the order result has no symbol.
base::Result<session::PendingReply> cancel_order(session::SdkCore& core,
                                                  const wire::Account& account,
                                                  const wire::OrderResult& order,
                                                  bool unblock);

base::Result<session::PendingReply> modify_price(session::SdkCore& core,
                                                  const wire::Account& account,
                                                  const wire::ModifyPrice& change,
                                                  bool unblock);

base::Result<session::PendingReply> modify_quantity(session::SdkCore& core,
                                                     const wire::Account& account,
                                                     const wire::ModifyQuantity& change,
                                                     bool unblock);

}  // namespace zelto::trade::stock
