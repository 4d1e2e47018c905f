#include "core/ops/futopt/symbol_mapping.h"

#include <chrono>
#include <utility>

#include "core/log/log.h"
#include "core/rpc/catalogue.h"
#include "core/util/duration_text.h"
#include "core/wire/query_payloads.h"

namespace zelto::ops {

using connector::SdkError;
using models::futopt::FutOptSymbolMeta;
using vocab::FutOptMarketType;

connector::Result<std::vector<FutOptSymbolMeta>> future_option_mapping(
    connector::SdkCore& core, FutOptMarketType market_type) {
  if (!core.session_alive().load()) {
    return connector::unexpected(SdkError(SdkError::Kind::NotLoginError));
  }
  ZLOG_DEBUG(kStockInfoTarget, "[future_option_mapping] {}", vocab::log_text(market_type));
  auto payload = wire::write_payload(
      wire::make_command(std::nullopt, std::nullopt, wire::FutOptItems{market_type, "TAIMEX"}));
  if (!payload) return connector::unexpected(std::move(payload).error());
  const auto start = std::chrono::steady_clock::now();
  auto lock = core.lock_connector();
  auto reply = rpc::call_future_option_mapping(*lock, std::move(*payload));
  lock.unlock();
  ZLOG_INFO(log::targets::kClient, "[future_option_mapping]: {}",
            util::duration_text(std::chrono::steady_clock::now() - start));
  if (!reply) return connector::unexpected(std::move(reply).error());
  auto metas = models::futopt::read_futopt_symbol_metas(std::move(*reply));
  if (!metas) return connector::unexpected(std::move(metas).error());
  return std::move(*metas);
}

namespace {

template <class Fill>
connector::Result<void> load(connector::SdkCore& core, FutOptMarketType day_market,
                             FutOptMarketType night_market, Fill fill) {
  auto day = future_option_mapping(core, day_market);
  if (!day) return connector::unexpected(std::move(day).error());
  auto night = future_option_mapping(core, night_market);
  if (!night) return connector::unexpected(std::move(night).error());
  fill(core.futopt_symbols(), *day, *night);
  return {};
}

}  // namespace

connector::Result<void> load_future_mapping(connector::SdkCore& core) {
  return load(core, FutOptMarketType::Future, FutOptMarketType::FutureNight,
              [](auto& tables, const auto& day, const auto& night) {
                tables.add_futures(day, night);
              });
}

connector::Result<void> load_option_mapping(connector::SdkCore& core) {
  return load(core, FutOptMarketType::Option, FutOptMarketType::OptionNight,
              [](auto& tables, const auto& day, const auto& night) {
                tables.add_options(day, night);
              });
}

}  // namespace zelto::ops
