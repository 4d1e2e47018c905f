/*
 * Turns numeric wire codes into trading enumerations in two steps: read a signed 64-bit integer,
 * then look it up in a table function. The tables are plain switches that give a value for every
 * code and log those they do not map to an ordinary variant. Two templates wrap a table into a
 * required or an optional reader, and the exported constants pair the json::Value and
 * json::FastValue instances of each. The call/put reader that can fail on a code is written
 * separately, because a table has no way to report failure.
 */
#include "core/wire/field_readers.h"

#include <string>

#include "core/log/log.h"

namespace zelto::wire {
namespace {


// Code and piece are joined with nothing between them, so each piece has to bring its own leading
// comma and space: 3 gives "3, parse BSAction UnSupported Enum".
void log_code(std::int64_t code, std::string_view piece) {
  ZLOG_INFO(kUtilsLogTarget, "{}{}", code, piece);
}

template <class E>
E unsupported(std::int64_t code, std::string_view piece) {
  log_code(code, piece);
  return E::UnSupported;
}
template <class E>
E undefined(std::int64_t code, std::string_view piece) {
  log_code(code, piece);
  return E::UnDefined;
}

// A code reader: the i64 step, then the table; for either value backend.
template <auto Table, class V>
auto required_code(const V& v) -> json::ReadResult<decltype(Table(0))> {
  // A value that is not an integer fails here, before the table runs, so it writes no log line
  // from this file. The Table(0) in the return type is never evaluated and logs nothing either.
  auto code = json::read_i64(v);
  if (!code) return json::fail(std::move(code).error());
  return Table(*code);
}
template <auto Table, class V>
auto optional_code(const V& v) -> json::ReadResult<std::optional<decltype(Table(0))>> {
  using E = decltype(Table(0));
  // Null is tested before the integer step, which would otherwise reject it. An empty optional
  // thus means null, while an unknown code gives an optional holding UnDefined.
  if (v.is_null()) return std::optional<E>{};
  auto code = json::read_i64(v);
  if (!code) return json::fail(std::move(code).error());
  return std::optional<E>{Table(*code)};
}

}  // namespace

BSAction bs_action_from_code(std::int64_t code) {
  switch (code) {
    case 1: return BSAction::Buy;
    case 2: return BSAction::Sell;
    // Listed codes become UnSupported; without this line they would fall to the default and become
    // UnDefined, with a different log text. For example, 11 gives UnSupported and 4 gives
    // UnDefined.
    case 3: case 11: case 12: case 101: case 102:
      return unsupported<BSAction>(code, ", parse BSAction UnSupported Enum");
    default: return undefined<BSAction>(code, ", parse BSAction Undefined Enum");
  }
}

OrderType order_type_from_code(std::int64_t code) {
  switch (code) {
    case 0: return OrderType::Stock;
    case 3: return OrderType::Margin;
    case 4: return OrderType::Short;
    case 6: return OrderType::SBL;
    case 10: return OrderType::DayTrade;
    case 5: case 13: case 14:
      return unsupported<OrderType>(code, ", parse OrderType UnSupported Enum");
    default: return undefined<OrderType>(code, ", parse OrderType Undefined Enum");
  }
}

// The same number differs in meaning from the stock table: 0 is New here but Stock there, 4 is
// FdayTrade here but Short there, and 3 is UnSupported here but Margin there. The two tables
// cannot be swapped.
FutOptOrderType futopt_order_type_from_code(std::int64_t code) {
  switch (code) {
    case 0: return FutOptOrderType::New;
    case 1: return FutOptOrderType::Close;
    case 2: return FutOptOrderType::Auto;
    case 4: return FutOptOrderType::FdayTrade;
    case 3: case 9:
      return unsupported<FutOptOrderType>(code, ", parse FutOptOrderType UnSupported Enum");
    default: return undefined<FutOptOrderType>(code, ", parse FutOptOrderType Undefined Enum");
  }
}

// The codes are not variant positions, so a cast would not do: 20 gives IOC, while 2 gives
// UnDefined.
TimeInForce time_in_force_from_code(std::int64_t code) {
  switch (code) {
    case 0: return TimeInForce::ROD;
    case 10: return TimeInForce::FOK;
    case 20: return TimeInForce::IOC;
    case 100: return unsupported<TimeInForce>(code, ", parse TimeInForce UnSupported Enum");
    default: return undefined<TimeInForce>(code, ", parse TimeInForce Undefined Enum");
  }
}

// Here 1 and 2 are the limit-up and limit-down prices and 15 is UnSupported; the futures/options
// table below treats these three codes the other way round.
PriceType price_type_from_code(std::int64_t code) {
  switch (code) {
    case 0: return PriceType::Limit;
    case 10: return PriceType::Market;
    case 1: return PriceType::LimitUp;
    case 2: return PriceType::LimitDown;
    case 21: return PriceType::Reference;
    case 15: case 40: case 41:
      return unsupported<PriceType>(code, ", parse PriceType UnSupported Enum");
    default: return undefined<PriceType>(code, ", parse PriceType Undefined Enum");
  }
}

// Code 15 is RangeMarket here, while 1 and 2 are UnSupported. Codes 0, 10 and 21 give variants of
// the same name as in the stock table.
FutOptPriceType futopt_price_type_from_code(std::int64_t code) {
  switch (code) {
    case 0: return FutOptPriceType::Limit;
    case 10: return FutOptPriceType::Market;
    case 15: return FutOptPriceType::RangeMarket;
    case 21: return FutOptPriceType::Reference;
    case 1: case 2: case 40: case 41:
      return unsupported<FutOptPriceType>(code, ", parse FutOptPriceType UnSupported Enum");
    default: return undefined<FutOptPriceType>(code, ", parse FutOptPriceType Undefined Enum");
  }
}

// This table has no UnSupported case: 3 gives UnDefined and one log line, and the record can still
// be read. option_call_put below fails on the same code.
CallPut one_or_two_from_code(std::int64_t code) {
  switch (code) {
    case 1: return CallPut::Call;
    case 2: return CallPut::Put;
    default: return undefined<CallPut>(code, ", parse CallPut Undefined Enum");
  }
}

namespace {
template <class V>
json::ReadResult<std::optional<CallPut>> option_call_put(const V& v) {
  if (v.is_null()) return std::optional<CallPut>{};
  auto code = json::read_i64(v);
  if (!code) return json::fail(std::move(code).error());
  if (*code == 1) return std::optional<CallPut>{CallPut::Call};
  if (*code == 2) return std::optional<CallPut>{CallPut::Put};
  // The log line is written before the failure is returned, for both backends, so a rejected code
  // still leaves a trace.
  log_code(*code, ", parse CallPut Undefined Enum");
  // The backend is chosen at compile time. Only the json::Value branch builds a message, such as
  // "3 parse CallPut to Enum error"; the json::FastValue branch fails without giving the code.
  if constexpr (std::is_same_v<V, json::FastValue>) {
    return json::fast_fail();
  } else {
    return json::fail(json::ReadError{std::to_string(*code) + " parse CallPut to Enum error"});
  }
}
}  // namespace

// Both entries of a pair must name the same table and the same template, or the result would
// depend on which backend read the reply. The extern declarations in the header give these
// constants external linkage, which a namespace-scope const lacks by default.
const CodeReader<BSAction> read_bs_action{&required_code<bs_action_from_code, json::Value>,
                                          &required_code<bs_action_from_code, json::FastValue>};
const CodeReader<std::optional<BSAction>> read_option_bs_action{
    &optional_code<bs_action_from_code, json::Value>,
    &optional_code<bs_action_from_code, json::FastValue>};
const CodeReader<OrderType> read_order_type{&required_code<order_type_from_code, json::Value>,
                                            &required_code<order_type_from_code, json::FastValue>};
const CodeReader<std::optional<OrderType>> read_option_order_type{
    &optional_code<order_type_from_code, json::Value>,
    &optional_code<order_type_from_code, json::FastValue>};
const CodeReader<FutOptOrderType> read_futopt_order_type{
    &required_code<futopt_order_type_from_code, json::Value>,
    &required_code<futopt_order_type_from_code, json::FastValue>};
const CodeReader<std::optional<FutOptOrderType>> read_option_futopt_order_type{
    &optional_code<futopt_order_type_from_code, json::Value>,
    &optional_code<futopt_order_type_from_code, json::FastValue>};
const CodeReader<std::optional<TimeInForce>> read_option_time_in_force{
    &optional_code<time_in_force_from_code, json::Value>,
    &optional_code<time_in_force_from_code, json::FastValue>};
const CodeReader<std::optional<PriceType>> read_price_type_code{
    &optional_code<price_type_from_code, json::Value>,
    &optional_code<price_type_from_code, json::FastValue>};
const CodeReader<std::optional<FutOptPriceType>> read_option_price_type_code{
    &optional_code<futopt_price_type_from_code, json::Value>,
    &optional_code<futopt_price_type_from_code, json::FastValue>};
const CodeReader<std::optional<CallPut>> read_option_one_or_two_code{
    &optional_code<one_or_two_from_code, json::Value>,
    &optional_code<one_or_two_from_code, json::FastValue>};
const CodeReader<std::optional<CallPut>> read_option_call_put{&option_call_put<json::Value>,
                                                              &option_call_put<json::FastValue>};

}  // namespace zelto::wire
