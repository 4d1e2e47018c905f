/*
 * Runs nlohmann's SAX parser over a text only to learn whether and why it fails. The value
 * callbacks return true to keep the parser going; parse_error stores the message and stops it, and
 * parse_failure then hands that message out.
 */
#include "core/json/parse_failure.h"

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace zelto::json {
namespace {

// A SAX consumer that accepts every value and keeps the first syntax error.
struct SyntaxCheck : nlohmann::json_sax<nlohmann::json> {
  // Stays empty unless parse_error runs.
  std::optional<std::string> failure;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& e) override {
    std::string text = e.what();
    // Without the library's "[json.exception.parse_error.101] " tag.
    if (!text.empty() && text.front() == '[') {
      // The tag ends at the first "] ", so its length and error number do not matter. A message
      // without that mark is kept whole.
      const std::size_t close = text.find("] ");
      if (close != std::string::npos) text.erase(0, close + 2);
    }
    failure = std::move(text);
    // Stops the parse, so the first error is the one reported.
    return false;
  }
};

}  // namespace

std::optional<std::string> parse_failure(std::string_view text) {
  SyntaxCheck check;
  // Strict mode makes text after the value an error too, so `1 2` fails.
  const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &check,
                                            nlohmann::json::input_format_t::json,
                                            /*strict=*/true);
  if (ok) return std::nullopt;
  return check.failure.value_or("not a JSON text");
}

}  // namespace zelto::json
