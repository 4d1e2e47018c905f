#pragma once
// How every condition-order request goes out: the payload (a ConditionSet or
// a ConditionQuery) with the market's common part and no account block, sent
// as its catalogued operation (signed when the catalogue says so, before any
// lock), the checked reply waited for with no lock held, and
// "<log_prefix><elapsed>" written under "client" whatever the outcome.
#include <chrono>
#include <string_view>
#include <utility>

#include "core/base/errors.h"
#include "core/json/json.h"
#include "core/log/log.h"
#include "core/protocol/catalogue.h"
#include "core/session/remote_call.h"
#include "core/session/sdk_core.h"
#include "core/trade/common/call_runner.h"
#include "core/wire/payload.h"

namespace zelto::trade::conditional {

template <class Record>
base::Result<json::Value> condition_call(session::SdkCore& core,
                                         const protocol::Operation& operation,
                                         wire::StockCommon common, Record record,
                                         std::string_view log_prefix) {
  auto payload =
      wire::write_payload(wire::make_command(std::nullopt, std::move(common), std::move(record)));
  if (!payload) return base::unexpected(std::move(payload).error());
  const auto start = std::chrono::steady_clock::now();
  auto reply = session::call(core, operation, std::move(*payload));
  log_elapsed(log_prefix, start);
  return reply;
}

}  // namespace zelto::trade::conditional
