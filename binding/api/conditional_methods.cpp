#include "binding/api/conditional_methods.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding/api/condition_records.h"
#include "binding/api/conditional.h"
#include "binding/api/futopt.h"
#include "binding/api/records.h"
#include "binding/api/sdk_method.h"
#include "binding/api/stock.h"
#include "core/trade/conditional/place.h"

namespace zelto::binding {
namespace {

using wire::Condition;
using wire::ConditionDayTrade;
using wire::ConditionOrder;
using wire::ConditionOrderResult;
using wire::FutOptConditionOrder;
using wire::FutOptTPSLWrapper;
using wire::StopSign;
using wire::TPSLWrapper;
using Conditions = std::vector<Condition>;

base::Result<ConditionOrderResult> multi_condition(session::SdkCore& core, const Account& account,
                                                   std::string start_date, std::string end_date,
                                                   StopSign stop_sign, Conditions conditions,
                                                   ConditionOrder order,
                                                   std::optional<TPSLWrapper> child_info) {
  return trade::conditional::place_contract_order(core, account, start_date, end_date, stop_sign,
                                                  order, conditions, child_info);
}

base::Result<ConditionOrderResult> single_condition(session::SdkCore& core,
                                                    const Account& account,
                                                    std::string start_date, std::string end_date,
                                                    StopSign stop_sign, Condition condition,
                                                    ConditionOrder order,
                                                    std::optional<TPSLWrapper> child_info) {
  return multi_condition(core, account, std::move(start_date), std::move(end_date), stop_sign,
                         {std::move(condition)}, std::move(order), std::move(child_info));
}

base::Result<ConditionOrderResult> multi_condition_stop(
    session::SdkCore& core, const Account& account, std::string start_date, std::string end_date,
    StopSign stop_sign, Conditions conditions, ConditionOrder order, Conditions stop_conditions,
    std::optional<Conditions> second_stop_conditions, std::optional<TPSLWrapper> child_info) {
  return trade::conditional::condition_stop_order(core, account, start_date, end_date, stop_sign,
                                                  order, conditions, stop_conditions,
                                                  second_stop_conditions, child_info);
}

base::Result<ConditionOrderResult> single_condition_stop(
    session::SdkCore& core, const Account& account, std::string start_date, std::string end_date,
    StopSign stop_sign, Condition condition, ConditionOrder order, Conditions stop_conditions,
    std::optional<Conditions> second_stop_conditions, std::optional<TPSLWrapper> child_info) {
  return multi_condition_stop(core, account, std::move(start_date), std::move(end_date),
                              stop_sign, {std::move(condition)}, std::move(order),
                              std::move(stop_conditions), std::move(second_stop_conditions),
                              std::move(child_info));
}

base::Result<ConditionOrderResult> multi_condition_day_trade(
    session::SdkCore& core, const Account& account, StopSign stop_sign, std::string end_time,
    Conditions conditions, ConditionOrder order, ConditionDayTrade day_trade,
    std::optional<TPSLWrapper> child_info, std::optional<bool> fix_session) {
  return trade::conditional::condition_daytrade(core, account, stop_sign, end_time, conditions,
                                                order, day_trade, child_info,
                                                fix_session.value_or(false));
}

base::Result<ConditionOrderResult> single_condition_day_trade(
    session::SdkCore& core, const Account& account, StopSign stop_sign, std::string end_time,
    Condition condition, ConditionOrder order, ConditionDayTrade day_trade,
    std::optional<TPSLWrapper> child_info, std::optional<bool> fix_session) {
  return multi_condition_day_trade(core, account, stop_sign, std::move(end_time),
                                   {std::move(condition)}, std::move(order),
                                   std::move(day_trade), std::move(child_info), fix_session);
}

base::Result<ConditionOrderResult> futopt_multi_condition(
    session::SdkCore& core, const Account& account, std::string start_date, std::string end_date,
    StopSign stop_sign, Conditions conditions, FutOptConditionOrder order,
    std::optional<FutOptTPSLWrapper> child_info) {
  return trade::conditional::place_futopt_contract_order(core, account, start_date, end_date,
                                                         stop_sign, order, conditions,
                                                         child_info);
}

base::Result<ConditionOrderResult> futopt_single_condition(
    session::SdkCore& core, const Account& account, std::string start_date, std::string end_date,
    StopSign stop_sign, Condition condition, FutOptConditionOrder order,
    std::optional<FutOptTPSLWrapper> child_info) {
  return futopt_multi_condition(core, account, std::move(start_date), std::move(end_date),
                                stop_sign, {std::move(condition)}, std::move(order),
                                std::move(child_info));
}

}  // namespace

std::vector<py::MethodDescription> stock_condition_methods() {
  return {
      sdk_method<Stock, &single_condition, 6>(
          "single_condition",
          {"account", "start_date", "end_date", "stop_sign", "condition", "order", "child_info"},
          ""),
      sdk_method<Stock, &multi_condition, 6>(
          "multi_condition",
          {"account", "start_date", "end_date", "stop_sign", "conditions", "order", "child_info"},
          ""),
      sdk_method<Stock, &single_condition_stop, 7>(
          "single_condition_stop",
          {"account", "start_date", "end_date", "stop_sign", "condition", "order",
           "stop_conditions", "second_stop_conditions", "child_info"},
          ""),
      sdk_method<Stock, &multi_condition_stop, 7>(
          "multi_condition_stop",
          {"account", "start_date", "end_date", "stop_sign", "conditions", "order",
           "stop_conditions", "second_stop_conditions", "child_info"},
          ""),
      sdk_method<Stock, &single_condition_day_trade, 6>(
          "single_condition_day_trade",
          {"account", "stop_sign", "end_time", "condition", "order", "day_trade", "child_info",
           "fix_session"},
          ""),
      sdk_method<Stock, &multi_condition_day_trade, 6>(
          "multi_condition_day_trade",
          {"account", "stop_sign", "end_time", "conditions", "order", "day_trade", "child_info",
           "fix_session"},
          ""),
  };
}

std::vector<py::MethodDescription> futopt_condition_methods() {
  return {
      sdk_method<Futopt, &futopt_single_condition, 6>(
          "single_condition",
          {"account", "start_date", "end_date", "stop_sign", "condition", "order", "child_info"},
          ""),
      sdk_method<Futopt, &futopt_multi_condition, 6>(
          "multi_condition",
          {"account", "start_date", "end_date", "stop_sign", "conditions", "order", "child_info"},
          ""),
  };
}

}  // namespace zelto::binding
