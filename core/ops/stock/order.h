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
// and then waits with rpc::await_reply.
#include <string_view>

#include "core/connector/errors.h"
#include "core/connector/sdk_core.h"
#include "core/models/auth/account.h"
#include "core/wire/stock_payloads.h"
#include "core/models/stock/order_result.h"
#include "core/rpc/remote_call.h"
#include "core/vocab/order.h"

namespace zelto::ops {

inline constexpr std::string_view kStockOrderTarget = "sdk_core::zelto::zelto_sdk::stock::order";

// The order is checked (check_stock_order); a user-defined field over 10
// bytes is cut and the uncut text reported as the "400" event.
connector::Result<rpc::PendingReply> place_order(connector::SdkCore& core,
                                                 const models::auth::Account& account,
                                                 vocab::Order order, bool unblock);

// CanNotModifyError when the order result has no symbol.
connector::Result<rpc::PendingReply> cancel_order(connector::SdkCore& core,
                                                  const models::auth::Account& account,
                                                  const models::stock::OrderResult& order,
                                                  bool unblock);

connector::Result<rpc::PendingReply> modify_price(connector::SdkCore& core,
                                                  const models::auth::Account& account,
                                                  const wire::ModifyPrice& change,
                                                  bool unblock);

connector::Result<rpc::PendingReply> modify_quantity(connector::SdkCore& core,
                                                     const models::auth::Account& account,
                                                     const wire::ModifyQuantity& change,
                                                     bool unblock);

}  // namespace zelto::ops
