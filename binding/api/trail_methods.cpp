#include "binding/api/trail_methods.h"

#include <optional>
#include <string>

#include "binding/api/condition_query_records.h"
#include "binding/api/condition_records.h"
#include "binding/api/conditional.h"
#include "binding/api/futopt.h"
#include "binding/api/records.h"
#include "binding/api/sdk_method.h"
#include "binding/api/stock.h"
#include "binding/api/trail.h"
#include "core/trade/conditional/time_slice.h"
#include "core/trade/conditional/trail_profit.h"

namespace zelto::binding {
namespace {

namespace cond = trade::conditional;
using wire::Account;
using wire::ConditionOrderResult;
using wire::FutOptConditionMarketType;
using wire::StopSign;
using Placed = base::Result<ConditionOrderResult>;
using Details = base::Result<std::vector<wire::ConditionDetail>>;
using MarketArg = std::optional<FutOptConditionMarketType>;

Placed stock_trail_profit(session::SdkCore& core, const Account& account, std::string start_date,
                          std::string end_date, StopSign stop_sign, wire::TrailOrder trail_order) {
  return cond::trail_profit_order(core, account, start_date, end_date, stop_sign, trail_order);
}

Placed futopt_trail_profit(session::SdkCore& core, const Account& account, std::string start_date,
                           std::string end_date, StopSign stop_sign,
                           wire::FutOptTrailOrder trail_order) {
  return cond::futopt_trail_profit_order(core, account, start_date, end_date, stop_sign,
                                         trail_order);
}

Details stock_trail_order(session::SdkCore& core, const Account& account) {
  return cond::query_trail_order(core, account, std::nullopt);
}

Details futopt_trail_order(session::SdkCore& core, const Account& account, MarketArg market_type) {
  return cond::query_trail_order(core, account,
                                 market_type.value_or(FutOptConditionMarketType::Future));
}

Details stock_trail_history(session::SdkCore& core, const Account& account,
                            std::string start_date, std::string end_date) {
  return cond::query_trail_order_history(core, account, start_date, end_date, std::nullopt);
}

Details futopt_trail_history(session::SdkCore& core, const Account& account,
                             std::string start_date, std::string end_date,
                             MarketArg market_type) {
  return cond::query_trail_order_history(
      core, account, start_date, end_date,
      market_type.value_or(FutOptConditionMarketType::Future));
}

Placed stock_time_slice(session::SdkCore& core, const Account& account, std::string start_date,
                        std::string end_date, StopSign stop_sign,
                        wire::SplitDescription split_description, wire::ConditionOrder order) {
  return cond::time_slice_order(core, account, start_date, end_date, stop_sign, order,
                                split_description);
}

Placed futopt_time_slice(session::SdkCore& core, const Account& account, std::string start_date,
                         std::string end_date, StopSign stop_sign,
                         wire::SplitDescription split_description,
                         wire::FutOptConditionOrder order) {
  return cond::futopt_time_slice_order(core, account, start_date, end_date, stop_sign, order,
                                       split_description);
}

// The docstrings hold the text signature alone.
constexpr const char* kNoDoc = "";

}  // namespace

std::vector<py::MethodDescription> stock_trail_methods() {
  return {
      sdk_method<Stock, &stock_time_slice, 6>(
          "time_slice_order",
          {"account", "start_date", "end_date", "stop_sign", "split_description", "order"},
          kNoDoc),
      sdk_method<Stock, &stock_trail_profit, 5>(
          "trail_profit", {"account", "start_date", "end_date", "stop_sign", "trail_order"},
          kNoDoc),
      sdk_method<Stock, &stock_trail_order, 1>("get_trail_order", {"account"}, kNoDoc),
      sdk_method<Stock, &stock_trail_history, 3>("get_trail_history",
                                                 {"account", "start_date", "end_date"}, kNoDoc),
  };
}

std::vector<py::MethodDescription> futopt_trail_methods() {
  return {
      sdk_method<Futopt, &futopt_time_slice, 6>(
          "time_slice_order",
          {"account", "start_date", "end_date", "stop_sign", "split_description", "order"},
          kNoDoc),
      sdk_method<Futopt, &futopt_trail_profit, 5>(
          "trail_profit", {"account", "start_date", "end_date", "stop_sign", "trail_order"},
          kNoDoc),
      sdk_method<Futopt, &futopt_trail_order, 1>("get_trail_order", {"account", "market_type"},
                                                 kNoDoc),
      sdk_method<Futopt, &futopt_trail_history, 3>(
          "get_trail_history", {"account", "start_date", "end_date", "market_type"}, kNoDoc),
  };
}

}  // namespace zelto::binding
