#include "core/trade/futopt/order_result.h"

#include <chrono>
#include <utility>

#include "core/base/printed.h"
#include "core/log/log.h"
#include "core/trade/common/call_runner.h"
#include "core/trade/common/query_dates.h"
#include "core/trade/futopt/account_check.h"
#include "core/wire/query_payloads.h"

namespace zelto::trade::futopt {

using wire::Account;
using wire::FutOptFilledData;
using wire::FutOptMarketType;
using wire::FutOptOrderResult;

namespace {

template <class T>
using ListResult = base::Result<std::vector<T>>;

ListResult<FutOptOrderResult> todays_orders(session::SdkCore& core, const Account& account,
                                            std::optional<FutOptMarketType> market_type,
                                            bool detail) {
  ZLOG_INFO_LATER(log::targets::kClient, "[{}] account={}",
                  detail ? "get_order_results_detail" : "get_order_results",
                  base::printed_later(account));
  if (auto ready = check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  const auto start = std::chrono::steady_clock::now();
  auto reply = request(core, protocol::operations::call_futopt_get_order_results, account,
                       core.futopt_common(),
                       wire::FutOptOrderResultRequest::results(market_type, detail));
  log_elapsed("[order_result]: ", start);
  if (!reply) return base::unexpected(std::move(reply).error());
  return lift(wire::read_futopt_order_results(*reply));
}

}  // namespace

ListResult<FutOptOrderResult> get_order_results(session::SdkCore& core, const Account& account,
                                                std::optional<FutOptMarketType> market_type) {
  return todays_orders(core, account, market_type, false);
}

ListResult<FutOptOrderResult> get_order_results_detail(
    session::SdkCore& core, const Account& account, std::optional<FutOptMarketType> market_type) {
  return todays_orders(core, account, market_type, true);
}

ListResult<FutOptOrderResult> order_history(session::SdkCore& core, const Account& account,
                                            const std::string& start_date,
                                            const std::string& end_date,
                                            std::optional<FutOptMarketType> market_type) {
  ZLOG_INFO_LATER(log::targets::kClient, "[get_order_results] account={}",
                  base::printed_later(account));
  if (auto ready = check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  auto dates = parse_query_dates(start_date, end_date);
  if (!dates) return base::unexpected(std::move(dates).error());
  const auto start = std::chrono::steady_clock::now();
  auto reply = request(
      core, protocol::operations::call_futopt_get_order_results, account, core.futopt_common(),
      wire::FutOptOrderResultRequest::history(std::move(*dates->start), dates->end, market_type));
  log_elapsed("[order_history]: ", start);
  if (!reply) return base::unexpected(std::move(reply).error());
  return lift(wire::read_futopt_order_results(*reply));
}

ListResult<FutOptFilledData> filled_history(session::SdkCore& core, const Account& account,
                                            FutOptMarketType market_type,
                                            const std::string& start_date,
                                            const std::optional<std::string>& end_date) {
  if (auto ready = check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  auto dates = parse_query_dates(start_date, end_date);
  if (!dates) return base::unexpected(std::move(dates).error());
  ZLOG_DEBUG(kFutOptResultTarget, "[get_filled]");
  const auto start = std::chrono::steady_clock::now();
  auto reply = request(core, protocol::operations::call_get_filled, account, core.futopt_common(),
                       wire::FutOptDealtHistoryRequest{market_type, std::move(*dates->start),
                                                       dates->end});
  log_elapsed("[get filled]: ", start);
  if (!reply) return base::unexpected(std::move(reply).error());
  return lift(wire::read_futopt_filled_history(*reply));
}

}  // namespace zelto::trade::futopt
