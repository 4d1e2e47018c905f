#include "core/session/symbol_tables.h"

#include <chrono>
#include <utility>

#include "core/log/log.h"
#include "core/session/remote_call.h"
#include "core/wire/query_payloads.h"

namespace zelto::session {

using base::SdkError;
using wire::FutOptMarketType;
using wire::FutOptSymbolMeta;

base::Result<std::vector<FutOptSymbolMeta>> future_option_mapping(session::SdkCore& core,
                                                                  FutOptMarketType market_type) {
  if (!core.session_alive().load()) {
    return base::unexpected(SdkError(SdkError::Kind::NotLoginError));
  }
  ZLOG_DEBUG(kStockInfoTarget, "[future_option_mapping] {}", wire::log_text(market_type));
  auto payload = wire::write_payload(
      wire::make_command(std::nullopt, std::nullopt, wire::FutOptItems{market_type, "TAIMEX"}));
  if (!payload) return base::unexpected(std::move(payload).error());
  const auto start = std::chrono::steady_clock::now();
  auto reply =
      session::call(core, protocol::operations::call_future_option_mapping, std::move(*payload));
  log_elapsed("[future_option_mapping]: ", start);
  if (!reply) return base::unexpected(std::move(reply).error());
  auto metas = wire::read_futopt_symbol_metas(std::move(*reply));
  if (!metas) return base::unexpected(std::move(metas).error());
  return std::move(*metas);
}

namespace {

template <class Fill>
base::Result<void> load(session::SdkCore& core, FutOptMarketType day_market,
                        FutOptMarketType night_market, Fill fill) {
  auto day = future_option_mapping(core, day_market);
  if (!day) return base::unexpected(std::move(day).error());
  auto night = future_option_mapping(core, night_market);
  if (!night) return base::unexpected(std::move(night).error());
  core.update_futopt_symbols([&](wire::FutOptSymbolTables& tables) { fill(tables, *day, *night); });
  return {};
}

}  // namespace

base::Result<void> load_future_mapping(session::SdkCore& core) {
  return load(
      core, FutOptMarketType::Future, FutOptMarketType::FutureNight,
      [](auto& tables, const auto& day, const auto& night) { tables.add_futures(day, night); });
}

base::Result<void> load_option_mapping(session::SdkCore& core) {
  return load(
      core, FutOptMarketType::Option, FutOptMarketType::OptionNight,
      [](auto& tables, const auto& day, const auto& night) { tables.add_options(day, night); });
}

}  // namespace zelto::session
