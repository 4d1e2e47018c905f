#pragma once
// The project's JSON conventions, on nlohmann json 3.11.
//
// Value type: `zelto::json::Value` is `nlohmann::json` everywhere in the core,
// for incoming frames and for outgoing payloads alike. Its objects are
// std::map keyed, so they iterate, and their text lists the keys, in ascending
// byte order ("_" after upper-case letters, before lower-case ones), whatever
// order they were written in: exactly the key order that payload texts, the
// signer's key list and the object-form record readers need. (ordered_json is
// not used: no text of this system keeps insertion order.) A key given twice
// keeps the last value, both when a text is parsed and when a payload writes a
// key again. Numbers keep three forms apart: a non-negative integer is
// unsigned 64-bit, a negative integer signed 64-bit, a number written with a
// fraction or an exponent (2.0 included) a double; an integer too large for 64
// bits parses as a double.
//
// Nothing here throws: parsing failures are empty results and writing
// replaces invalid UTF-8 with U+FFFD.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zelto::json {

using Value = nlohmann::json;

// Deepest nesting of arrays and objects a parsed text may have; deeper texts
// are refused (they would only serve to exhaust the stack of later copies).
inline constexpr std::size_t kMaxDepth = 128;

// Parses a text that holds exactly one JSON value (whitespace around it is
// allowed). Empty on any syntax error, trailing text or excess nesting.
std::optional<Value> parse(std::string_view text);

// One JSON value read from the start of `text` at `pos` (leading whitespace
// skipped); `end` is the offset just after it. Text after the value is not
// examined. Empty when no complete JSON value stands there.
struct Prefix {
  Value value;
  std::size_t end = 0;
};
std::optional<Prefix> parse_prefix(std::string_view text, std::size_t pos = 0);

// Where parse_prefix(text, pos) looks for its value: the start (leading
// whitespace skipped) and the offset just after it, found from the brackets
// and strings alone (nothing is parsed). None when the text ends first.
struct Extent {
  std::size_t start = 0;
  std::size_t end = 0;
};
std::optional<Extent> prefix_extent(std::string_view text, std::size_t pos = 0);

// Why parse_prefix(text, pos) finds no value there: no value at all, the text
// ending inside the value, nesting deeper than kMaxDepth, or the parser's own
// account of the syntax error (an invalid literal such as NaN, a lone
// surrogate escape ...). For error texts.
std::string prefix_failure(std::string_view text, std::size_t pos = 0);

// The compact text of a value (no whitespace, keys in byte order). Strings are
// written with `"` `\` escaped, \b \f \n \r \t for those controls, \u00xx for
// the other control characters, everything else (non-ASCII included) as is.
// This is the one escaping shared by request frames and the request signer.
std::string dump(const Value& v);

// Appends `text` as a JSON string exactly as dump writes it: a text of plain
// printable ASCII is copied between its quotes, any other goes through dump.
void append_quoted(std::string& out, std::string_view text);

}  // namespace zelto::json
