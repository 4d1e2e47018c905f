/*
 * Places trail-profit orders and lists them, for stock and for futures/options. Both placing
 * functions go through place_trail, handing it a callback that turns the order into a condition
 * text and a content; place_trail does the checks, assembles the request and makes the call. Both
 * listings pass check_ready, start from query_base, add their own keys and finish in run_query. An
 * optional market steers the listings: when absent they take the stock form, otherwise it selects
 * the market letter, the domain and the night code.
 */
#include "core/trade/conditional/trail_profit.h"

#include <utility>

#include "core/protocol/catalogue.h"
#include "core/trade/conditional/condition_call.h"
#include "core/trade/conditional/condition_checks.h"
#include "core/trade/conditional/condition_request.h"
#include "core/wire/condition_content.h"
#include "core/wire/local_clock.h"
#include "core/wire/payload.h"

namespace zelto::trade::conditional {

using base::SdkError;
using wire::ConditionOrderResult;
using wire::FutOptConditionMarketType;
using Details = std::vector<wire::ConditionDetail>;

namespace {

// ---- placing ---------------------------------------------------------------------------

wire::ConditionSubscription trail_request(const ValidityDates& dates, wire::StopSign stop_sign,
                                          std::string_view kind, std::string condition,
                                          wire::OrderContent content,
                                          const wire::PersonalInfo& info) {
  // Dates and session data are copied, while the condition text and the content arrive by value
  // and are moved on, so a caller that moves them in gives both up.
  wire::ConditionSubscription r;
  r.stDate = dates.start;
  r.endDate = dates.end;
  r.subscribeCh = "32802";
  r.subscribeUser = info.ptid;
  r.stopSign = stop_sign;
  r.orderKindNo = std::string(kind);
  r.orderLevel = "0";
  r.sc1 = std::move(condition);
  r.si1 = std::move(content);
  return r;
}

// `Build` gives the condition text and the content of the checked order.
template <class Order, class Build>
base::Result<ConditionOrderResult> place_trail(session::SdkCore& core,
                                               const wire::Account& account,
                                               const std::string& start_date,
                                               const std::string& end_date,
                                               wire::StopSign stop_sign, const Order& order,
                                               wire::StockCommon common, Build build) {
  // The session data obtained here serves twice later, for the order's identity and for the
  // subscribing user.
  auto info = logged_in(core);
  if (!info) return base::unexpected(std::move(info).error());
  if (auto checked = wire::validate(order); !checked) return base::unexpected(checked.error());
  auto dates = condition_validity(start_date, end_date);
  if (!dates) return base::unexpected(std::move(dates).error());
  // The conversion is held back as a callback until this point, so it works on an order that has
  // already passed validate, and a bad date is reported ahead of a content error.
  auto built = build();
  if (!built) return base::unexpected(std::move(built).error());
  // These are references into built, not copies. The identity is therefore written into the stored
  // content, and that must happen before trail_request, since the moves in its argument list leave
  // both parts of built emptied.
  auto& [condition, content] = *built;
  set_condition_order_identity(content, account, *info);
  const auto request = trail_request(*dates, stop_sign, wire::kind_code(order),
                                     std::move(condition), std::move(content), *info);
  // The last field is absent for both kinds of order, whereas a futures/options time-slice order
  // fills it from its market type.
  wire::ConditionSet set{"Subscribe", json::dump(wire::subscription_json(request)), std::nullopt};
  auto reply = condition_call(core, protocol::operations::call_place_condition_order,
                              std::move(common), std::move(set), "[trail_profit_order]: ");
  if (!reply) return base::unexpected(std::move(reply).error());
  return wire::read_condition_placing_reply(std::move(*reply));
}

using Built = base::Result<std::pair<std::string, wire::OrderContent>>;

// ---- queries ----------------------------------------------------------------------------

// The keys both trail queries send; every value a text.
json::Value query_base(const wire::Account& account, const Market& market) {
  // Holds what the two listings have in common. The caller adds the rest: orderKindNo for current
  // orders, stDate and endDate for the history.
  json::Value q = json::Value::object();
  q["acno"] = account.account;
  q["marketType"] = std::string(trail_market_code(market));
  q["telno"] = "0";
  q["unit"] = account.branch_no;
  return q;
}

base::Result<Details> run_query(session::SdkCore& core, const Market& market, std::string webapi,
                                const json::Value& request, std::string_view log_prefix) {
  // The one market value settles both the night code here and the domain below, so the two cannot
  // disagree within a query.
  wire::ConditionQuery set{std::move(webapi), json::dump(request),
                           wire::condition_night_code(market)};
  auto common = market ? wire::StockCommon::futopt() : wire::StockCommon::stock();
  auto reply = condition_call(core, protocol::operations::call_condition_query,
                              std::move(common), std::move(set), log_prefix);
  if (!reply) return base::unexpected(std::move(reply).error());
  return wire::read_condition_query_reply(std::move(*reply));
}

}  // namespace

// Day and night markets have separate letters, so the inner request alone tells them apart: Future
// gives "F" and FutureNight gives "G". The returned view refers to a string literal and stays
// valid after the call.
std::string_view trail_market_code(Market market) {
  if (!market) return "T";
  switch (*market) {
    case FutOptConditionMarketType::Future: return "F";
    case FutOptConditionMarketType::Option: return "O";
    case FutOptConditionMarketType::FutureNight: return "G";
    case FutOptConditionMarketType::OptionNight: return "P";
  }
  // Reached when the enum holds a value outside the four named cases, such as one cast from an
  // integer; the stock letter is the fallback. A market added to the enum needs its own case above
  // to avoid ending here.
  return "T";
}

base::Result<ConditionOrderResult> trail_profit_order(session::SdkCore& core,
                                                      const wire::Account& account,
                                                      const std::string& start_date,
                                                      const std::string& end_date,
                                                      wire::StopSign stop_sign,
                                                      const wire::TrailOrder& order) {
  // The callback captures the order by reference, which holds because place_trail runs it before
  // returning and does not store it.
  return place_trail(core, account, start_date, end_date, stop_sign, order,
                     wire::StockCommon::stock(), [&]() -> Built {
                       auto content = wire::to_content(order);
                       if (!content) return base::unexpected(std::move(content).error());
                       return std::pair{wire::condition_text(order), std::move(*content)};
                     });
}

base::Result<ConditionOrderResult> futopt_trail_profit_order(
    session::SdkCore& core, const wire::Account& account, const std::string& start_date,
    const std::string& end_date, wire::StopSign stop_sign, const wire::FutOptTrailOrder& order) {
  return place_trail(core, account, start_date, end_date, stop_sign, order,
                     wire::StockCommon::futopt(), [&]() -> Built {
                       // Converted once and used for both the content and the condition text, so
                       // the two name the same contract. The local year is read when the callback
                       // runs, after the order and the dates have been checked.
                       const auto symbol =
                           wire::convert_futopt_symbol(order.symbol, wire::local_year());
                       auto content = wire::to_content(order, symbol);
                       if (!content) return base::unexpected(std::move(content).error());
                       return std::pair{wire::condition_text(order, symbol), std::move(*content)};
                     });
}

base::Result<Details> query_trail_order(session::SdkCore& core, const wire::Account& account,
                                        Market market) {
  if (auto gate = check_ready(core, account, market); !gate) return base::unexpected(gate.error());
  json::Value request = query_base(account, market);
  // Uses the same kind numbers as placing. A FutureNight query thus sends marketType "G" with
  // "2305", and a query without a market sends "T" with "1308".
  request["orderKindNo"] = market ? "2305" : "1308";
  return run_query(core, market, "QMT01", request, "[query_trail_order]: ");
}

base::Result<Details> query_trail_order_history(session::SdkCore& core,
                                                const wire::Account& account,
                                                const std::string& start_date,
                                                const std::string& end_date, Market market) {
  if (auto gate = check_ready(core, account, market); !gate) return base::unexpected(gate.error());
  // Both dates are converted before the request is built, so a malformed one ends the call with
  // nothing queried. The start is tried first.
  auto start = to_slash_date(start_date);
  if (!start) return base::unexpected(std::move(start).error());
  auto end = to_slash_date(end_date);
  if (!end) return base::unexpected(std::move(end).error());
  json::Value request = query_base(account, market);
  request["stDate"] = std::move(*start);
  request["endDate"] = std::move(*end);
  return run_query(core, market, "QMH01", request, "[query_trail_order_history]: ");
}

}  // namespace zelto::trade::conditional
