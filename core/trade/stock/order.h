#pragma once
// The single stock order calls: place an order, cancel it, change its price,
// change its quantity. Each checks the account type ("stock"), then the
// session, then its own input, writes the request ("SetXBFTXOrd" on
// "ICPXBF", signed) with the account, the stock common part (clerk of the
// login; "_oxtp" 15 / 20 for the price / quantity changes; "_asyn" 2 when
// `unblock`) and "_json" 1, sends it, waits for the reply with no lock held,
// writes the elapsed time ("[place_order]: 12.3ms" ...) under "client" and
// reads the order record at "/XBFTXORD". The first failure is returned; a
// failed check sends nothing.
#include <string_view>

#include "core/base/errors.h"
#include "core/session/remote_call.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/order.h"
#include "core/wire/stock_order_result.h"
#include "core/wire/stock_payloads.h"

namespace zelto::trade::stock {

inline constexpr std::string_view kStockOrderTarget = "sdk_core::zelto::zelto_sdk::stock::order";

// The order is checked (check_stock_order); a user-defined field over 10
// bytes is cut and the uncut text reported as the "400" event.
base::Result<wire::OrderResult> place_order(session::SdkCore& core, const wire::Account& account,
                                            wire::Order order, bool unblock);

// CanNotModifyError when the order result has no symbol.
base::Result<wire::OrderResult> cancel_order(session::SdkCore& core, const wire::Account& account,
                                             const wire::OrderResult& order, bool unblock);

base::Result<wire::OrderResult> modify_price(session::SdkCore& core, const wire::Account& account,
                                             const wire::ModifyPrice& change, bool unblock);

base::Result<wire::OrderResult> modify_quantity(session::SdkCore& core,
                                                const wire::Account& account,
                                                const wire::ModifyQuantity& change, bool unblock);

}  // namespace zelto::trade::stock
