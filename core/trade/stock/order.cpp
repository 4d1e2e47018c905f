#include "core/trade/stock/order.h"

#include <utility>

#include "core/log/log.h"
#include "core/wire/order_change.h"
#include "core/wire/stock_modify.h"
#include "core/trade/common/account_gate.h"
#include "core/session/remote_call.h"
#include "core/wire/order_printed.h"
#include "core/base/printed.h"
#include "core/wire/stock_payloads.h"

namespace zelto::trade::stock {

using session::EventKind;
using base::SdkError;
using wire::Account;

base::Result<session::PendingReply> place_order(session::SdkCore& core, const Account& account,
                                                 wire::Order order, bool unblock) {
  ZLOG_INFO(log::targets::kClient, "[place_order] account={},order={}, is_async={}",
            base::printed(account), base::printed(order), unblock);
  if (auto ready = check_stock_session(core, account); !ready) return base::unexpected(ready.error());
  if (auto checked = wire::check_stock_order(order); !checked) {
    return base::unexpected(std::move(checked).error());
  }
  wire::StockCommon common = wire::order_common(stock_common(core), unblock);
  if (auto full = wire::truncate_user_def(order)) {
    if (!core.send_event(EventKind::user_def_warning(std::move(*full)))) {
      ZLOG_ERROR(kStockOrderTarget, "send event error");
    }
  }
  return send_request(core, account, std::move(common), std::move(order),
                      [](auto& c, auto p) { return session::send_method_call(c, protocol::operations::send_place_order, std::move(p)); });
}

base::Result<session::PendingReply> cancel_order(session::SdkCore& core, const Account& account,
                                                  const wire::OrderResult& order,
                                                  bool unblock) {
  ZLOG_INFO(log::targets::kClient, "[cancel_order] order={}, is_async={}", base::printed(order),
            unblock);
  if (auto ready = check_stock_session(core, account); !ready) return base::unexpected(ready.error());
  auto cancel = wire::cancel_from_order(order);
  if (!cancel) return base::unexpected(std::move(cancel).error());
  return send_request(core, account, wire::order_common(stock_common(core), unblock),
                      std::move(*cancel),
                      [](auto& c, auto p) { return session::send_method_call(c, protocol::operations::send_cancel_order, std::move(p)); });
}

base::Result<session::PendingReply> modify_price(session::SdkCore& core, const Account& account,
                                                  const wire::ModifyPrice& change,
                                                  bool unblock) {
  ZLOG_INFO(log::targets::kClient, "[modify_price] order={},is_async={}", base::printed(change),
            unblock);
  if (auto ready = check_stock_session(core, account); !ready) return base::unexpected(ready.error());
  if (auto checked = wire::validate(change); !checked) {
    return base::unexpected(std::move(checked).error());
  }
  return send_request(core, account,
                      wire::order_common(stock_common(core), unblock, wire::Oxtp::ModifyPrice),
                      change,
                      [](auto& c, auto p) { return session::send_method_call(c, protocol::operations::send_modify_price, std::move(p)); });
}

base::Result<session::PendingReply> modify_quantity(session::SdkCore& core,
                                                     const Account& account,
                                                     const wire::ModifyQuantity& change,
                                                     bool unblock) {
  ZLOG_INFO(log::targets::kClient, "[modify_quantity] order={}, is_async={}",
            base::printed(change), unblock);
  if (auto ready = check_stock_session(core, account); !ready) return base::unexpected(ready.error());
  if (auto checked = wire::check_modify_quantity(change.market_type, change.new_quantity);
      !checked) {
    return base::unexpected(std::move(checked).error());
  }
  return send_request(core, account,
                      wire::order_common(stock_common(core), unblock, wire::Oxtp::ModifyQuantity),
                      change,
                      [](auto& c, auto p) { return session::send_method_call(c, protocol::operations::send_modify_quantity, std::move(p)); });
}

}  // namespace zelto::trade::stock
