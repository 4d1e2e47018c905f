/*
 * Checks trail orders and builds the condition text, kind code and order content of their
 * requests. Stock and futures/options orders have parallel overloads that share the helpers in the
 * unnamed namespace, and exact_hundredths_text serves both the price check and the price output.
 * Call validate first: the later steps do not report a bad price or an uneven quantity, though
 * to_content does check side and time in force again.
 */
#include "core/wire/trail_order.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/wire/condition.h"

namespace zelto::wire {
namespace {

using base::ContractError;
using base::OrderCheckError;

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

base::Error price_format_error(const std::string& price) {
  return base::SdkError(OrderCheckError{OrderCheckError::Kind::PriceFormatError, price});
}

base::Error unsupported_undefined() {
  return base::SdkError(OrderCheckError{OrderCheckError::Kind::UnsupportedUndefinedError});
}

// Also true for an empty text; exact_hundredths_text is what insists on at least one digit.
bool digits_and_stops(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// The piece after the first full stop, up to the next one or the end.
std::string_view second_piece(std::string_view text) {
  // "1.2.345" gives "2" here, so a second full stop is not caught by the length test but by
  // exact_hundredths_text.
  const auto stop = text.find('.');
  if (stop == std::string_view::npos) return {};
  const auto rest = text.substr(stop + 1);
  return rest.substr(0, rest.find('.'));
}

// Digits, full stops, a number (the two-decimal rule apart), and hundredths
// that fit 32 bits.
base::Result<void> check_price(const std::string& price, bool at_most_two_decimals) {
  if (!digits_and_stops(price)) return base::unexpected(price_format_error(price));
  if (at_most_two_decimals && second_piece(price).size() > 2) {
    return base::unexpected(price_format_error(price));
  }
  const auto hundredths = exact_hundredths_text(price);
  if (!hundredths) return base::unexpected(price_format_error(price));
  // Only whole hundredths count towards the limit: "1234.5" is checked as 1234. Without a stop,
  // find returns npos and substr keeps the whole text. The price "21474836.47" passes and
  // "21474836.48" fails.
  const auto whole = std::string_view(*hundredths).substr(0, hundredths->find('.'));
  std::int64_t value = 0;
  const auto read = std::from_chars(whole.data(), whole.data() + whole.size(), value);
  // A run of digits too long for 64 bits leaves value at 0 and is reported only through ec, so
  // both tests are needed.
  if (read.ec != std::errc() || value > kInt32Max) {
    return base::unexpected(price_format_error(price));
  }
  return {};
}

// Accepts listed values only, so a variant added to either enumeration is refused until it is
// named here.
base::Result<void> check_side_and_time(BSAction buy_sell, TimeInForce time_in_force) {
  if (buy_sell != BSAction::Buy && buy_sell != BSAction::Sell) {
    return base::unexpected(unsupported_undefined());
  }
  switch (time_in_force) {
    case TimeInForce::ROD:
    case TimeInForce::FOK:
    case TimeInForce::IOC: return {};
    default: return base::unexpected(unsupported_undefined());
  }
}

// Refuses the same sides as check_side_and_time, but with a ContractError, for content built
// without a prior validate.
base::Result<std::string> side_code(BSAction buy_sell) {
  if (buy_sell == BSAction::Buy) return std::string("B");
  if (buy_sell == BSAction::Sell) return std::string("S");
  return base::unexpected(
      base::SdkError(ContractError{ContractError::Kind::UnsupportedUndefinedError}));
}

// The parts both kinds of content share; the side and time in force checked.
base::Result<OrderContent> common_content(BSAction buy_sell, TimeInForce time_in_force,
                                          bool market_price, std::int32_t diff) {
  auto side = side_code(buy_sell);
  if (!side) return base::unexpected(std::move(side).error());
  auto cond = time_in_force_condition_code(time_in_force);
  if (!cond) return base::unexpected(std::move(cond).error());
  OrderContent c;
  c.buySell = std::move(*side);
  c.convertKind = "0";
  c.convertValue = 0;
  c.offsetType = "2";
  // A market order leaves diff unset, whatever the order record holds.
  if (!market_price) c.diff = diff;
  c.leadingCode = "01";
  c.notify = "O";
  c.orderCond = std::move(*cond);
  c.price = 0;
  c.amount = 0;
  c.stockNosLimit = 0;
  c.telNo = 0;
  c.InputMark = "0";
  return c;
}

// The "0" stands in for a text that check_price would have refused, so the failure goes unreported
// here.
std::string price_field(const std::string& price) {
  return exact_hundredths_text(price).value_or("0");
}

}  // namespace

std::optional<std::string> exact_hundredths_text(std::string_view price) {
  if (!digits_and_stops(price)) return std::nullopt;
  if (std::count(price.begin(), price.end(), '.') > 1) return std::nullopt;
  const auto stop = price.find('.');
  const std::string_view whole = price.substr(0, stop);
  std::string fraction(stop == std::string_view::npos ? std::string_view{}
                                                      : price.substr(stop + 1));
  if (whole.empty() && fraction.empty()) return std::nullopt;
  // Pads to two digits so the shift has something to move: "5" becomes "50". The max keeps longer
  // fractions from being cut by resize.
  fraction.resize(std::max<std::size_t>(fraction.size(), 2), '0');

  std::string shifted = std::string(whole) + fraction.substr(0, 2);
  std::string rest = fraction.substr(2);
  // One digit must remain: "0.00" gives "000", where the search finds nothing and min picks 2,
  // leaving "0". The subtraction cannot wrap, since shifted has at least two characters.
  shifted.erase(0, std::min(shifted.find_first_not_of('0'), shifted.size() - 1));
  // If rest is all zeros, npos + 1 wraps to 0 and everything is erased, so "1.2500" gives "125"
  // without a stop.
  rest.erase(rest.find_last_not_of('0') + 1);
  if (!rest.empty()) shifted += "." + rest;
  return shifted;
}

base::Result<void> validate(const TrailOrder& order) {
  if (auto price = check_price(order.price, true); !price) return price;
  if (auto side = check_side_and_time(order.buy_sell, order.time_in_force); !side) return side;
  // Widened before multiplying, as the product can exceed 32 bits: 21474836 passes as 2147483600,
  // while 21474837 is refused.
  const std::int64_t scaled = std::int64_t{order.percentage} * 100;
  if (scaled > kInt32Max || scaled < std::numeric_limits<std::int32_t>::min()) {
    return base::unexpected(
        base::SdkError(OrderCheckError{OrderCheckError::Kind::ParamError, "percentage"}));
  }
  // to_content divides by 1000, so a remainder would be lost there: 2500 would travel as 2.
  if (order.quantity % 1000 != 0) {
    return base::unexpected(base::SdkError(
        OrderCheckError{OrderCheckError::Kind::QuantityUnitError, {}, order.quantity}));
  }
  return {};
}

base::Result<void> validate(const FutOptTrailOrder& order) {
  // Longer fractions are allowed here: "12.345" passes and travels as 1234.5, while a stock order
  // with it is refused.
  if (auto price = check_price(order.price, false); !price) return price;
  switch (order.price_type) {
    case FutOptConditionPriceType::Market:
    case FutOptConditionPriceType::LimitUp:
    case FutOptConditionPriceType::LimitDown:
      return base::unexpected(
          base::SdkError(ContractError{ContractError::Kind::WrongTPSLPriceType}));
    default: break;
  }
  return check_side_and_time(order.buy_sell, order.time_in_force);
}

// Price "19.99", percentage 5 and direction Up end the text with "MP,1999?500,U".
std::string condition_text(const TrailOrder& order) {
  const std::int64_t percentage = std::int64_t{order.percentage} * 100;
  return "A," + order.symbol + ",MP," + price_field(order.price) + "?" +
         std::to_string(percentage) + "," + (order.direction == Direction::Up ? "U" : "D");
}

// Unlike the percentage, tick_num is written unscaled: price "12.345" with 3 ticks and a direction
// other than Up ends in "MP,1234.5?3,DT".
std::string condition_text(const FutOptTrailOrder& order, std::string_view symbol) {
  return "B," + std::string(symbol) + ",MP," + price_field(order.price) + "?" +
         std::to_string(order.tick_num) + "," + (order.direction == Direction::Up ? "UT" : "DT");
}

// The parameter only selects the overload; no field is read.
std::string_view kind_code(const TrailOrder&) { return "1308"; }
std::string_view kind_code(const FutOptTrailOrder&) { return "2305"; }

base::Result<OrderContent> to_content(const TrailOrder& order) {
  auto c = common_content(order.buy_sell, order.time_in_force,
                          order.price_type == ConditionPriceType::Market, order.diff);
  if (!c) return c;
  c->marketType = "T";
  c->orderKind = std::string(wire_code(order.order_type));
  c->priceMark = std::string(wire_code(order.price_type));
  // Board lots: a quantity of 3000 gives 3.
  c->stockNos = order.quantity / 1000;
  c->ticketID = order.symbol;
  return c;
}

base::Result<OrderContent> to_content(const FutOptTrailOrder& order, std::string_view symbol) {
  auto c = common_content(order.buy_sell, order.time_in_force,
                          order.price_type == FutOptConditionPriceType::Market, order.diff);
  if (!c) return c;
  c->marketType = "F";
  // Every order type other than New is sent as "1".
  c->openOffsetKind = order.order_type == FutOptConditionOrderType::New ? "0" : "1";
  c->orderKind = std::string();
  c->priceMark = std::string(wire_code(order.price_type));
  c->stockNos = order.lot;
  // Takes the symbol passed in, not order.symbol; condition_text must be given the same one for
  // both parts to name one contract.
  c->ticketID = std::string(symbol);
  return c;
}

}  // namespace zelto::wire
