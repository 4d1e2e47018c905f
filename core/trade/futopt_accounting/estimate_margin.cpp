#include "core/trade/futopt_accounting/estimate_margin.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "core/log/log.h"
#include "core/trade/common/call_runner.h"
#include "core/trade/futopt/account_check.h"
#include "core/trade/futopt/order.h"
#include "core/trade/futopt_accounting/futopt_inventory.h"
#include "core/wire/query_payloads.h"

namespace zelto::trade::futopt_accounting {

using wire::FutOptMarketType;

base::Result<wire::EstimateMargin> query_estimate_margin(session::SdkCore& core,
                                                         const wire::Account& account,
                                                         const wire::FutOptOrder& order) {
  if (auto ready = futopt::check_futopt_session(core, account); !ready) {
    return base::unexpected(ready.error());
  }
  if (auto checked = wire::check_futopt_order(order); !checked) {
    return base::unexpected(checked.error());
  }
  auto converted = wire::to_wire_order(order);
  if (!converted) return base::unexpected(std::move(converted).error());
  if (auto mapped = futopt::map_order_symbols(core, *converted); !mapped) {
    return base::unexpected(mapped.error());
  }
  ZLOG_DEBUG(kFutoptResultTarget, "[query estimate margin]");
  const auto start = std::chrono::steady_clock::now();
  auto reply = request(core, protocol::operations::call_query_estimate_margin, account,
                       core.futopt_common(), wire::EstimateMarginRequest::from_order(*converted));
  log_elapsed("[[query estimate margin]]: ", start);
  if (!reply) return base::unexpected(std::move(reply).error());
  auto margin = wire::read_estimate_margin(*reply);
  if (!margin) return base::unexpected(base::Error(std::move(margin).error()));
  return std::move(*margin);
}

}  // namespace zelto::trade::futopt_accounting
