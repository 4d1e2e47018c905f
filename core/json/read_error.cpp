/*
 * Builds the messages for JSON values that do not fit a record's field. describe puts the value
 * found into words, and invalid_type and invalid_value set it before what was expected; the other
 * builders need only a count or a key.
 */
#include "core/json/read_error.h"

#include "core/base/debug_text.h"
#include "core/base/number_text.h"

namespace zelto::json {

// Scalars are shown with their content, arrays and objects by kind alone, so a large value cannot
// swell the message.
std::string describe(const Value& v) {
  switch (v.type()) {
    case Value::value_t::null:
      return "null";
    case Value::value_t::boolean:
      return v.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Value::value_t::number_integer:
      return "integer `" + std::to_string(v.get<std::int64_t>()) + "`";
    case Value::value_t::number_unsigned:
      // Signed and unsigned forms share the word "integer": 5 and -5 differ only in the number
      // shown.
      return "integer `" + std::to_string(v.get<std::uint64_t>()) + "`";
    case Value::value_t::number_float:
      return "floating point `" + base::float_error_text(v.get<double>()) + "`";
    case Value::value_t::string:
      return "string " + base::debug_quoted(v.get_ref<const std::string&>());
    case Value::value_t::array:
      return "sequence";
    case Value::value_t::object:
      return "map";
    case Value::value_t::binary:
      return "byte array";
    case Value::value_t::discarded:
      break;
  }
  // Reached for a discarded value, which holds no content to describe.
  return "unit value";
}

ReadError invalid_type(const Value& v, std::string_view expected) {
  return {"invalid type: " + describe(v) + ", expected " + std::string(expected)};
}

ReadError invalid_value(const Value& v, std::string_view expected) {
  return {"invalid value: " + describe(v) + ", expected " + std::string(expected)};
}

ReadError invalid_length(std::size_t count, std::string_view expected) {
  return {"invalid length " + std::to_string(count) + ", expected " + std::string(expected)};
}

ReadError missing_field(std::string_view key) {
  return {"missing field `" + std::string(key) + "`"};
}

ReadError duplicate_field(std::string_view key) {
  return {"duplicate field `" + std::string(key) + "`"};
}

}  // namespace zelto::json
