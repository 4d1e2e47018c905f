/*
 * Places, changes, cancels and lists futures/options orders in batches. The four operations that
 * alter orders check the session, check or convert their entries, build one payload and pass it to
 * send_and_finish, which sends it and has read_orders decode the reply. The two queries call
 * request themselves, log the elapsed time and then read the reply. Errors found locally end an
 * operation before its batch is sent, so a batch goes out whole or not at all. Nothing is
 * remembered here between calls.
 */
#include "core/trade/futopt/batch.h"

#include <chrono>
#include <utility>

#include "core/base/printed.h"
#include "core/log/log.h"
#include "core/trade/common/batch_limit.h"
#include "core/trade/common/call_runner.h"
#include "core/trade/futopt/account_check.h"
#include "core/trade/futopt/order.h"
#include "core/wire/order_change.h"
#include "core/wire/order_printed.h"
#include "core/wire/query_payloads.h"
#include "core/wire/reply.h"

namespace zelto::trade::futopt {

using session::EventKind;
using wire::Account;
using wire::FutOptOrderResult;

namespace {

using Clock = std::chrono::steady_clock;

// Serves both as the callback given to finish_call and as the last step of batch_order_detail. A
// reading failure is wrapped in base::Error so that it fits the shared result type.
FutOptOrderResults read_orders(nlohmann::json reply) {
  auto records = wire::read_futopt_order_results(reply);
  if (!records) return base::unexpected(base::Error(std::move(records).error()));
  return std::move(*records);
}

template <class Batch>
FutOptOrderResults send_and_finish(session::SdkCore& core, const protocol::Operation& operation,
                                   const Account& account, Batch batch,
                                   std::string_view log_prefix, Clock::time_point start) {
  // The start time was taken by the caller on entry, so the span measured from it includes the
  // local checks and conversions as well as the exchange with the server.
  return finish_call(send(core, operation, account, core.futopt_common(), std::move(batch)),
                     log_prefix, start, &read_orders);
}

}  // namespace

FutOptOrderResults batch_place_order(session::SdkCore& core, const Account& account,
                                     std::vector<wire::FutOptOrder> orders) {
  const auto start = Clock::now();
  if (auto ready = check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  // Both log statements stand before the loop because the loop shortens and moves out the orders.
  // They also follow the session check, unlike in the other batch operations, so a call refused
  // there does not reach them.
  ZLOG_INFO_LATER(log::targets::kClient, "[batch futopt_place order] account={}, order_array={}",
                  base::printed_later(account), base::printed_later(orders));
  ZLOG_INFO(kFutOptBatchTarget, "[batch order] condition={}", base::printed(orders));
  wire::FutOptBatchPlace batch;
  batch.orders.reserve(orders.size());
  // Each order is edited in place and then moved away, which leaves the caller's data alone
  // because the vector was taken by value. The first failure ends the call, and orders that had
  // already passed are dropped with it.
  for (auto& order : orders) {
    if (auto checked = wire::check_futopt_order(order); !checked) {
      return base::unexpected(std::move(checked).error());
    }
    // A value here means a warning is due: its content moves into the event and the order carries
    // on. Failing to deliver the event is logged and does not stop the batch. Warnings sent for
    // earlier orders are not taken back when a later order fails.
    if (auto full = wire::truncate_futopt_user_def(order)) {
      if (!core.send_event(EventKind::user_def_warning(std::move(*full)))) {
        ZLOG_ERROR(kFutOptBatchTarget, "send event error");
      }
    }
    // The order is moved from here, so the steps after this have to work on wire_order. That is
    // why the check and the truncation come first.
    auto wire_order = wire::to_wire_order(std::move(order));
    if (!wire_order) return base::unexpected(std::move(wire_order).error());
    if (auto mapped = map_order_symbols(core, *wire_order); !mapped) {
      return base::unexpected(std::move(mapped).error());
    }
    batch.orders.push_back(std::move(*wire_order));
  }
  // Counted only once every order has passed its checks and its conversion.
  if (auto fits = check_batch_length(batch.orders.size()); !fits) {
    // A batch that is too long and also holds an invalid order reports the order's error, since
    // that return comes earlier. User-def warnings may already have been sent by this point.
    return base::unexpected(fits.error());
  }
  return send_and_finish(core, protocol::operations::send_futopt_batch_place_order, account,
                         std::move(batch), "[batch_place_futopt_order]: ", start);
}

FutOptOrderResults batch_modify_lot(session::SdkCore& core, const Account& account,
                                    std::vector<wire::FutOptModifyLot> changes) {
  const auto start = Clock::now();
  // Issued ahead of the session check, so a call that is then refused has still been logged.
  ZLOG_INFO_LATER(log::targets::kClient, "[batch modify volume] account={}, order_array={}",
                  base::printed_later(account), base::printed_later(changes));
  if (auto ready = check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  ZLOG_INFO(kFutOptBatchTarget, "[batch order] condition={}", base::printed(changes));
  if (auto fits = check_batch_length(changes.size()); !fits) return base::unexpected(fits.error());
  // The entries are all checked before the vector is moved into the payload; one bad entry rejects
  // the whole batch, and the error returned is that of the first one found.
  for (const auto& change : changes) {
    if (auto checked = wire::validate_futopt_modify_lot(change); !checked) {
      return base::unexpected(std::move(checked).error());
    }
  }
  return send_and_finish(core, protocol::operations::send_futopt_batch_modify_lot, account,
                         wire::FutOptBatchModifyLot{std::move(changes)},
                         "[batch_modify_futopt_lot]: ", start);
}

FutOptOrderResults batch_modify_price(session::SdkCore& core, const Account& account,
                                      std::vector<wire::FutOptModifyPrice> changes) {
  const auto start = Clock::now();
  ZLOG_INFO_LATER(log::targets::kClient, "[batch modify price] account={}, order_array={}",
                  base::printed_later(account), base::printed_later(changes));
  if (auto ready = check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  // Counted before any entry is looked at.
  if (auto fits = check_batch_length(changes.size()); !fits) return base::unexpected(fits.error());
  for (const auto& change : changes) {
    if (auto checked = wire::validate_futopt_modify_price(change); !checked) {
      return base::unexpected(std::move(checked).error());
    }
  }
  return send_and_finish(core, protocol::operations::send_futopt_batch_modify_price, account,
                         wire::FutOptBatchModifyPrice{std::move(changes)},
                         "[batch_modify_futopt_price]: ", start);
}

FutOptOrderResults batch_cancel_order(session::SdkCore& core, const Account& account,
                                      const std::vector<FutOptOrderResult>& orders) {
  const auto start = Clock::now();
  ZLOG_INFO_LATER(log::targets::kClient, "[batch cancel order] account={}, order_array={}",
                  base::printed_later(account), base::printed_later(orders));
  if (auto ready = check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  if (auto fits = check_batch_length(orders.size()); !fits) return base::unexpected(fits.error());
  wire::FutOptBatchCancel cancel;
  cancel.items.reserve(orders.size());
  // Market type and order number are all that is taken from each earlier result. The entries are
  // not validated one by one here, in contrast to the two modify operations.
  for (const auto& order : orders) cancel.items.push_back({order.market_type, order.order_no});
  return send_and_finish(core, protocol::operations::send_futopt_batch_cancel_order, account,
                         std::move(cancel), "[batch_cancel_order]: ", start);
}

base::Result<std::vector<wire::BatchResult>> batch_order_lists(session::SdkCore& core,
                                                               const Account& account) {
  ZLOG_INFO_LATER(log::targets::kClient, "[batch order list] account={}",
                  base::printed_later(account));
  if (auto ready = check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  // Taken after the session check, so the logged time covers the request and not the local steps
  // before it, unlike in the operations that alter orders.
  const auto start = Clock::now();
  auto reply = request(core, protocol::operations::call_futopt_batch_order_lists, account,
                       core.futopt_common(), wire::BatchOrderListRequest::today());
  // Logged before the reply is tested, so a failed request leaves its elapsed time as well.
  log_elapsed("[batch_order_list]: ", start);
  if (!reply) return base::unexpected(std::move(reply).error());
  auto batches = wire::read_batch_results(*reply);
  if (!batches) return base::unexpected(base::Error(std::move(batches).error()));
  return std::move(*batches);
}

FutOptOrderResults batch_order_detail(session::SdkCore& core, const Account& account,
                                      const wire::BatchResult& batch) {
  ZLOG_INFO_LATER(log::targets::kClient, "[batch order detail] account={}",
                  base::printed_later(account));
  if (auto ready = check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  const auto start = Clock::now();
  // Of the batch passed in, its date and sequence number go into the request; its other fields
  // have no influence on the result.
  auto reply = request(core, protocol::operations::call_futopt_batch_order_detail, account,
                       core.futopt_common(),
                       wire::BatchOrderDetailRequest::make(batch.date, batch.batch_seq_no));
  log_elapsed("[batch_order_result]: ", start);
  if (!reply) return base::unexpected(std::move(reply).error());
  // A reply without this path counts as a batch with no orders and gives a successful, empty list
  // instead of a reading error. The test has to come before the return below, which moves the
  // reply into read_orders.
  if (!wire::find_pointer(*reply, "/XBFTXORDS/XBFTXORDS")) {
    return std::vector<FutOptOrderResult>{};
  }
  return read_orders(std::move(*reply));
}

}  // namespace zelto::trade::futopt
