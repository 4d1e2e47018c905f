#pragma once
// What the result side adds to the order-change records (the records, their
// builders and payload keys live with the request payloads in core/wire): the
// futures/options price check and the one-line display of the futures/options
// changes used in log lines (base::printed; present optional values as
// Some(...), enumerations by their bare variant names). The stock changes
// print from their field lists.
#include <string_view>

#include "core/base/errors.h"
#include "core/wire/futopt_payloads.h"
#include "core/base/printed.h"
#include "core/wire/stock_payloads.h"

namespace zelto::wire {

// The futures/options price check before sending; the first broken rule as an
// SdkError holding an OrderCheckError:
//   no new price:  Limit "Must Provide Price"; Market "MarketPrice cannot
//                  change from others"; none "Not enough parameter to modify
//                  price"; any other type accepted
//   a new price:   no type accepted; a type other than Limit "Price should be
//                  empty"; Limit on a Market or RangeMarket order "MarketPrice
//                  cannot change to others"; Limit with a price that is not a
//                  finite decimal number PriceFormatError with the text
// "inf", "nan" and exponents beyond the double range are refused as prices.
base::Result<void> validate_futopt_modify_price(const wire::FutOptModifyPrice& m);

// True when `text` is a decimal floating-point number: optional sign, digits
// with an optional point and fraction (at least one digit), optional exponent;
// or inf / infinity / nan in any letter case.
bool parses_as_float(std::string_view text);

}  // namespace zelto::wire

namespace zelto::wire {

inline auto print_form(const FutOptModifyPrice& r) {
  return base::record_form("FutOptModifyPrice", base::member("txse", r.txse), base::member("order_no", r.order_no),
                     base::member("date", r.date), base::member("asty", r.asty),
                     base::member("market_type", r.market_type), base::member("price_type", r.price_type),
                     base::member("stock_no", r.symbol), base::member("new_price", r.new_price),
                     base::member("new_price_type", r.new_price_type));
}
inline auto print_form(const FutOptModifyLot& r) {
  return base::record_form("FutOptModifyLot", base::member("txse", r.txse), base::member("order_no", r.order_no),
                     base::member("date", r.date), base::member("asty", r.asty),
                     base::member("market_type", r.market_type), base::member("symbol", r.symbol),
                     base::member("new_quantity", r.new_quantity));
}

}  // namespace zelto::wire
