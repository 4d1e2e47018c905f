/*
 * Places an order that is to be carried out in slices, using one sequence for stock and for
 * futures/options accounts. Each public function wraps its order in a small kind object, and
 * place_time_slice asks that object for whatever differs between the two. Checks and conversions
 * come first and return at the first failure, so the placing call is made once the whole request
 * has been built. The converted split feeds both the trigger condition and the description sent
 * beside it.
 */
#include "core/trade/conditional/time_slice.h"

#include <optional>
#include <utility>

#include "core/json/json.h"
#include "core/protocol/catalogue.h"
#include "core/trade/conditional/condition_call.h"
#include "core/trade/conditional/condition_checks.h"
#include "core/trade/conditional/condition_request.h"
#include "core/wire/condition_check.h"
#include "core/wire/condition_content.h"
#include "core/wire/local_clock.h"
#include "core/wire/payload.h"

namespace zelto::trade::conditional {

using base::SdkError;
using wire::ConditionOrderResult;

namespace {

constexpr int kValidityDays = 180;
constexpr std::string_view kValidityName = "Time Slice Order condition orders";

// How the two kinds differ: the account type, the common part, the split as
// sent, the trigger text and content of the order, and the line.
struct StockKind {
  // Borrowed, not copied. The kind is a temporary in the public function's call expression and the
  // order belongs to that function's caller, so both last until place_time_slice returns; a kind
  // must not be kept longer than its order.
  const wire::ConditionOrder& order;
  static constexpr std::string_view account_type = "stock";
  wire::StockCommon common() const { return wire::StockCommon::stock(); }
  base::Result<wire::SplitDescription> split(const wire::SplitDescription& s) const {
    return wire::to_split_description(order, s);
  }
  base::Result<std::string> trigger(const wire::Condition& c) const {
    return wire::trigger_text(c, order);
  }
  base::Result<wire::OrderContent> content() const { return wire::to_order_content(order); }
  // The stock kind has no market type to derive a line from, so the field stays absent.
  std::optional<std::string> line() const { return std::nullopt; }
};

struct FutOptKind {
  const wire::FutOptConditionOrder& order;
  // Read once when the kind is built, so the trigger text and the order content are made with the
  // same year even if the local year turns over between the two conversions.
  int year = wire::local_year();
  static constexpr std::string_view account_type = "futopt";
  wire::StockCommon common() const { return wire::StockCommon::futopt(); }
  base::Result<wire::SplitDescription> split(const wire::SplitDescription& s) const {
    return wire::to_split_description(order, s);
  }
  base::Result<std::string> trigger(const wire::Condition& c) const {
    return wire::trigger_text(c, order, year);
  }
  base::Result<wire::OrderContent> content() const {
    return wire::to_order_content(order, year);
  }
  std::optional<std::string> line() const { return wire::condition_line(order.market_type); }
};

template <class Kind>
base::Result<ConditionOrderResult> place_time_slice(session::SdkCore& core,
                                                    const wire::Account& account,
                                                    const std::string& start_date,
                                                    const std::string& end_date,
                                                    wire::StopSign stop_sign, const Kind& kind,
                                                    const wire::SplitDescription& split) {
  // The session data returned here is used again further down, for the order's identity and the
  // subscribing user, so this step has to stay ahead of both.
  auto info = ready(core, account, Kind::account_type);
  if (!info) return base::unexpected(std::move(info).error());
  if (auto checked = wire::validate(kind.order); !checked) return base::unexpected(checked.error());
  if (auto checked = wire::validate(split); !checked) return base::unexpected(checked.error());
  // The split is validated as the caller gave it and then converted against the order. From here
  // on the converted form is used, not the argument.
  auto sent_split = kind.split(split);
  if (!sent_split) return base::unexpected(std::move(sent_split).error());
  auto dates = validity(start_date, end_date, kValidityDays, kValidityName);
  if (!dates) return base::unexpected(std::move(dates).error());

  // Built from the converted split, so the trigger and the Description below are drawn from the
  // same values.
  auto trigger = kind.trigger(wire::time_slice_trigger(*sent_split));
  if (!trigger) return base::unexpected(std::move(trigger).error());
  auto content = kind.content();
  if (!content) return base::unexpected(std::move(content).error());
  // Has to run while content is still held here: a few lines down it is moved into the request,
  // and a later change would not reach what is sent.
  set_condition_order_identity(*content, account, *info);
  wire::ConditionSubscription po;
  po.stDate = std::move(dates->start);
  po.endDate = std::move(dates->end);
  po.subscribeCh = "32802";
  po.subscribeUser = info->ptid;
  po.stopSign = stop_sign;
  po.orderKindNo = wire::time_slice_kind_code(kind.order);
  po.orderLevel = "0";
  po.sc1 = std::move(*trigger);
  po.si1 = std::move(*content);

  json::Value pso = json::Value::object();
  pso["Description"] = wire::split_description_json(*sent_split);
  pso["po"] = wire::subscription_json(po);
  json::Value text = json::Value::object();
  text["pso"] = std::move(pso);
  // The whole nested object becomes one string in the set. The line depends on the kind: absent
  // for stock, and for futures/options whatever condition_line gives for the order's market type.
  wire::ConditionSet set{"SplitSmartOrder", json::dump(text), kind.line()};

  auto reply = condition_call(core, protocol::operations::call_place_condition_order,
                              kind.common(), std::move(set), "[condition_single]: ");
  if (!reply) return base::unexpected(std::move(reply).error());
  return wire::read_condition_placing_reply(std::move(*reply));
}

}  // namespace

base::Result<ConditionOrderResult> time_slice_order(session::SdkCore& core,
                                                    const wire::Account& account,
                                                    const std::string& start_date,
                                                    const std::string& end_date,
                                                    wire::StopSign stop_sign,
                                                    const wire::ConditionOrder& order,
                                                    const wire::SplitDescription& split) {
  return place_time_slice(core, account, start_date, end_date, stop_sign, StockKind{order},
                          split);
}

base::Result<ConditionOrderResult> futopt_time_slice_order(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, wire::StopSign stop_sign,
    const wire::FutOptConditionOrder& order, const wire::SplitDescription& split) {
  return place_time_slice(core, account, start_date, end_date, stop_sign, FutOptKind{order},
                          split);
}

}  // namespace zelto::trade::conditional
