/*
 * Turns condition orders into the text and JSON fields that are sent. Decimal price texts go
 * through one digit-based scaler, hundredths, with a rounding mode that differs between order
 * prices and trigger values. An order's content starts from shared defaults, gains price, side and
 * time in force, then the fields of its market; the close-out and leg functions take such a
 * content by value and overwrite the parts that differ, so it must be filled before they run. The
 * first failure stops the build and is returned as an error result. Nothing is kept between calls.
 */
#include "core/wire/condition_content.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "core/wire/futopt_symbol.h"

namespace zelto::wire {

using base::ContractError;
using base::SdkError;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

base::Error price_refused(std::string_view text) {
  return SdkError(ContractError{ContractError::Kind::PriceFormatError, {}, {}, std::string(text)});
}

base::Error unsupported() {
  return SdkError(ContractError{ContractError::Kind::UnsupportedUndefinedError});
}

// How an exact half is settled: 234.5 becomes 235 with AwayFromZero and 234 with ToEven, while
// 235.5 becomes 236 with both.
enum class Halves { AwayFromZero, ToEven };

// The decimal text ([+-] digits [. digits] [e [+-] digits], at least one
// mantissa digit) times 100, rounded; none when it is not such a text or the
// result leaves the signed 32-bit range. Works on the digits, so "19.99"
// gives 1999 exactly.
std::optional<std::int32_t> hundredths(std::string_view t, Halves halves) {
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  std::string digits;
  long long shift = 2;  // value = digits * 10^(shift - 2) before the scaling by 100
  for (; i < t.size() && is_digit(t[i]); ++i) digits += t[i];
  if (i < t.size() && t[i] == '.') {
    // Each fraction digit lowers shift by one, so 19.99 ends with digits 1999 and shift 0, and
    // 580.5 with digits 5805 and shift 1.
    for (++i; i < t.size() && is_digit(t[i]); ++i, --shift) digits += t[i];
  }
  // Refuses an empty text, a lone sign or point, and words such as nan; .5 and 5. both pass, since
  // one digit on either side is enough.
  if (digits.empty()) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool exp_negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) exp_negative = t[i++] == '-';
    long long exp = 0;
    bool exp_digit = false;
    while (i < t.size() && is_digit(t[i])) {
      // Stops growing the exponent once it reaches 100000 so that it cannot overflow, while the
      // loop still consumes the remaining digits.
      if (exp < 100000) exp = exp * 10 + (t[i] - '0');
      ++i;
      exp_digit = true;
    }
    if (!exp_digit) return std::nullopt;
    shift += exp_negative ? -exp : exp;
  }
  if (i != t.size()) return std::nullopt;

  const std::size_t first = digits.find_first_not_of('0');
  // Zero is settled before any length check, so 0e999 is 0 and not out of range; past this point
  // the first digit is nonzero.
  if (first == std::string::npos) return 0;
  digits.erase(0, first);

  // Whole part and the rounding decision.
  std::string whole;
  bool round_up = false;
  if (shift >= 0) {
    // With a nonzero first digit, more than 12 digits is far beyond 32 bits; refusing here also
    // keeps a huge exponent from building a huge string.
    if (static_cast<long long>(digits.size()) + shift > 12) return std::nullopt;
    whole = digits + std::string(static_cast<std::size_t>(shift), '0');
  } else {
    const long long cut = static_cast<long long>(digits.size()) + shift;  // digits kept
    // When no digit is kept, the zeros between the units place and the first digit must be put
    // back: 0.0009 has cut -1 and dropped 09, which rounds to 0, whereas a bare 9 would round up
    // to 1.
    const std::string dropped =
        cut > 0 ? digits.substr(static_cast<std::size_t>(cut))
                : std::string(static_cast<std::size_t>(-cut), '0') + digits;
    whole = cut > 0 ? digits.substr(0, static_cast<std::size_t>(cut)) : "";
    if (whole.size() > 12) return std::nullopt;
    const char lead = dropped.front();
    const bool rest_nonzero = dropped.find_first_not_of('0', 1) != std::string::npos;
    if (lead > '5' || (lead == '5' && rest_nonzero)) {
      round_up = true;
    } else if (lead == '5') {  // an exact half
      // An empty whole part counts as zero and so as even: 0.005 gives 0 with ToEven and 1 with
      // AwayFromZero.
      const bool odd = !whole.empty() && ((whole.back() - '0') % 2 == 1);
      round_up = halves == Halves::AwayFromZero || odd;
    }
  }
  long long magnitude = 0;
  for (char c : whole) magnitude = magnitude * 10 + (c - '0');
  if (round_up) ++magnitude;
  const long long value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The byte position where the last `n` characters of `s` begin (0 when it has
// no more than n); a character is a UTF-8 sequence, so no cut splits one.
std::size_t last_chars_start(std::string_view s, std::size_t n) {
  std::size_t pos = s.size();
  while (n > 0 && pos > 0) {
    --pos;
    while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) --pos;
    --n;
  }
  return n > 0 ? 0 : pos;
}

std::size_t char_count(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Falls back to the product text itself when the lookup has no id, so an unknown product does not
// make the conversion fail.
std::string product_id_or_code(std::string_view product) {
  if (auto id = futures_product_id(product)) return std::string(*id);
  return std::string(product);
}

// All but the last `n` characters as their product id, then those characters.
std::string split_from_end(std::string_view symbol, std::size_t n) {
  // With n or fewer characters the split point is 0, so the whole symbol becomes the tail. For n
  // of 7, ABC18000C4 splits into ABC, which is looked up, and 18000C4, which is kept.
  const std::size_t at = char_count(symbol) > n ? last_chars_start(symbol, n) : 0;
  return product_id_or_code(symbol.substr(0, at)) + std::string(symbol.substr(at));
}

// Parsing comes first because it yields the full expiry; the fallback only separates the last two
// characters, so an unparsed ABCD5 becomes the id of ABC, or ABC itself, followed by D5.
std::string short_symbol(std::string_view symbol, int current_year) {
  if (auto parsed = parse_future_symbol(symbol, current_year)) {
    return product_id_or_code(parsed->product) + parsed->expiry;
  }
  return split_from_end(symbol, 2);
}

bool is_price_trigger(TriggerContent t) {
  return t == TriggerContent::BidPrice || t == TriggerContent::AskPrice ||
         t == TriggerContent::MatchedPrice;
}

bool is_night(FutOptConditionMarketType m) {
  return m == FutOptConditionMarketType::FutureNight ||
         m == FutOptConditionMarketType::OptionNight;
}

// The text shared by both forms, given the letter and symbol field of a
// non-scheduled condition.
base::Result<std::string> join_trigger(const Condition& c, std::string letter,
                                       std::string symbol_field) {
  std::string value = c.trigger_value;
  // Scheduled is tested before the price check, so its value is never scaled and the letter and
  // symbol passed in are discarded.
  if (c.market_type == TradingType::Scheduled) {
    letter = "N";
    symbol_field = "TIME";
  } else if (is_price_trigger(c.trigger)) {
    auto scaled = trigger_hundredths(c.trigger_value);
    if (!scaled) return base::unexpected(std::move(scaled).error());
    value = std::move(*scaled);
  }
  // A matched price of 580.5 or more on stock 1234 in a board-lot order reads T,1234,MP,58050,1.
  return letter + "," + symbol_field + "," + std::string(wire_code(c.trigger)) + "," + value +
         "," + std::string(wire_code(c.comparison));
}

base::Result<std::string> side_code(BSAction side) {
  switch (side) {
    case BSAction::Buy: return std::string("B");
    case BSAction::Sell: return std::string("S");
    default: return base::unexpected(unsupported());
  }
}

base::Result<std::string> opposite_side_code(BSAction side) {
  switch (side) {
    case BSAction::Buy: return std::string("S");
    case BSAction::Sell: return std::string("B");
    default: return base::unexpected(unsupported());
  }
}

// Hundredths of a limit price ("0" when there is none); 0 for other types.
base::Result<std::int32_t> limit_price(bool is_limit, const std::optional<std::string>& price) {
  // Returns before the price text is read, so leftover text on a market order cannot cause an
  // error.
  if (!is_limit) return 0;
  return price_hundredths(price ? *price : std::string("0"));
}

// The content fields both order kinds share.
OrderContent base_content() {
  OrderContent c;
  c.convertKind = "0";
  c.convertValue = 0;
  c.offsetType = " ";
  c.diff = 0;
  c.notify = "O";
  c.amount = 0;
  c.stockNosLimit = 0;
  c.telNo = 0;
  c.dayTradeID = "";
  c.InputMark = "0";
  return c;
}

// Shared by the stock and futures/options legs. The parent's content arrives by value, and
// whatever is not overwritten here, such as stockNos and ticketID, carries over to the leg.
template <class Leg>
base::Result<OrderContent> leg_content(OrderContent c, const Leg& leg,
                                       std::optional<std::string> order_kind,
                                       const std::optional<std::string>& end_date,
                                       std::optional<bool> intraday,
                                       std::string_view account_type, BSAction side) {
  auto price = limit_price(leg.price_type == decltype(leg.price_type)::Limit, leg.price);
  if (!price) return base::unexpected(std::move(price).error());
  c.price = *price;
  auto cond = time_in_force_condition_code(leg.time_in_force);
  if (!cond) return base::unexpected(std::move(cond).error());
  c.orderCond = std::move(*cond);
  c.priceMark = std::string(wire_code(leg.price_type));
  c.orderKind = std::move(order_kind);
  auto opposite = opposite_side_code(side);
  if (!opposite) return base::unexpected(std::move(opposite).error());
  c.buySell = std::move(*opposite);
  // An account type other than these two keeps the parent's offsetType. For stock, intraday
  // matters only with an end date, and when it is not given it counts as false, giving 1.
  if (account_type == "stock") {
    c.offsetType = !end_date ? "0" : (intraday.value_or(false) ? "2" : "1");
  } else if (account_type == "futopt") {
    c.openOffsetKind = "1";
    c.offsetType = "2";
  }
  return c;
}

// The content of an order: the shared fields, then its price, side and
// time-in-force codes, checked in that order.
template <class Order>
base::Result<OrderContent> priced_content(const Order& order) {
  OrderContent c = base_content();
  auto price = limit_price(order.price_type == decltype(order.price_type)::Limit, order.price);
  if (!price) return base::unexpected(std::move(price).error());
  c.price = *price;
  auto side = side_code(order.buy_sell);
  if (!side) return base::unexpected(std::move(side).error());
  c.buySell = std::move(*side);
  auto cond = time_in_force_condition_code(order.time_in_force);
  if (!cond) return base::unexpected(std::move(cond).error());
  c.orderCond = std::move(*cond);
  return c;
}

}  // namespace

base::Result<std::int32_t> price_hundredths(std::string_view text) {
  auto v = hundredths(text, Halves::AwayFromZero);
  if (!v) return base::unexpected(price_refused(text));
  return *v;
}

// Rounds halves to even, so 2.345 becomes the text 234 here but the number 235 in
// price_hundredths; the two must not be swapped.
base::Result<std::string> trigger_hundredths(std::string_view text) {
  auto v = hundredths(text, Halves::ToEven);
  if (!v) return base::unexpected(price_refused(text));
  return std::to_string(*v);
}

std::string convert_futopt_symbol(std::string_view symbol, int current_year) {
  // Length is counted in characters, not bytes, so a multi-byte product name does not push a short
  // symbol into the long rule.
  if (char_count(symbol) < 8) return short_symbol(symbol, current_year);
  return split_from_end(symbol, 7);
}

// Chooses the rule by the order's market, not by length as convert_futopt_symbol does, so a short
// option symbol is not parsed as a future.
std::string futopt_content_symbol(const FutOptConditionOrder& order, int current_year) {
  switch (order.market_type) {
    case FutOptConditionMarketType::Option:
    case FutOptConditionMarketType::OptionNight: return split_from_end(order.symbol, 7);
    default: return short_symbol(order.symbol, current_year);
  }
}

base::Result<std::string> trigger_text(const Condition& c, const ConditionOrder& order) {
  const bool board_lot = order.market_type == ConditionMarketType::Common ||
                         order.market_type == ConditionMarketType::Fixing;
  const char* letter = c.market_type == TradingType::Index ? "I" : (board_lot ? "T" : "S");
  return join_trigger(c, letter, c.symbol);
}

base::Result<std::string> trigger_text(const Condition& c, const FutOptConditionOrder& order,
                                       int current_year) {
  // The length comes from the condition's symbol but day or night from the order's market, so a
  // long symbol in a FutureNight order gets P.
  const bool long_symbol = char_count(c.symbol) >= 8;
  const bool night = is_night(order.market_type);
  const char* letter = c.market_type == TradingType::Index
                           ? "I"
                           : (long_symbol ? (night ? "P" : "O") : (night ? "G" : "F"));
  return join_trigger(c, letter, convert_futopt_symbol(c.symbol, current_year));
}

base::Result<OrderContent> to_order_content(const ConditionOrder& order) {
  auto content = priced_content(order);
  if (!content) return content;
  OrderContent& c = *content;
  const bool board_lot = order.market_type == ConditionMarketType::Common ||
                         order.market_type == ConditionMarketType::Fixing;
  c.leadingCode = board_lot ? "01"
                  : order.market_type == ConditionMarketType::Odd ? "02"
                                                                  : "03";
  c.marketType = "T";
  c.orderKind = std::string(wire_code(order.order_type));
  c.priceMark = std::string(wire_code(order.price_type));
  // Board lots are sent as a count of 1000-share lots: 5000 becomes 5. The division drops a
  // remainder, so it relies on validate having refused quantities that are not whole lots.
  c.stockNos = board_lot ? order.quantity / 1000 : order.quantity;
  c.ticketID = order.symbol;
  return content;
}

base::Result<OrderContent> to_order_content(const FutOptConditionOrder& order, int current_year) {
  auto content = priced_content(order);
  if (!content) return content;
  OrderContent& c = *content;
  // Tested after the price, side and time in force, so an error in one of those is reported first;
  // the dereference further down depends on this check.
  if (!order.lot) return base::unexpected(SdkError(SdkError::Kind::OtherError, "need lot value"));
  switch (order.market_type) {
    case FutOptConditionMarketType::Future: c.marketType = "F"; break;
    case FutOptConditionMarketType::Option: c.marketType = "O"; break;
    case FutOptConditionMarketType::FutureNight: c.marketType = "G"; break;
    case FutOptConditionMarketType::OptionNight: c.marketType = "P"; break;
  }
  c.openOffsetKind = order.order_type == FutOptConditionOrderType::New ? "0" : "1";
  c.priceMark = std::string(wire_code(order.price_type));
  c.stockNos = *order.lot;
  c.ticketID = futopt_content_symbol(order, current_year);
  return content;
}

// Expects the content already built for the opening order and turns it into its counterpart;
// symbol, quantity and time-in-force code stay as they were.
base::Result<OrderContent> day_trade_close_content(OrderContent c,
                                                   const ConditionDayTrade& day_trade,
                                                   const ConditionOrder& order) {
  auto price = limit_price(day_trade.price_type == ConditionPriceType::Limit, day_trade.price);
  if (!price) return base::unexpected(std::move(price).error());
  c.price = *price;
  c.offsetType = "0";
  c.priceMark = std::string(wire_code(day_trade.price_type));
  auto opposite = opposite_side_code(order.buy_sell);
  if (!opposite) return base::unexpected(std::move(opposite).error());
  c.buySell = std::move(*opposite);
  switch (order.order_type) {
    // The two codes cross over: Margin is 1 and Short 2 when opening, but 2 and 1 when closing.
    // DayTrade opens as 9 and closes as 0 through the default.
    case ConditionOrderType::Margin: c.orderKind = "2"; break;
    case ConditionOrderType::Short: c.orderKind = "1"; break;
    default: c.orderKind = "0"; break;
  }
  return c;
}

base::Result<OrderContent> tpsl_leg_content(OrderContent content, const TPSLOrder& leg,
                                            const std::optional<std::string>& end_date,
                                            std::optional<bool> intraday,
                                            std::string_view account_type, BSAction side) {
  return leg_content(std::move(content), leg, std::string(wire_code(leg.order_type)), end_date,
                     intraday, account_type, side);
}

base::Result<OrderContent> tpsl_leg_content(OrderContent content, const FutOptTPSLOrder& leg,
                                            const std::optional<std::string>& end_date,
                                            std::optional<bool> intraday,
                                            std::string_view account_type, BSAction side) {
  return leg_content(std::move(content), leg, std::nullopt, end_date, intraday, account_type,
                     side);
}

json::Value order_content_json(const OrderContent& c) {
  json::Value o = json::Value::object();
  // Three ways to write a field: always, only when it has a value, or as null when it has none.
  // Moving a key from one helper to another changes the JSON the receiver gets.
  auto put = [&](const char* key, const auto& v) { o[key] = v; };
  auto put_if = [&](const char* key, const auto& v) {
    if (v) o[key] = *v;
  };
  auto put_or_null = [&](const char* key, const auto& v) {
    if (v) {
      o[key] = *v;
    } else {
      o[key] = nullptr;
    }
  };
  put("ID", c.ID);
  put("acno", c.acno);
  put_if("brokerId", c.brokerId);
  put("buySell", c.buySell);
  put_if("buySell2", c.buySell2);
  put("convertKind", c.convertKind);
  put("convertValue", c.convertValue);
  put_if("offsetType", c.offsetType);
  put_if("diff", c.diff);
  put_if("gpid", c.gpid);
  put_if("gpid2", c.gpid2);
  put_if("leadingCode", c.leadingCode);
  put("marketType", c.marketType);
  put("notify", c.notify);
  put_if("openOffsetKind", c.openOffsetKind);
  put_or_null("orderCond", c.orderCond);
  put_or_null("orderKind", c.orderKind);
  put("price", c.price);
  put("priceMark", c.priceMark);
  put_or_null("amount", c.amount);
  put("stockNos", c.stockNos);
  put_or_null("stockNosLimit", c.stockNosLimit);
  put_or_null("telNo", c.telNo);
  put("ticketID", c.ticketID);
  put_if("ticketID2", c.ticketID2);
  put("unit", c.unit);
  put_or_null("dayTradeID", c.dayTradeID);
  put("IPAddress", c.IPAddress);
  put("InputMark", c.InputMark);
  return o;
}

json::Value subscription_json(const ConditionSubscription& s) {
  json::Value o = json::Value::object();
  o["stDate"] = s.stDate;
  o["endDate"] = s.endDate;
  o["endTime"] = s.endTime;
  o["autoCancelMark"] = s.autoCancelMark;
  o["subscribeCh"] = s.subscribeCh;
  o["subscribeUser"] = s.subscribeUser;
  o["stopSign"] = std::string(wire_code(s.stopSign));
  o["orderKindNo"] = s.orderKindNo;
  o["orderLevel"] = s.orderLevel;
  o["sc1"] = s.sc1;
  // The optional second entries are left out entirely, not written as null.
  if (s.sc2) o["sc2"] = *s.sc2;
  o["si1"] = order_content_json(s.si1);
  if (s.si2) o["si2"] = order_content_json(*s.si2);
  return o;
}

// condition_night_code calls this too, so a change here also alters the night code given there.
std::optional<std::string> condition_line(FutOptConditionMarketType market_type) {
  switch (market_type) {
    case FutOptConditionMarketType::FutureNight: return "31";
    case FutOptConditionMarketType::OptionNight: return "32";
    default: return std::nullopt;
  }
}

}  // namespace zelto::wire
