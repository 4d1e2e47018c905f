#include "core/trade/stock/stock_info.h"

#include <chrono>
#include <utility>

#include "core/log/log.h"
#include "core/trade/common/account_gate.h"
#include "core/trade/common/call_runner.h"
#include "core/wire/query_payloads.h"

namespace zelto::trade::stock {

namespace {

// The checks, the request and the elapsed-time line shared by both queries;
// `read` turns the checked reply into the record.
template <class Read>
auto stock_info_query(session::SdkCore& core, const wire::Account& account,
                      const std::string& symbol, std::string_view name,
                      std::string_view elapsed_prefix, Read read)
    -> base::Result<typename decltype(read(std::declval<const nlohmann::json&>()))::value_type> {
  if (auto ready = check_stock_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  ZLOG_DEBUG(kStockInfoTarget, "{}", name);
  const auto start = std::chrono::steady_clock::now();
  auto reply = request(core, protocol::operations::call_stock_info_query, account,
                       stock_common(core), wire::MarginLoanQuota::make(symbol));
  log_elapsed(elapsed_prefix, start);
  if (!reply) return base::unexpected(std::move(reply).error());
  auto record = read(*reply);
  if (!record) return base::unexpected(base::Error(std::move(record).error()));
  return std::move(*record);
}

}  // namespace

base::Result<wire::MarginShortQuota> margin_quota(session::SdkCore& core,
                                                  const wire::Account& account,
                                                  const std::string& symbol) {
  return stock_info_query(core, account, symbol, "[margin_quota]", "[margin loan quota]: ",
                          &wire::read_margin_short_quota);
}

base::Result<wire::DayTradeStockInfo> daytrade_and_stock_info(session::SdkCore& core,
                                                              const wire::Account& account,
                                                              const std::string& symbol) {
  return stock_info_query(core, account, symbol, "[daytrade_and_stock_info]",
                          "[daytrade_and_stock_info]: ", &wire::read_day_trade_stock_info);
}

}  // namespace zelto::trade::stock
