#pragma once
// What the result side adds to the order-change records (the records, their
// builders and payload keys live with the request payloads in core/wire): the
// futures/options price and lot checks. The changes print from their field lists
// (base::printed; present optional values as Some(...), enumerations by their
// bare variant names).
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

// The futures/options lot check before sending: a negative new lot is refused
// ("Quantity must >= 1, input is N"); 0 is sent.
base::Result<void> validate_futopt_modify_lot(const wire::FutOptModifyLot& m);

// True when `text` is a decimal floating-point number: optional sign, digits
// with an optional point and fraction (at least one digit), optional exponent;
// or inf / infinity / nan in any letter case.
bool parses_as_float(std::string_view text);

}  // namespace zelto::wire
