#pragma once
// Futures and options symbols: splitting a symbol into product code, expiry
// month and, for options, strike and call or put; and the futures product ids
// of the condition-order interface.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/errors.h"

namespace zelto::wire {

struct FutureSymbol {
  std::string product;  // the symbol without its month letter and year digit
  std::string expiry;   // "YYYYMM"
  bool operator==(const FutureSymbol&) const = default;
};

struct OptionSymbol {
  std::string product;  // the symbol without its last seven bytes
  std::string expiry;   // "YYYYMM"
  std::int32_t strike = 0;
  bool put = false;
  bool operator==(const OptionSymbol&) const = default;
};

// The four-digit year that a symbol's year character names, given the current
// year: this year or the next one whose last digit it is, else OptYearError.
base::Result<std::string> symbol_year(std::string_view year_char, int current_year);

// "TXFD4" in 2024 -> TXF, 202404. Reads characters from the end: the year
// character, before it the month letter "A".."L". Failures are SymbolErrors.
base::Result<FutureSymbol> parse_future_symbol(std::string_view symbol, int current_year);

// "TXO20000E4" in 2024 -> TXO, 202405, strike 20000, call. Cuts at byte
// positions: product, five strike bytes, month letter ("A".."L" calls, "M".."X"
// puts), year digit. A symbol whose cut positions would split a multi-byte
// character is refused with SymbolNameError. An unreadable strike fails with
// the integer-parse message ("invalid digit found in string" ...).
base::Result<OptionSymbol> parse_option_symbol(std::string_view symbol, int current_year);

// The product id of a futures product code ("TXF" -> "FITX"), if it has one.
std::optional<std::string_view> futures_product_id(std::string_view product_code);

// A signed 32-bit decimal integer with an optional sign; on failure sets
// *message to the parse's text and gives nothing.
std::optional<std::int32_t> parse_i32(std::string_view text, std::string* message);

}  // namespace zelto::wire
