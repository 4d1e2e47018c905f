#pragma once
// Syntax checks of the price texts users type into orders. The text itself is
// what goes to the wire; these only decide whether it is acceptable.
#include <string_view>

namespace zelto::wire {

// A stock limit price: ASCII digits and full stops only, reading as a decimal
// number ("10.", ".5" and "10.555" pass; "", ".", "1.2.3", " 1", "1e3", "-1" fail).
bool is_stock_price_text(std::string_view text);

// A futures/options limit price: as a stock price, with one optional leading
// minus sign ("-12.5" passes; "12.5-", "--1", "-" fail). A text whose value is
// not finite (too many digits for a double) fails too.
bool is_futopt_price_text(std::string_view text);

}  // namespace zelto::wire
