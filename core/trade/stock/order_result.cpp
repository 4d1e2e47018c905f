#include "core/trade/stock/order_result.h"

#include <chrono>
#include <utility>

#include "core/base/printed.h"
#include "core/log/log.h"
#include "core/trade/common/account_gate.h"
#include "core/trade/common/call_runner.h"
#include "core/trade/common/query_dates.h"
#include "core/wire/order_printed.h"
#include "core/wire/query_payloads.h"

namespace zelto::trade::stock {

using wire::Account;
using wire::FilledData;
using wire::OrderResult;

namespace {

template <class T>
using ListResult = base::Result<std::vector<T>>;

ListResult<OrderResult> todays_orders(session::SdkCore& core, const Account& account, bool detail) {
  ZLOG_INFO_LATER(log::targets::kClient, "[get_order_results] account={}",
                  base::printed_later(account));
  if (auto ready = check_stock_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  const auto start = std::chrono::steady_clock::now();
  auto reply = request_raw(core, protocol::operations::call_get_order_results, account,
                           stock_common(core), wire::OrderResultRequest::today(detail));
  log_elapsed("[order_result]: ", start);
  return read_reply(
      std::move(reply), [](const json::FastValue& v) { return wire::read_order_results(v); },
      [](const nlohmann::json& v) { return wire::read_order_results(v); });
}

}  // namespace

ListResult<OrderResult> get_order_results(session::SdkCore& core, const Account& account) {
  return todays_orders(core, account, false);
}

ListResult<OrderResult> get_order_results_detail(session::SdkCore& core, const Account& account) {
  return todays_orders(core, account, true);
}

ListResult<OrderResult> order_history(session::SdkCore& core, const Account& account,
                                      const std::string& start_date,
                                      const std::optional<std::string>& end_date) {
  ZLOG_INFO_LATER(log::targets::kClient, "[order_history] account={}, date={}, date1={}",
                  base::printed_later(account), start_date, base::printed_later(end_date));
  if (auto ready = check_stock_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  auto dates = parse_query_dates(start_date, end_date);
  if (!dates) return base::unexpected(std::move(dates).error());
  auto reply = request(core, protocol::operations::call_order_history, account, stock_common(core),
                       wire::OrderHistoryRequest::make(std::move(*dates->start), dates->end));
  if (!reply) return base::unexpected(std::move(reply).error());
  return lift(wire::read_order_results(*reply));
}

ListResult<FilledData> filled_history(session::SdkCore& core, const Account& account,
                                      const std::optional<std::string>& start_date,
                                      const std::optional<std::string>& end_date) {
  ZLOG_INFO_LATER(log::targets::kClient, "[filled] account={}, date={}, date1={}",
                  base::printed_later(account), base::printed_later(start_date),
                  base::printed_later(end_date));
  if (auto ready = check_stock_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  auto dates = parse_query_dates(start_date, end_date);
  if (!dates) return base::unexpected(std::move(dates).error());
  auto dealt = wire::DealtHistoryRequest::make(dates->start, dates->end);
  ZLOG_INFO(kStockOrderResultTarget, "[dealt history] date={}", dealt.date);
  auto reply = request(core, protocol::operations::call_filled_history, account, stock_common(core),
                       std::move(dealt));
  if (!reply) return base::unexpected(std::move(reply).error());
  return lift(wire::read_filled_history(*reply));
}

}  // namespace zelto::trade::stock
