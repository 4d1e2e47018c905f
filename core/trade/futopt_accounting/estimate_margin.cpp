#include "core/trade/futopt_accounting/estimate_margin.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "core/base/duration_text.h"
#include "core/log/log.h"
#include "core/trade/common/call_runner.h"
#include "core/trade/futopt_accounting/futopt_inventory.h"
#include "core/wire/query_payloads.h"

namespace zelto::trade::futopt_accounting {

using wire::FutOptMarketType;

namespace {

base::Error symbol_name_error() {
  return base::Error(base::SymbolError{base::SymbolError::Kind::SymbolNameError});
}

// strike / scale * 10 in single precision, as the shortest plain decimal that
// reads back as the same single-precision value; none for a zero scale.
std::optional<std::string> strike_text(std::int32_t strike, std::int32_t scale) {
  if (scale == 0) return std::nullopt;
  const float value = static_cast<float>(strike) / static_cast<float>(scale) * 10.0f;
  char buffer[64];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (written.ec != std::errc()) return std::nullopt;
  return std::string(buffer, written.ptr);
}

}  // namespace

base::Result<void> map_order_symbols(const session::SdkCore& core,
                                     wire::FutOptOrderRequest& order) {
  switch (order.market_type) {
    case FutOptMarketType::Future:
    case FutOptMarketType::FutureNight: {
      auto product = [&](const std::string& code) {
        return core.read_futopt_symbols(
            [&](const wire::FutOptSymbolTables& t) { return t.future_symbol_by_code(code); });
      };
      auto first = product(order.symbol);
      if (!first) return base::unexpected(symbol_name_error());
      order.symbol = std::move(*first);
      if (order.symbol2) {
        auto second = product(*order.symbol2);
        if (!second) return base::unexpected(symbol_name_error());
        order.symbol2 = std::move(*second);
      }
      return {};
    }
    case FutOptMarketType::Option:
    case FutOptMarketType::OptionNight: {
      auto scale = [&](const std::string& symbol) {
        return core.read_futopt_symbols([&](const wire::FutOptSymbolTables& t) {
          return t.option_strike_scale_by_symbol(symbol);
        });
      };
      auto first = scale(order.symbol);
      if (!first) return base::unexpected(symbol_name_error());
      order.strike_price = strike_text(order.strike, *first);
      if (order.symbol2) {
        auto second = scale(*order.symbol2);
        if (!second) return base::unexpected(symbol_name_error());
        order.strike_price2 = strike_text(order.strike2, *second);
      }
      return {};
    }
    default:
      return {};
  }
}

base::Result<wire::EstimateMargin> query_estimate_margin(session::SdkCore& core,
                                                         const wire::Account& account,
                                                         const wire::FutOptOrder& order) {
  if (auto ready = check_futopt_account_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  if (auto checked = wire::check_futopt_order(order); !checked) {
    return base::unexpected(checked.error());
  }
  auto converted = wire::to_wire_order(order);
  if (!converted) return base::unexpected(std::move(converted).error());
  if (auto mapped = map_order_symbols(core, *converted); !mapped) {
    return base::unexpected(mapped.error());
  }
  ZLOG_DEBUG(kFutoptResultTarget, "[query estimate margin]");
  const auto start = std::chrono::steady_clock::now();
  auto reply = request(core, protocol::operations::call_query_estimate_margin, account,
                       core.futopt_common(), wire::EstimateMarginRequest::from_order(*converted));
  ZLOG_INFO(log::targets::kClient, "[[query estimate margin]]: {}",
            base::duration_text(std::chrono::steady_clock::now() - start));
  if (!reply) return base::unexpected(std::move(reply).error());
  auto margin = wire::read_estimate_margin(*reply);
  if (!margin) return base::unexpected(base::Error(std::move(margin).error()));
  return std::move(*margin);
}

}  // namespace zelto::trade::futopt_accounting
