#include "binding/api/condition_query_methods.h"

#include <optional>
#include <string>
#include <utility>

#include "binding/api/condition_query_records.h"
#include "binding/api/enums.h"
#include "binding/api/futopt.h"
#include "binding/api/records.h"
#include "binding/api/sdk_method.h"
#include "binding/api/stock.h"
#include "core/trade/conditional/cancel.h"
#include "core/trade/conditional/queries.h"

namespace zelto::binding {
namespace {

namespace cond = trade::conditional;
using wire::Account;
using wire::ConditionStatus;
using wire::FutOptConditionMarketType;
using wire::HistoryStatus;
using Details = base::Result<cond::ConditionDetails>;
using MarketArg = std::optional<FutOptConditionMarketType>;

// A Futopt method's market: Future when the script gives none.
FutOptConditionMarketType market_of(const MarketArg& market_type) {
  return market_type.value_or(FutOptConditionMarketType::Future);
}

// ---- Stock: the stock form of each operation -----------------------------------------

Details stock_condition_order(session::SdkCore& core, const Account& account,
                              std::optional<ConditionStatus> condition_status) {
  return cond::query_condition_order(core, account, std::nullopt, condition_status);
}

Details stock_condition_history(session::SdkCore& core, const Account& account,
                                const std::string& start_date, const std::string& end_date,
                                std::optional<HistoryStatus> history_type) {
  return cond::query_condition_history_all(core, account, start_date, end_date, std::nullopt,
                                           history_type);
}

Details stock_condition_order_by_id(session::SdkCore& core, const Account& account,
                                    const std::string& guid) {
  return cond::get_condition_order_by_id(core, account, guid, std::nullopt);
}

Details stock_time_slice_order(session::SdkCore& core, const Account& account,
                               const std::string& batch_no) {
  return cond::query_time_slice_order(core, account, batch_no, std::nullopt);
}

base::Result<std::string> stock_cancel(session::SdkCore& core, const Account& account,
                                       const std::string& guid) {
  return cond::cancel_condition_order(core, account, guid, std::nullopt);
}

// ---- Futopt: each with its market ------------------------------------------------------

Details futopt_condition_order(session::SdkCore& core, const Account& account,
                               MarketArg market_type,
                               std::optional<ConditionStatus> condition_status) {
  return cond::query_condition_order(core, account, market_of(market_type), condition_status);
}

Details futopt_condition_history(session::SdkCore& core, const Account& account,
                                 const std::string& start_date, const std::string& end_date,
                                 MarketArg market_type, std::optional<HistoryStatus> history_type) {
  return cond::query_condition_history_all(core, account, start_date, end_date,
                                           market_of(market_type), history_type);
}

Details futopt_condition_order_by_id(session::SdkCore& core, const Account& account,
                                     const std::string& guid, MarketArg market_type) {
  return cond::get_condition_order_by_id(core, account, guid, market_of(market_type));
}

Details futopt_time_slice_order(session::SdkCore& core, const Account& account,
                                const std::string& batch_no, MarketArg market_type) {
  return cond::query_time_slice_order(core, account, batch_no, market_of(market_type));
}

base::Result<std::string> futopt_cancel(session::SdkCore& core, const Account& account,
                                        const std::string& guid, MarketArg market_type) {
  return cond::cancel_condition_order(core, account, guid, market_of(market_type));
}

}  // namespace

// The docstrings hold nothing beyond the text signature.
std::vector<py::MethodDescription> stock_condition_query_methods() {
  return {
      sdk_method<Stock, &stock_time_slice_order, 2>("get_time_slice_order",
                                                    {"account", "batch_no"}, ""),
      sdk_method<Stock, &stock_condition_history, 3>(
          "get_condition_history", {"account", "start_date", "end_date", "history_type"}, ""),
      sdk_method<Stock, &stock_condition_order, 1>("get_condition_order",
                                                   {"account", "condition_status"}, ""),
      sdk_method<Stock, &stock_condition_order_by_id, 2>("get_condition_order_by_id",
                                                         {"account", "guid"}, ""),
      sdk_method<Stock, &cond::get_condition_daytrade_by_id, 2>("get_condition_daytrade_by_id",
                                                                {"account", "guid"}, ""),
      sdk_method<Stock, &stock_cancel, 2>("cancel_condition_orders", {"account", "guid"}, ""),
  };
}

std::vector<py::MethodDescription> futopt_condition_query_methods() {
  return {
      sdk_method<Futopt, &futopt_time_slice_order, 2>(
          "get_time_slice_order", {"account", "batch_no", "market_type"}, ""),
      sdk_method<Futopt, &futopt_condition_history, 3>(
          "get_condition_history",
          {"account", "start_date", "end_date", "market_type", "history_type"}, ""),
      sdk_method<Futopt, &futopt_condition_order, 1>(
          "get_condition_order", {"account", "market_type", "condition_status"}, ""),
      sdk_method<Futopt, &futopt_condition_order_by_id, 2>(
          "get_condition_order_by_id", {"account", "guid", "market_type"}, ""),
      sdk_method<Futopt, &futopt_cancel, 2>("cancel_condition_orders",
                                            {"account", "guid", "market_type"}, ""),
  };
}

}  // namespace zelto::binding
