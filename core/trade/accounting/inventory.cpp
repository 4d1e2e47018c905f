#include "core/trade/accounting/inventory.h"

#include <chrono>
#include <utility>

#include "core/base/printed.h"
#include "core/log/log.h"
#include "core/trade/common/account_gate.h"
#include "core/trade/common/call_runner.h"
#include "core/trade/stock/stock_info.h"
#include "core/wire/query_payloads.h"

namespace zelto::trade::accounting {

using wire::Account;

namespace {

// The symbol whose day-trade information gives the trading date.
constexpr const char* kTradingDateSymbol = "1101";

// The checks, the request and the elapsed-time line ("" for none) shared by
// the queries; the checked reply or the first failure.
template <class Record>
base::Result<nlohmann::json> account_query(session::SdkCore& core, const Account& account,
                                           const protocol::Operation& operation, Record record,
                                           std::string_view elapsed_prefix) {
  if (auto ready = check_stock_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  const auto start = std::chrono::steady_clock::now();
  auto reply = request(core, operation, account, stock_common(core), std::move(record));
  if (!elapsed_prefix.empty()) {
    log_elapsed(elapsed_prefix, start);
  }
  return reply;
}

// The realized lines of the trading date, and that date.
struct RealizedLines {
  std::vector<wire::Realized> lines;
  std::string date;
};

base::Result<RealizedLines> realized_lines(session::SdkCore& core, const Account& account) {
  auto info = stock::daytrade_and_stock_info(core, account, kTradingDateSymbol);
  if (!info) return base::unexpected(std::move(info).error());
  ZLOG_INFO_LATER(log::targets::kClient, "[realized gains and loses] account={}",
                  base::printed_later(account));
  auto reply = account_query(core, account, protocol::operations::call_realized_gains_and_loses,
                             wire::new_realized_profit_request(info->date, info->date),
                             "[inventory_stock_detail_result]: ");
  if (!reply) return base::unexpected(std::move(reply).error());
  auto lines = lift(wire::read_realized(*reply));
  if (!lines) return base::unexpected(std::move(lines).error());
  return RealizedLines{std::move(*lines), std::move(info->date)};
}

}  // namespace

base::Result<std::vector<wire::Inventory>> inventories(session::SdkCore& core,
                                                       const Account& account) {
  ZLOG_INFO_LATER(log::targets::kClient, "[get inventories] account={}",
                  base::printed_later(account));
  auto reply = account_query(core, account, protocol::operations::call_inventories,
                             wire::InventoryQuery{}, "[inventory_result]: ");
  if (!reply) return base::unexpected(std::move(reply).error());
  return lift(wire::read_inventories(*reply));
}

base::Result<wire::BankRemain> bank_remain(session::SdkCore& core, const Account& account) {
  ZLOG_INFO_LATER(log::targets::kClient, "[bank remain] account={}", base::printed_later(account));
  auto reply = account_query(core, account, protocol::operations::call_bank_remain,
                             wire::BankRemainQuery{}, "[bank remain]: ");
  if (!reply) return base::unexpected(std::move(reply).error());
  return lift(wire::read_bank_remain(*reply));
}

base::Result<std::vector<wire::UnrealizedData>> unrealized_gains_and_loses(
    session::SdkCore& core, const Account& account) {
  ZLOG_INFO_LATER(log::targets::kClient, "[unrealized gains and loses] account={}",
                  base::printed_later(account));
  auto reply = account_query(core, account, protocol::operations::call_unrealized_gains_and_loses,
                             wire::UnrealizedProfit{}, "[inventory_stock_detail_result]: ");
  if (!reply) return base::unexpected(std::move(reply).error());
  return lift(wire::read_unrealized(*reply));
}

base::Result<std::vector<wire::Realized>> realized_gains_and_loses(session::SdkCore& core,
                                                                  const Account& account) {
  auto realized = realized_lines(core, account);
  if (!realized) return base::unexpected(std::move(realized).error());
  return std::move(realized->lines);
}

base::Result<std::vector<wire::RealizedSummary>> realized_gains_and_loses_summary(
    session::SdkCore& core, const Account& account) {
  auto realized = realized_lines(core, account);
  if (!realized) return base::unexpected(std::move(realized).error());
  return wire::summarize_realized(realized->lines, realized->date, realized->date);
}

base::Result<wire::MaintenanceData> maintenance(session::SdkCore& core, const Account& account) {
  ZLOG_INFO_LATER(log::targets::kClient, "[maintenance] account={}", base::printed_later(account));
  auto reply = account_query(core, account, protocol::operations::call_maintenance,
                             wire::MaintenanceNew::make(account.account), "[maintenance]: ");
  if (!reply) return base::unexpected(std::move(reply).error());
  return lift(wire::read_maintenance(*reply, account.account, account.branch_no));
}

base::Result<wire::SettlementData> query_settlement(session::SdkCore& core,
                                                    const Account& account,
                                                    const std::string& range) {
  ZLOG_INFO_LATER(log::targets::kClient, "[query_settlement] account={}, range={}",
                  base::printed_later(account), base::printed_later(range));
  auto reply = account_query(core, account, protocol::operations::call_query_settlement,
                             wire::QuerySettlementsRequest::make(wire::settlement_period(range)),
                             "");
  if (!reply) return base::unexpected(std::move(reply).error());
  return lift(wire::read_settlement(*reply));
}

}  // namespace zelto::trade::accounting
