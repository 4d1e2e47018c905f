#include "core/wire/futopt_symbol.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace zelto::wire {

using base::Error;
using base::SymbolError;

namespace {

Error symbol_error(SymbolError::Kind k, std::string value = {}) {
  return Error(SymbolError{k, std::move(value)});
}

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Start of the character that ends just before byte `end` (end > 0).
std::size_t char_start_before(std::string_view s, std::size_t end) {
  std::size_t i = end - 1;
  while (i > 0 && is_continuation(static_cast<unsigned char>(s[i]))) --i;
  return i;
}

std::string two_digits(int month) {
  return std::string{static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10)};
}

// Months 1..12 from "A".."L" (and, for puts, "M".."X"), 0 otherwise.
int month_of(std::string_view letter, char first) {
  if (letter.size() != 1) return 0;
  const char c = letter[0];
  return (c >= first && c < first + 12) ? c - first + 1 : 0;
}

}  // namespace

std::optional<std::int32_t> parse_i32(std::string_view t, std::string* message) {
  if (t.empty()) {
    *message = "cannot parse integer from empty string";
    return std::nullopt;
  }
  bool negative = false;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    t.remove_prefix(1);
    if (t.empty()) {
      *message = "invalid digit found in string";
      return std::nullopt;
    }
  }
  std::int64_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') {
      *message = "invalid digit found in string";
      return std::nullopt;
    }
    v = v * 10 + (negative ? -(c - '0') : (c - '0'));
    if (v > std::numeric_limits<std::int32_t>::max()) {
      *message = "number too large to fit in target type";
      return std::nullopt;
    }
    if (v < std::numeric_limits<std::int32_t>::min()) {
      *message = "number too small to fit in target type";
      return std::nullopt;
    }
  }
  return static_cast<std::int32_t>(v);
}

base::Result<std::string> symbol_year(std::string_view year_char, int current_year) {
  for (int y : {current_year, current_year + 1}) {
    std::string text = std::to_string(y);
    if (year_char == std::string_view(text).substr(text.size() - 1)) return text;
  }
  return base::unexpected(symbol_error(SymbolError::Kind::OptYearError, std::string(year_char)));
}

base::Result<FutureSymbol> parse_future_symbol(std::string_view s, int current_year) {
  if (s.empty()) return base::unexpected(symbol_error(SymbolError::Kind::SymbolLengthError));
  const std::size_t year_at = char_start_before(s, s.size());
  if (year_at == 0) return base::unexpected(symbol_error(SymbolError::Kind::SymbolLengthError));
  const std::size_t month_at = char_start_before(s, year_at);

  auto year = symbol_year(s.substr(year_at), current_year);
  if (!year) return base::unexpected(std::move(year).error());
  const int month = month_of(s.substr(month_at, year_at - month_at), 'A');
  if (month == 0) return base::unexpected(symbol_error(SymbolError::Kind::OptMonthError));
  return FutureSymbol{std::string(s.substr(0, month_at)), *year + two_digits(month)};
}

base::Result<OptionSymbol> parse_option_symbol(std::string_view s, int current_year) {
  const std::size_t n = s.size();
  if (n < 10) return base::unexpected(symbol_error(SymbolError::Kind::SymbolLengthError));
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (is_continuation(at(n - 7)) || is_continuation(at(n - 3)) || at(n - 2) >= 0x80 ||
      at(n - 1) >= 0x80)
    return base::unexpected(symbol_error(SymbolError::Kind::SymbolNameError));

  auto year = symbol_year(s.substr(n - 1, 1), current_year);
  if (!year) return base::unexpected(std::move(year).error());
  const std::string_view letter = s.substr(n - 2, 1);
  bool put = false;
  int month = month_of(letter, 'A');
  if (month == 0) {
    month = month_of(letter, 'M');
    put = true;
  }
  if (month == 0) return base::unexpected(symbol_error(SymbolError::Kind::OptMonthError));

  std::string message;
  const auto strike = parse_i32(s.substr(n - 7, 5), &message);
  if (!strike) return base::unexpected(Error::message(std::move(message)));
  return OptionSymbol{std::string(s.substr(0, n - 7)), *year + two_digits(month), *strike, put};
}

std::optional<std::string_view> futures_product_id(std::string_view code) {
  // Sorted by product code; a constant table needs no first-use set-up.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kIds = {{
      {"CPF", "FICP"}, {"EXF", "FITE"}, {"FXF", "FITF"}, {"GBF", "FIGB"},
      {"GDF", "FIGD"}, {"MX1", "FIMT1"}, {"MX2", "FIMT2"}, {"MX4", "FIMT4"},
      {"MX5", "FIMT5"}, {"MXF", "FIMTX"}, {"T5F", "FIT5"}, {"TXF", "FITX"},
  }};
  const auto it = std::lower_bound(kIds.begin(), kIds.end(), code,
                                   [](const auto& e, std::string_view c) { return e.first < c; });
  if (it == kIds.end() || it->first != code) return std::nullopt;
  return it->second;
}

}  // namespace zelto::wire
