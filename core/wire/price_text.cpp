#include "core/wire/price_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace zelto::wire {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one full stop, and at least one digit.
bool is_unsigned_decimal(std::string_view t) {
  bool digit = false;
  bool stop = false;
  for (char c : t) {
    if (is_digit(c)) {
      digit = true;
    } else if (c == '.' && !stop) {
      stop = true;
    } else {
      return false;
    }
  }
  return digit;
}

}  // namespace

bool is_stock_price_text(std::string_view text) { return is_unsigned_decimal(text); }

bool is_futopt_price_text(std::string_view text) {
  std::string_view body = text;
  if (!body.empty() && body.front() == '-') body.remove_prefix(1);
  if (!is_unsigned_decimal(body)) return false;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

}  // namespace zelto::wire
