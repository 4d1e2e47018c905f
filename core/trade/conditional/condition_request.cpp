#include "core/trade/conditional/condition_request.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "core/trade/common/query_dates.h"
#include "core/wire/condition_check.h"
#include "core/wire/condition_content.h"
#include "core/wire/contract_order.h"
#include "core/wire/login_payloads.h"

namespace zelto::trade::conditional {

using base::ContractError;
using base::SdkError;
using wire::Condition;
using wire::ConditionOrder;
using wire::ConditionSubscription;
using wire::FutOptConditionOrder;
using wire::OrderContent;
namespace chr = std::chrono;

namespace {

base::Error contract_error(ContractError e) { return SdkError(std::move(e)); }

// The two order kinds, as the generic builders see them.
base::Result<OrderContent> content_of(const ConditionOrder& order, const Identity&) {
  return wire::to_order_content(order);
}
base::Result<OrderContent> content_of(const FutOptConditionOrder& order, const Identity& id) {
  return wire::to_order_content(order, id.current_year);
}
base::Result<std::string> text_of(const Condition& c, const ConditionOrder& order,
                                  const Identity&) {
  return wire::trigger_text(c, order);
}
base::Result<std::string> text_of(const Condition& c, const FutOptConditionOrder& order,
                                  const Identity& id) {
  return wire::trigger_text(c, order, id.current_year);
}

// The order's content with the identity filled in.
template <class Order>
base::Result<OrderContent> identified_content(const Order& order, const Identity& id) {
  auto content = content_of(order, id);
  if (!content) return base::unexpected(std::move(content).error());
  set_condition_order_identity(*content, id.account, id.info);
  return content;
}

template <class Order>
base::Result<std::string> joined_texts(std::span<const Condition> conditions, const Order& order,
                                       const Identity& id) {
  std::string joined;
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    auto text = text_of(conditions[i], order, id);
    if (!text) return base::unexpected(std::move(text).error());
    if (i > 0) joined += ';';
    joined += *text;
  }
  return joined;
}

// The fields every request shares.
ConditionSubscription subscription(const std::string& start_date, const std::string& end_date,
                                   wire::StopSign stop_sign, std::string kind,
                                   const Identity& id) {
  ConditionSubscription s;
  s.stDate = start_date;
  s.endDate = end_date;
  s.subscribeCh = "32802";
  s.subscribeUser = id.info.ptid;
  s.stopSign = stop_sign;
  s.orderKindNo = std::move(kind);
  s.orderLevel = "0";
  return s;
}

template <class Order>
base::Result<ConditionSubscription> condition_request(const std::string& start_date,
                                                      const std::string& end_date,
                                                      wire::StopSign stop_sign,
                                                      std::span<const Condition> conditions,
                                                      const Order& order, std::string kind,
                                                      const Identity& id) {
  if (!wire::all_same_symbol(conditions)) {
    return base::unexpected(contract_error({ContractError::Kind::MultiConditionSymbolError}));
  }
  if constexpr (std::is_same_v<Order, FutOptConditionOrder>) {
    if (auto night = wire::check_night_time_conditions(order, conditions); !night)
      return base::unexpected(std::move(night).error());
  }
  auto content = identified_content(order, id);
  if (!content) return base::unexpected(std::move(content).error());
  auto sc1 = joined_texts(conditions, order, id);
  if (!sc1) return base::unexpected(std::move(sc1).error());
  ConditionSubscription s = subscription(start_date, end_date, stop_sign, std::move(kind), id);
  s.sc1 = std::move(*sc1);
  s.si1 = std::move(*content);
  return s;
}

template <class Order, class Settings>
base::Result<ConditionSubscription> tpsl_request(const std::string& start_date,
                                                 const std::string& end_date, const Order& order,
                                                 const Settings& settings,
                                                 const std::string& kind, const Identity& id) {
  if (!settings.tp && !settings.sl) {
    return base::unexpected(SdkError(SdkError::Kind::OtherError,
                                     "child_info holds neither a take-profit nor a stop-loss "
                                     "order"));
  }
  auto parent = identified_content(order, id);
  if (!parent) return base::unexpected(std::move(parent).error());
  const Condition base_condition{wire::TradingType::Reference, order.symbol,
                                 wire::TriggerContent::BidPrice, "",
                                 wire::Operator::GreaterThan};
  ConditionSubscription s = subscription(start_date, settings.end_date.value_or(end_date),
                                         settings.stop_sign, kind, id);
  s.orderLevel = "1";
  bool first = true;
  using Leg = std::decay_t<decltype(*settings.tp)>;
  const std::pair<const std::optional<Leg>*, wire::Operator> legs[] = {
      {&settings.tp, wire::Operator::GreaterThanOrEqual},
      {&settings.sl, wire::Operator::LessThanOrEqual}};
  for (const auto& [leg, comparison] : legs) {
    if (!*leg) continue;
    auto content = wire::tpsl_leg_content(*parent, **leg, settings.end_date, settings.intraday,
                                          id.account.account_type, order.buy_sell);
    if (!content) return base::unexpected(std::move(content).error());
    Condition trigger = base_condition;
    trigger.trigger_value = (*leg)->target_price;
    trigger.comparison = comparison;
    auto text = text_of(trigger, order, id);
    if (!text) return base::unexpected(std::move(text).error());
    if (first) {
      s.sc1 = std::move(*text);
      s.si1 = std::move(*content);
      first = false;
    } else {
      s.sc2 = std::move(*text);
      s.si2 = std::move(*content);
    }
  }
  return s;
}

template <class Settings>
base::Result<Settings> settings_for_wire(Settings settings) {
  if (settings.end_date) {
    auto date = to_slash_date(*settings.end_date);
    if (!date) return base::unexpected(std::move(date).error());
    settings.end_date = std::move(*date);
  }
  return settings;
}

std::string slash_text(chr::year_month_day d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d/%02u/%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return buf;
}

std::optional<chr::year_month_day> read_date(std::string_view text) {
  auto compact = normalise_query_date(text);  // "%Y%m%d", checked as a calendar date
  if (!compact) return std::nullopt;
  const int y = std::stoi(compact->substr(0, 4));
  const unsigned m = static_cast<unsigned>(std::stoi(compact->substr(4, 2)));
  const unsigned d = static_cast<unsigned>(std::stoi(compact->substr(6, 2)));
  return chr::year_month_day{chr::year{y}, chr::month{m}, chr::day{d}};
}

bool board_lot(const ConditionOrder& o) {
  return o.market_type != wire::ConditionMarketType::IntradayOdd;
}

bool is_option(const FutOptConditionOrder& o) {
  return o.market_type == wire::FutOptConditionMarketType::Option ||
         o.market_type == wire::FutOptConditionMarketType::OptionNight;
}

}  // namespace

void set_condition_order_identity(OrderContent& content, const wire::Account& account,
                                  const wire::PersonalInfo& info) {
  content.acno = account.account;
  content.unit = account.branch_no;
  content.ID = info.ptid;
  auto address = wire::login_ip_address(info);
  content.IPAddress = address ? std::move(*address) : std::string();
}

std::string single_kind_code(const ConditionOrder& order, const Condition&) {
  return board_lot(order) ? "1301" : "1305";
}

std::string single_kind_code(const FutOptConditionOrder& order, const Condition& condition) {
  const char* prefix = is_option(order) ? "3" : "2";
  switch (condition.trigger) {
    case wire::TriggerContent::BidPrice:
    case wire::TriggerContent::AskPrice:
    case wire::TriggerContent::MatchedPrice: return std::string(prefix) + "301";
    case wire::TriggerContent::TotalQuantity: return std::string(prefix) + "302";
    default: return "";
  }
}

std::string multi_kind_code(const ConditionOrder& order) {
  return board_lot(order) ? "1304" : "1305";
}

std::string multi_kind_code(const FutOptConditionOrder& order) {
  return is_option(order) ? "3304" : "2304";
}

base::Result<ConditionSubscription> build_condition_request(
    const std::string& start_date, const std::string& end_date, wire::StopSign stop_sign,
    std::span<const Condition> conditions, const ConditionOrder& order, const Identity& id) {
  return condition_request(start_date, end_date, stop_sign, conditions, order,
                           kind_code(order, conditions), id);
}

base::Result<ConditionSubscription> build_condition_request(
    const std::string& start_date, const std::string& end_date, wire::StopSign stop_sign,
    std::span<const Condition> conditions, const FutOptConditionOrder& order,
    const Identity& id) {
  return condition_request(start_date, end_date, stop_sign, conditions, order,
                           kind_code(order, conditions), id);
}

base::Result<ConditionSubscription> build_stop_request(
    const std::string& start_date, const std::string& end_date, wire::StopSign stop_sign,
    std::span<const Condition> conditions, const ConditionOrder& order, const Identity& id) {
  return condition_request(start_date, end_date, stop_sign, conditions, order, "1310", id);
}

base::Result<ConditionSubscription> build_tpsl_request(const std::string& start_date,
                                                       const std::string& end_date,
                                                       const ConditionOrder& order,
                                                       const wire::TPSLWrapper& settings,
                                                       const std::string& kind,
                                                       const Identity& id) {
  return tpsl_request(start_date, end_date, order, settings, kind, id);
}

base::Result<ConditionSubscription> build_tpsl_request(const std::string& start_date,
                                                       const std::string& end_date,
                                                       const FutOptConditionOrder& order,
                                                       const wire::FutOptTPSLWrapper& settings,
                                                       const std::string& kind,
                                                       const Identity& id) {
  return tpsl_request(start_date, end_date, order, settings, kind, id);
}

base::Result<wire::TPSLWrapper> tpsl_for_wire(wire::TPSLWrapper settings) {
  return settings_for_wire(std::move(settings));
}

base::Result<wire::FutOptTPSLWrapper> tpsl_for_wire(wire::FutOptTPSLWrapper settings) {
  return settings_for_wire(std::move(settings));
}

base::Result<ConditionSubscription> build_daytrade_open(
    const std::string& today, const std::string& end_time, wire::StopSign stop_sign,
    std::span<const Condition> conditions, const ConditionOrder& order, bool auto_cancel,
    const Identity& id) {
  auto content = identified_content(order, id);
  if (!content) return base::unexpected(std::move(content).error());
  auto sc1 = joined_texts(conditions, order, id);
  if (!sc1) return base::unexpected(std::move(sc1).error());
  ConditionSubscription s = subscription(today, today, stop_sign, "1309", id);
  s.endTime = end_time;
  s.autoCancelMark = auto_cancel ? "Y" : "N";
  s.sc1 = std::move(*sc1);
  s.si1 = std::move(*content);
  return s;
}

base::Result<ConditionSubscription> build_daytrade_close(const std::string& today,
                                                         const ConditionOrder& order,
                                                         const wire::ConditionDayTrade& day_trade,
                                                         bool fixed_session, const Identity& id) {
  auto content = identified_content(order, id);
  if (!content) return base::unexpected(std::move(content).error());
  auto close = wire::day_trade_close_content(std::move(*content), day_trade, order);
  if (!close) return base::unexpected(std::move(close).error());
  if (fixed_session) {
    close->priceMark = "A";
    close->price = 0;
  }
  const Condition at_time{wire::TradingType::Scheduled, "TIME", wire::TriggerContent::Time,
                          fixed_session ? "134000" : day_trade.day_trade_end_time,
                          wire::Operator::GreaterThanOrEqual};
  auto sc1 = wire::trigger_text(at_time, order);
  if (!sc1) return base::unexpected(std::move(sc1).error());
  ConditionSubscription s = subscription(today, today, wire::StopSign::Full, "1309", id);
  s.orderLevel = fixed_session ? "3" : "2";
  s.sc1 = std::move(*sc1);
  s.si1 = std::move(*close);
  return s;
}

base::Result<std::string> to_slash_date(std::string_view text) {
  auto date = read_date(text);
  if (!date) return base::unexpected(contract_error({ContractError::Kind::DateFormatError}));
  return slash_text(*date);
}

base::Result<std::string> check_date_within_days(std::string_view text, int days,
                                                 std::string_view name,
                                                 chr::year_month_day today) {
  auto date = read_date(text);
  if (!date) return base::unexpected(contract_error({ContractError::Kind::DateFormatError}));
  const chr::sys_days day{*date};
  const chr::sys_days first{today};
  if (day < first || day > first + chr::days(days)) {
    return base::unexpected(contract_error(ContractError{
        ContractError::Kind::DateOutOfRangeError, std::string(name), std::to_string(days)}));
  }
  return slash_text(*date);
}

chr::year_month_day local_today() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return chr::year_month_day{chr::year{tm.tm_year + 1900},
                             chr::month{static_cast<unsigned>(tm.tm_mon + 1)},
                             chr::day{static_cast<unsigned>(tm.tm_mday)}};
}

std::string utc8_slash_date(chr::system_clock::time_point now) {
  return slash_text(chr::year_month_day{chr::floor<chr::days>(now + chr::hours(8))});
}

}  // namespace zelto::trade::conditional
