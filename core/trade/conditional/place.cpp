#include "core/trade/conditional/place.h"

#include <chrono>
#include <utility>

#include "core/json/json.h"
#include "core/protocol/catalogue.h"
#include "core/trade/conditional/condition_call.h"
#include "core/trade/conditional/condition_checks.h"
#include "core/trade/conditional/condition_request.h"
#include "core/wire/condition_check.h"
#include "core/wire/condition_content.h"
#include "core/wire/contract_order.h"
#include "core/wire/local_clock.h"
#include "core/wire/payload.h"

namespace zelto::trade::conditional {

using base::SdkError;
using wire::Condition;
using wire::ConditionOrderResult;
using wire::ConditionSubscription;

namespace {

// The request text: one subscription, or an object of them by wrapper key.
std::string request_text(const ConditionSubscription& s) {
  return json::dump(wire::subscription_json(s));
}
std::string request_text(
    std::initializer_list<std::pair<const char*, const ConditionSubscription*>> parts) {
  json::Value o = json::Value::object();
  for (const auto& [key, s] : parts) {
    if (s != nullptr) o[key] = wire::subscription_json(*s);
  }
  return json::dump(o);
}

// Sends the payload, logs "<log_prefix><elapsed>" under "client" whatever
// the outcome, and reads the reply.
base::Result<ConditionOrderResult> place(session::SdkCore& core,
                                         const protocol::Operation& operation,
                                         wire::StockCommon common, wire::ConditionSet set,
                                         std::string_view log_prefix) {
  auto reply = condition_call(core, operation, std::move(common), std::move(set), log_prefix);
  if (!reply) return base::unexpected(std::move(reply).error());
  return wire::read_condition_placing_reply(std::move(*reply));
}

// Single- and multi-condition orders of both kinds, given the account type
// they need, their common part and the payload's line.
template <class Order, class Settings>
base::Result<ConditionOrderResult> place_condition(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, wire::StopSign stop_sign, const Order& order,
    const std::vector<Condition>& conditions, const std::optional<Settings>& child_info,
    std::string_view account_type, wire::StockCommon common, std::optional<std::string> line) {
  auto info = ready(core, account, account_type);
  if (!info) return base::unexpected(std::move(info).error());
  if (auto checked = wire::validate(order); !checked) return base::unexpected(checked.error());
  if (child_info) {
    if (auto checked = wire::validate(*child_info); !checked)
      return base::unexpected(checked.error());
  }
  auto dates = condition_validity(start_date, end_date);
  if (!dates) return base::unexpected(std::move(dates).error());
  const Identity id{*info, account, wire::local_year()};
  auto parent = build_condition_request(dates->start, dates->end, stop_sign, conditions, order, id);
  if (!parent) return base::unexpected(std::move(parent).error());

  wire::ConditionSet set{"Subscribe", {}, std::move(line)};
  if (!child_info) {
    set.request = request_text(*parent);
  } else {
    auto settings = tpsl_for_wire(*child_info);
    if (!settings) return base::unexpected(std::move(settings).error());
    auto child = build_tpsl_request(dates->start, dates->end, order, *settings,
                                    kind_code(order, std::span<const Condition>(conditions)), id);
    if (!child) return base::unexpected(std::move(child).error());
    set.webapi = "Subscribe2";
    set.request = request_text({{"sO_C", &*child}, {"sO_P", &*parent}});
  }
  return place(core, protocol::operations::call_place_condition_order, std::move(common),
               std::move(set), "[place_contract_order]: ");
}

}  // namespace

base::Result<ConditionOrderResult> place_contract_order(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, wire::StopSign stop_sign, const wire::ConditionOrder& order,
    const std::vector<Condition>& conditions, const std::optional<wire::TPSLWrapper>& child_info) {
  return place_condition(core, account, start_date, end_date, stop_sign, order, conditions,
                         child_info, "stock", wire::StockCommon::stock(), std::nullopt);
}

base::Result<ConditionOrderResult> place_futopt_contract_order(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, wire::StopSign stop_sign,
    const wire::FutOptConditionOrder& order, const std::vector<Condition>& conditions,
    const std::optional<wire::FutOptTPSLWrapper>& child_info) {
  return place_condition(core, account, start_date, end_date, stop_sign, order, conditions,
                         child_info, "futopt", wire::StockCommon::futopt(),
                         wire::condition_line(order.market_type));
}

base::Result<ConditionOrderResult> condition_stop_order(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, wire::StopSign stop_sign, const wire::ConditionOrder& order,
    const std::vector<Condition>& conditions, const std::vector<Condition>& stop_conditions,
    const std::optional<std::vector<Condition>>& second_stop_conditions,
    const std::optional<wire::TPSLWrapper>& child_info) {
  auto info = ready(core, account, "stock");
  if (!info) return base::unexpected(std::move(info).error());
  if (auto checked = wire::validate(order); !checked) return base::unexpected(checked.error());
  auto dates = condition_validity(start_date, end_date);
  if (!dates) return base::unexpected(std::move(dates).error());
  const Identity id{*info, account, wire::local_year()};
  auto stop = build_stop_request(dates->start, dates->end, stop_sign, conditions, order, id);
  if (!stop) return base::unexpected(std::move(stop).error());

  std::optional<ConditionSubscription> child;
  if (child_info) {
    if (auto checked = wire::validate(*child_info); !checked)
      return base::unexpected(checked.error());
    auto settings = tpsl_for_wire(*child_info);
    if (!settings) return base::unexpected(std::move(settings).error());
    auto built = build_tpsl_request(dates->start, dates->end, order, *settings,
                                    kind_code(order, std::span<const Condition>(conditions)), id);
    if (!built) return base::unexpected(std::move(built).error());
    child = std::move(*built);
  }

  auto peo =
      build_condition_request(dates->start, dates->end, stop_sign, stop_conditions, order, id);
  if (!peo) return base::unexpected(std::move(peo).error());
  wire::set_stop_order_text_b(*peo, "2");
  wire::set_stop_order_text_a(*peo, "C");
  if (second_stop_conditions) {
    std::string joined;
    for (std::size_t i = 0; i < second_stop_conditions->size(); ++i) {
      auto text = wire::trigger_text((*second_stop_conditions)[i], order);
      if (!text) return base::unexpected(std::move(text).error());
      if (i > 0) joined += ';';
      joined += *text;
    }
    wire::set_stop_order_content(*peo, wire::clone_stop_order_base(*peo), std::move(joined));
  }

  wire::ConditionSet set{
      "SubscribeAPI",
      request_text({{"sO_C", child ? &*child : nullptr}, {"sO_P", &*stop}, {"sO_PEO", &*peo}}),
      std::nullopt};
  return place(core, protocol::operations::call_place_condition_order, wire::StockCommon::stock(),
               std::move(set), "[condition_stop_order]: ");
}

base::Result<ConditionOrderResult> condition_daytrade(
    session::SdkCore& core, const wire::Account& account, wire::StopSign stop_sign,
    const std::string& end_time, const std::vector<Condition>& conditions,
    const wire::ConditionOrder& order, const wire::ConditionDayTrade& day_trade,
    const std::optional<wire::TPSLWrapper>& child_info, bool fix_session) {
  auto info = ready(core, account, "stock");
  if (!info) return base::unexpected(std::move(info).error());
  if (auto checked = wire::validate(order); !checked) return base::unexpected(checked.error());
  const std::string today = utc8_slash_date(std::chrono::system_clock::now());
  const Identity id{*info, account, wire::local_year()};
  auto open = build_daytrade_open(today, end_time, stop_sign, conditions, order,
                                  day_trade.auto_cancel, id);
  if (!open) return base::unexpected(std::move(open).error());

  std::optional<ConditionSubscription> child;
  if (child_info) {
    auto settings = tpsl_for_wire(*child_info);
    if (!settings) return base::unexpected(std::move(settings).error());
    auto built = build_tpsl_request(today, today, order, *settings, "1309", id);
    if (!built) return base::unexpected(std::move(built).error());
    child = std::move(*built);
  }
  auto close = build_daytrade_close(today, order, day_trade, false, id);
  if (!close) return base::unexpected(std::move(close).error());
  std::optional<ConditionSubscription> fixed;
  if (fix_session) {
    auto built = build_daytrade_close(today, order, day_trade, true, id);
    if (!built) return base::unexpected(std::move(built).error());
    fixed = std::move(*built);
  }

  wire::ConditionSet set{"SubscribeDT",
                         request_text({{"sO_C", child ? &*child : nullptr},
                                       {"sO_DT", &*close},
                                       {"sO_DTF", fixed ? &*fixed : nullptr},
                                       {"sO_P", &*open}}),
                         std::nullopt};
  return place(core, protocol::operations::call_condition_order, wire::StockCommon::stock(),
               std::move(set), "[condition_daytrade]: ");
}

}  // namespace zelto::trade::conditional
