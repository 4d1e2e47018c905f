#include "core/trade/futopt_accounting/futopt_inventory.h"

#include <chrono>
#include <utility>

#include "core/log/log.h"
#include "core/trade/common/call_runner.h"
#include "core/trade/futopt/account_check.h"
#include "core/wire/query_payloads.h"

namespace zelto::trade::futopt_accounting {

using base::SdkError;
using wire::Account;

namespace {

// The steps every query shares; `read` turns the checked reply into the list.
template <class Record, class Read>
auto run_query(session::SdkCore& core, const Account& account,
               const protocol::Operation& operation, Record record, std::string_view debug_line,
               std::string_view client_prefix, Read read)
    -> decltype(lift(read(std::declval<const json::Value&>()))) {
  if (auto ready = futopt::check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  ZLOG_DEBUG(kFutoptInventoryTarget, "{}", debug_line);
  const auto start = std::chrono::steady_clock::now();
  auto reply = request(core, operation, account, core.futopt_common(), std::move(record));
  log_elapsed(client_prefix, start);
  if (!reply) return base::unexpected(std::move(reply).error());
  return lift(read(*reply));
}

}  // namespace

base::Result<std::vector<wire::Equity>> get_equity(session::SdkCore& core,
                                                   const Account& account) {
  return run_query(core, account, protocol::operations::call_get_equity, wire::EquityRequest{},
                   "[get_equity]", "[get equity]: ", &wire::read_equities);
}

base::Result<std::vector<wire::CloseRecord>> get_inventory(
    session::SdkCore& core, const Account& account, const std::string& start_date,
    const std::optional<std::string>& end_date) {
  return run_query(core, account, protocol::operations::call_get_inventory,
                   wire::InventoryRequest::make(start_date, end_date), "[get_inventory]",
                   "[get inventory]: ", &wire::read_close_records);
}

base::Result<std::vector<wire::HybridPosition>> query_hybrid_position(session::SdkCore& core,
                                                                      const Account& account) {
  return run_query(core, account, protocol::operations::call_query_hybrid_position,
                   wire::HybridPositionRequest{}, "[query_hybrid_position]",
                   "[query_hybrid_position]: ", &wire::read_hybrid_positions);
}

base::Result<std::vector<wire::Position>> query_single_position(session::SdkCore& core,
                                                                const Account& account) {
  return run_query(core, account, protocol::operations::call_query_single_position,
                   wire::SinglePositionRequest{}, "[query_single_position]",
                   "[query_single_position]: ", &wire::read_single_positions);
}

}  // namespace zelto::trade::futopt_accounting
