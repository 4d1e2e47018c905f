#include "core/trade/stock/order.h"

#include <utility>

#include "core/base/printed.h"
#include "core/json/fast.h"
#include "core/log/log.h"
#include "core/trade/common/account_gate.h"
#include "core/trade/common/call_runner.h"
#include "core/wire/order_change.h"
#include "core/wire/order_printed.h"
#include "core/wire/stock_modify.h"
#include "core/wire/stock_payloads.h"

namespace zelto::trade::stock {

using base::SdkError;
using session::EventKind;
using wire::Account;

namespace {
base::Result<wire::OrderResult> finish(base::Result<session::PendingReply> pending,
                                       std::string_view log_prefix,
                                       std::chrono::steady_clock::time_point start) {
  return finish_call(
      std::move(pending), log_prefix, start,
      [](const json::FastValue& reply) { return wire::read_order_result(reply); },
      [](const nlohmann::json& reply) { return wire::read_order_result(reply); });
}
}  // namespace

base::Result<wire::OrderResult> place_order(session::SdkCore& core, const Account& account,
                                            wire::Order order, bool unblock) {
  const auto start = std::chrono::steady_clock::now();
  ZLOG_INFO_LATER(log::targets::kClient, "[place_order] account={},order={}, is_async={}",
                  base::printed_later(account), base::printed_later(order), unblock);
  if (auto ready = check_stock_session(core, account); !ready)
    return base::unexpected(ready.error());
  if (auto checked = wire::check_stock_order(order); !checked) {
    return base::unexpected(std::move(checked).error());
  }
  wire::StockCommon common = wire::order_common(stock_common(core), unblock);
  if (auto full = wire::truncate_user_def(order)) {
    if (!core.send_event(EventKind::user_def_warning(std::move(*full)))) {
      ZLOG_ERROR(kStockOrderTarget, "send event error");
    }
  }
  return finish(send(core, protocol::operations::send_place_order, account, std::move(common),
                     std::move(order)),
                "[place_order]: ", start);
}

base::Result<wire::OrderResult> cancel_order(session::SdkCore& core, const Account& account,
                                             const wire::OrderResult& order, bool unblock) {
  const auto start = std::chrono::steady_clock::now();
  ZLOG_INFO_LATER(log::targets::kClient, "[cancel_order] order={}, is_async={}",
                  base::printed_later(order), unblock);
  if (auto ready = check_stock_session(core, account); !ready)
    return base::unexpected(ready.error());
  auto cancel = wire::cancel_from_order(order);
  if (!cancel) return base::unexpected(std::move(cancel).error());
  return finish(send(core, protocol::operations::send_cancel_order, account,
                     wire::order_common(stock_common(core), unblock), std::move(*cancel)),
                "[cancel_order]: ", start);
}

base::Result<wire::OrderResult> modify_price(session::SdkCore& core, const Account& account,
                                             const wire::ModifyPrice& change, bool unblock) {
  const auto start = std::chrono::steady_clock::now();
  ZLOG_INFO_LATER(log::targets::kClient, "[modify_price] order={},is_async={}",
                  base::printed_later(change), unblock);
  if (auto ready = check_stock_session(core, account); !ready)
    return base::unexpected(ready.error());
  if (auto checked = wire::validate(change); !checked) {
    return base::unexpected(std::move(checked).error());
  }
  return finish(
      send(core, protocol::operations::send_modify_price, account,
           wire::order_common(stock_common(core), unblock, wire::Oxtp::ModifyPrice), change),
      "[modify_price]: ", start);
}

base::Result<wire::OrderResult> modify_quantity(session::SdkCore& core, const Account& account,
                                                const wire::ModifyQuantity& change, bool unblock) {
  const auto start = std::chrono::steady_clock::now();
  ZLOG_INFO_LATER(log::targets::kClient, "[modify_quantity] order={}, is_async={}",
                  base::printed_later(change), unblock);
  if (auto ready = check_stock_session(core, account); !ready)
    return base::unexpected(ready.error());
  if (auto checked = wire::check_modify_quantity(change.market_type, change.new_quantity);
      !checked) {
    return base::unexpected(std::move(checked).error());
  }
  return finish(
      send(core, protocol::operations::send_modify_quantity, account,
           wire::order_common(stock_common(core), unblock, wire::Oxtp::ModifyQuantity), change),
      "[modify_quantity]: ", start);
}

}  // namespace zelto::trade::stock
