#include "core/trade/stock/batch.h"

#include <chrono>
#include <utility>

#include "core/base/printed.h"
#include "core/log/log.h"
#include "core/trade/common/account_gate.h"
#include "core/trade/common/batch_limit.h"
#include "core/trade/common/call_runner.h"
#include "core/wire/order_printed.h"
#include "core/wire/query_payloads.h"
#include "core/wire/reply.h"
#include "core/wire/stock_modify.h"

namespace zelto::trade::stock {

using session::EventKind;
using wire::Account;
using wire::OrderResult;

namespace {

OrderResults read_orders(nlohmann::json reply) {
  auto records = wire::read_order_results(reply);
  if (!records) return base::unexpected(base::Error(std::move(records).error()));
  return std::move(*records);
}

template <class Batch>
OrderResults send_and_finish(session::SdkCore& core, const protocol::Operation& operation,
                             const Account& account, Batch batch, std::string_view log_prefix,
                             std::chrono::steady_clock::time_point start) {
  return finish_call(send(core, operation, account, stock_common(core), std::move(batch)),
                     log_prefix, start, &read_orders);
}

}  // namespace

OrderResults batch_place_order(session::SdkCore& core, const Account& account,
                               std::vector<wire::Order> orders) {
  const auto start = std::chrono::steady_clock::now();
  if (auto ready = check_stock_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  ZLOG_INFO_LATER(log::targets::kClient, "[batch place order] account={}, order_array={}",
                  base::printed_later(account), base::printed_later(orders));
  ZLOG_INFO(kStockBatchTarget, "[batch order] condition={}", base::printed(orders));
  for (auto& order : orders) {
    if (auto full = wire::truncate_user_def(order)) {
      if (!core.send_event(EventKind::user_def_warning(std::move(*full)))) {
        ZLOG_ERROR(kStockBatchTarget, "send event error");
      }
    }
  }
  if (auto fits = check_batch_length(orders.size()); !fits) return base::unexpected(fits.error());
  for (const auto& order : orders) {
    if (auto checked = wire::check_stock_order(order); !checked) {
      return base::unexpected(std::move(checked).error());
    }
  }
  return send_and_finish(core, protocol::operations::send_batch_place_order, account,
                         wire::StockBatchPlace{std::move(orders)}, "[batch_place_order]: ",
                         start);
}

OrderResults batch_modify_quantity(session::SdkCore& core, const Account& account,
                                   std::vector<wire::ModifyQuantity> changes) {
  const auto start = std::chrono::steady_clock::now();
  ZLOG_INFO_LATER(log::targets::kClient, "[batch modify volume] account={}, order_array={}",
                  base::printed_later(account), base::printed_later(changes));
  if (auto ready = check_stock_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  ZLOG_INFO(kStockBatchTarget, "[batch order] condition={}", base::printed(changes));
  if (auto fits = check_batch_length(changes.size()); !fits) return base::unexpected(fits.error());
  for (const auto& change : changes) {
    if (auto checked = wire::check_modify_quantity(change.market_type, change.new_quantity);
        !checked) {
      return base::unexpected(std::move(checked).error());
    }
  }
  return send_and_finish(core, protocol::operations::send_batch_modify_quantity, account,
                         wire::StockBatchModifyQuantity{std::move(changes)},
                         "[batch_modify_quantity]: ", start);
}

OrderResults batch_modify_price(session::SdkCore& core, const Account& account,
                                std::vector<wire::ModifyPrice> changes) {
  const auto start = std::chrono::steady_clock::now();
  ZLOG_INFO_LATER(log::targets::kClient, "[batch modify price] account={}, order_array={}",
                  base::printed_later(account), base::printed_later(changes));
  if (auto ready = check_stock_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  if (auto fits = check_batch_length(changes.size()); !fits) return base::unexpected(fits.error());
  for (const auto& change : changes) {
    if (auto checked = wire::validate(change); !checked) {
      return base::unexpected(std::move(checked).error());
    }
  }
  return send_and_finish(core, protocol::operations::send_batch_modify_price, account,
                         wire::StockBatchModifyPrice{std::move(changes)},
                         "[batch_modify_price]: ", start);
}

OrderResults batch_cancel_order(session::SdkCore& core, const Account& account,
                                const std::vector<OrderResult>& orders) {
  const auto start = std::chrono::steady_clock::now();
  ZLOG_INFO_LATER(log::targets::kClient, "[batch cancel order] account={}, order_array={}",
                  base::printed_later(account), base::printed_later(orders));
  if (auto ready = check_stock_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  if (auto fits = check_batch_length(orders.size()); !fits) return base::unexpected(fits.error());
  wire::StockBatchCancel cancel;
  cancel.seq_nos.reserve(orders.size());
  for (const auto& order : orders) cancel.seq_nos.push_back(order.seq_no);
  return send_and_finish(core, protocol::operations::send_batch_cancel_order, account,
                         std::move(cancel), "[batch_cancel_order]: ", start);
}

base::Result<std::vector<wire::BatchResult>> batch_order_lists(session::SdkCore& core,
                                                               const Account& account) {
  ZLOG_INFO_LATER(log::targets::kClient, "[batch order list] account={}",
                  base::printed_later(account));
  if (auto ready = check_stock_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  const auto start = std::chrono::steady_clock::now();
  auto reply = request(core, protocol::operations::call_batch_order_lists, account,
                       stock_common(core), wire::BatchOrderListRequest::today());
  log_elapsed("[batch_order_list]: ", start);
  if (!reply) return base::unexpected(std::move(reply).error());
  auto batches = wire::read_batch_results(*reply);
  if (!batches) return base::unexpected(base::Error(std::move(batches).error()));
  return std::move(*batches);
}

OrderResults batch_order_detail(session::SdkCore& core, const Account& account,
                                const wire::BatchResult& batch) {
  ZLOG_INFO_LATER(log::targets::kClient, "[batch order detail] account={}",
                  base::printed_later(account));
  if (auto ready = check_stock_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  const auto start = std::chrono::steady_clock::now();
  auto reply = request(core, protocol::operations::call_batch_order_detail, account,
                       stock_common(core),
                       wire::BatchOrderDetailRequest::make(batch.date, batch.batch_seq_no));
  log_elapsed("[batch_order_result]: ", start);
  if (!reply) return base::unexpected(std::move(reply).error());
  if (!wire::find_pointer(*reply, "/XBFTXORDS/XBFTXORDS")) return std::vector<OrderResult>{};
  return read_orders(std::move(*reply));
}

}  // namespace zelto::trade::stock
