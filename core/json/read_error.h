#pragma once
// Read errors of wire records: one plain text of a fixed form.
//   "invalid type: <value>, expected <what>"
//   "invalid value: <value>, expected <what>"
//   "invalid length <n>, expected <what>"
//   "missing field `<key>`"
//   "duplicate field `<key>`"
// where <value> describes the offending JSON value (see describe()).
#include <cstddef>
#include <string>
#include <string_view>

#include "core/json/json.h"
#include "core/base/expected.h"

namespace zelto::json {

struct ReadError {
  std::string text;
  // Reads on the fast value backend (fast.h) fail without a text, since the
  // text comes from reading the json::Value again. `again` marks a read that
  // backend does not make at all (a key given twice, a field reader with no
  // fast form): no lenient field or forgiving reader may swallow it.
  bool again = false;
  bool operator==(const ReadError&) const = default;
};

template <class T>
using ReadResult = base::Expected<T, ReadError>;

// The description of a JSON value inside error texts:
//   null                -> null
//   true / false        -> boolean `true`
//   integer             -> integer `-12`
//   floating point      -> floating point `2.0`   (base::float_error_text)
//   string              -> string "a\"b"         (base::debug_quoted)
//   array / object      -> sequence / map
std::string describe(const Value& v);

ReadError invalid_type(const Value& v, std::string_view expected);
ReadError invalid_value(const Value& v, std::string_view expected);
ReadError invalid_length(std::size_t count, std::string_view expected);
ReadError missing_field(std::string_view key);
ReadError duplicate_field(std::string_view key);

// Helper for returning an error from a function whose result is ReadResult<T>.
inline base::Unexpected<ReadError> fail(ReadError e) { return {std::move(e)}; }

// The failures of the fast value backend: one the json::Value read fails
// alike, and one it must make itself.
inline base::Unexpected<ReadError> fast_fail() { return {ReadError{}}; }
inline base::Unexpected<ReadError> fast_again() { return {ReadError{{}, true}}; }

}  // namespace zelto::json
