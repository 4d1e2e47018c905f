#include "core/ops/stock/order_result.h"

#include <chrono>
#include <utility>

#include "core/log/log.h"
#include "core/ops/stock/common.h"
#include "core/ops/stock/query_dates.h"
#include "core/rpc/catalogue.h"
#include "core/util/duration_text.h"
#include "core/vocab/printed.h"
#include "core/wire/printed.h"
#include "core/wire/query_payloads.h"

namespace zelto::ops {

using models::auth::Account;
using models::stock::FilledData;
using models::stock::OrderResult;

namespace {

template <class T>
using ListResult = connector::Result<std::vector<T>>;

template <class T>
ListResult<T> lift(util::Expected<std::vector<T>, connector::SdkError> r) {
  if (!r) return connector::unexpected(connector::Error(std::move(r).error()));
  return std::move(*r);
}

ListResult<OrderResult> todays_orders(connector::SdkCore& core, const Account& account,
                                      bool detail) {
  ZLOG_INFO(log::targets::kClient, "[get_order_results] account={}", wire::printed(account));
  if (auto ready = check_stock_session(core, account); !ready) {
    return connector::unexpected(ready.error());
  }
  const auto start = std::chrono::steady_clock::now();
  auto reply = send_request(
      core, account, stock_common(core), wire::OrderResultRequest::today(detail),
      [](auto& c, auto p) { return rpc::call_get_order_results(c, std::move(p)); });
  ZLOG_INFO(log::targets::kClient, "[order_result]: {}",
            util::duration_text(std::chrono::steady_clock::now() - start));
  if (!reply) return connector::unexpected(std::move(reply).error());
  return lift(models::stock::read_order_results(*reply));
}

}  // namespace

ListResult<OrderResult> get_order_results(connector::SdkCore& core, const Account& account) {
  return todays_orders(core, account, false);
}

ListResult<OrderResult> get_order_results_detail(connector::SdkCore& core,
                                                 const Account& account) {
  return todays_orders(core, account, true);
}

ListResult<OrderResult> order_history(connector::SdkCore& core, const Account& account,
                                      const std::string& start_date,
                                      const std::optional<std::string>& end_date) {
  ZLOG_INFO(log::targets::kClient, "[order_history] account={}, date={}, date1={}",
            wire::printed(account), start_date, wire::printed(end_date));
  if (auto ready = check_stock_session(core, account); !ready) {
    return connector::unexpected(ready.error());
  }
  auto dates = parse_query_dates(start_date, end_date);
  if (!dates) return connector::unexpected(std::move(dates).error());
  auto reply = send_request(
      core, account, stock_common(core),
      wire::OrderHistoryRequest::make(std::move(*dates->start), dates->end),
      [](auto& c, auto p) { return rpc::call_order_history(c, std::move(p)); });
  if (!reply) return connector::unexpected(std::move(reply).error());
  return lift(models::stock::read_order_results(*reply));
}

ListResult<FilledData> filled_history(connector::SdkCore& core, const Account& account,
                                      const std::optional<std::string>& start_date,
                                      const std::optional<std::string>& end_date) {
  ZLOG_INFO(log::targets::kClient, "[filled] account={}, date={}, date1={}",
            wire::printed(account), wire::printed(start_date), wire::printed(end_date));
  if (auto ready = check_stock_session(core, account); !ready) {
    return connector::unexpected(ready.error());
  }
  auto dates = parse_query_dates(start_date, end_date);
  if (!dates) return connector::unexpected(std::move(dates).error());
  auto request = wire::DealtHistoryRequest::make(dates->start, dates->end);
  ZLOG_INFO(kStockOrderResultTarget, "[dealt history] date={}", request.date);
  auto reply = send_request(
      core, account, stock_common(core), std::move(request),
      [](auto& c, auto p) { return rpc::call_filled_history(c, std::move(p)); });
  if (!reply) return connector::unexpected(std::move(reply).error());
  return lift(models::stock::read_filled_history(*reply));
}

}  // namespace zelto::ops
