#include "core/ops/stock/order.h"

#include <utility>

#include "core/log/log.h"
#include "core/models/order_change.h"
#include "core/models/stock/modify.h"
#include "core/ops/stock/common.h"
#include "core/rpc/catalogue.h"
#include "core/vocab/printed.h"
#include "core/wire/printed.h"
#include "core/wire/stock_payloads.h"

namespace zelto::ops {

using connector::EventKind;
using connector::SdkError;
using models::auth::Account;

connector::Result<rpc::PendingReply> place_order(connector::SdkCore& core, const Account& account,
                                                 vocab::Order order, bool unblock) {
  ZLOG_INFO(log::targets::kClient, "[place_order] account={},order={}, is_async={}",
            wire::printed(account), wire::printed(order), unblock);
  if (auto ready = check_stock_session(core, account); !ready) return connector::unexpected(ready.error());
  if (auto checked = vocab::check_stock_order(order); !checked) {
    return connector::unexpected(std::move(checked).error());
  }
  wire::StockCommon common = wire::order_common(stock_common(core), unblock);
  if (auto full = vocab::truncate_user_def(order)) {
    if (!core.send_event(EventKind::user_def_warning(std::move(*full)))) {
      ZLOG_ERROR(kStockOrderTarget, "send event error");
    }
  }
  return send_request(core, account, std::move(common), std::move(order),
                      [](auto& c, auto p) { return rpc::send_place_order(c, std::move(p)); });
}

connector::Result<rpc::PendingReply> cancel_order(connector::SdkCore& core, const Account& account,
                                                  const models::stock::OrderResult& order,
                                                  bool unblock) {
  ZLOG_INFO(log::targets::kClient, "[cancel_order] order={}, is_async={}", wire::printed(order),
            unblock);
  if (auto ready = check_stock_session(core, account); !ready) return connector::unexpected(ready.error());
  auto cancel = models::stock::cancel_from_order(order);
  if (!cancel) return connector::unexpected(std::move(cancel).error());
  return send_request(core, account, wire::order_common(stock_common(core), unblock),
                      std::move(*cancel),
                      [](auto& c, auto p) { return rpc::send_cancel_order(c, std::move(p)); });
}

connector::Result<rpc::PendingReply> modify_price(connector::SdkCore& core, const Account& account,
                                                  const wire::ModifyPrice& change,
                                                  bool unblock) {
  ZLOG_INFO(log::targets::kClient, "[modify_price] order={},is_async={}", wire::printed(change),
            unblock);
  if (auto ready = check_stock_session(core, account); !ready) return connector::unexpected(ready.error());
  if (auto checked = models::stock::validate(change); !checked) {
    return connector::unexpected(std::move(checked).error());
  }
  return send_request(core, account,
                      wire::order_common(stock_common(core), unblock, vocab::Oxtp::ModifyPrice),
                      change,
                      [](auto& c, auto p) { return rpc::send_modify_price(c, std::move(p)); });
}

connector::Result<rpc::PendingReply> modify_quantity(connector::SdkCore& core,
                                                     const Account& account,
                                                     const wire::ModifyQuantity& change,
                                                     bool unblock) {
  ZLOG_INFO(log::targets::kClient, "[modify_quantity] order={}, is_async={}",
            wire::printed(change), unblock);
  if (auto ready = check_stock_session(core, account); !ready) return connector::unexpected(ready.error());
  if (auto checked = models::stock::check_modify_quantity(change.market_type, change.new_quantity);
      !checked) {
    return connector::unexpected(std::move(checked).error());
  }
  return send_request(core, account,
                      wire::order_common(stock_common(core), unblock, vocab::Oxtp::ModifyQuantity),
                      change,
                      [](auto& c, auto p) { return rpc::send_modify_quantity(c, std::move(p)); });
}

}  // namespace zelto::ops
