#pragma once
// Field readers shared by every reply record: numeric wire codes into the
// trading enumerations, numbers into text or tenths.
//
// Codes are read as signed 64-bit integers first ("expected i64" errors for a
// float, a string, null where not accepted, or an integer beyond the range),
// then looked up. A code the system does not handle becomes UnSupported or
// UnDefined and writes one Info line under "sdk_core::zelto::models::utils"
// (the code in decimal followed by ", parse <Enum> UnSupported Enum" or
// ", parse <Enum> Undefined Enum"); the record is still read. The one reader
// that fails on a code is read_option_call_put: "<code> parse CallPut to Enum
// error".
//
// Readers whose name holds "option", and read_price_type_code, give none for
// null; the others fail on it.
#include <optional>
#include <string_view>

#include "core/json/json.h"
#include "core/json/read_error.h"
#include "core/json/record.h"
#include "core/wire/trading_enums.h"

namespace zelto::wire {

inline constexpr std::string_view kUtilsLogTarget = "sdk_core::zelto::models::utils";

// Numbers as text and tenths (the JSON record framework's own number kinds).
using json::read_number_text;           // any number -> shortest plain text; "f64"
using json::read_number_text_or_empty;  // as above, null -> ""
using json::read_option_number_text;    // null -> none; an i64 -> its text; "i64"
using json::read_option_rounded_integer;
using json::read_option_tenths;         // null -> none; number / 10; "f64"
// The same reader under the name the futures/options symbol records use.
inline json::ReadResult<std::string> read_number_text_u64(const json::Value& v) {
  return json::read_number_text_or_empty(v);
}

// Code tables without the JSON step; each logs as described above.
wire::BSAction bs_action_from_code(std::int64_t code);
wire::OrderType order_type_from_code(std::int64_t code);
wire::FutOptOrderType futopt_order_type_from_code(std::int64_t code);
wire::TimeInForce time_in_force_from_code(std::int64_t code);
wire::PriceType price_type_from_code(std::int64_t code);
wire::FutOptPriceType futopt_price_type_from_code(std::int64_t code);
wire::CallPut one_or_two_from_code(std::int64_t code);

// Each reads a json::Value and a json::FastValue alike (record.h).
template <class E>
using CodeReader = json::TwoWayReader<json::ReadResult<E>>;

extern const CodeReader<wire::BSAction> read_bs_action;
extern const CodeReader<std::optional<wire::BSAction>> read_option_bs_action;
extern const CodeReader<wire::OrderType> read_order_type;
extern const CodeReader<std::optional<wire::OrderType>> read_option_order_type;
extern const CodeReader<wire::FutOptOrderType> read_futopt_order_type;
extern const CodeReader<std::optional<wire::FutOptOrderType>> read_option_futopt_order_type;
extern const CodeReader<std::optional<wire::TimeInForce>> read_option_time_in_force;
// Stock price type; null gives none.
extern const CodeReader<std::optional<wire::PriceType>> read_price_type_code;
// Futures/options price type; null gives none.
extern const CodeReader<std::optional<wire::FutOptPriceType>> read_option_price_type_code;
// 1 Call, 2 Put; any other code fails the read.
extern const CodeReader<std::optional<wire::CallPut>> read_option_call_put;
// 1 Call, 2 Put; any other code is UnDefined.
extern const CodeReader<std::optional<wire::CallPut>> read_option_one_or_two_code;

}  // namespace zelto::wire
