#pragma once
// Checks of the stock order changes, made before anything is sent.
//
// check_modify_price: a price change, by its new price and new price type
// and the order's current price type (the first broken rule wins):
//   no new price:  Limit -> "Must Provide Price"; Market -> "MarketPrice
//                  cannot change from others"; LimitUp, LimitDown, Reference
//                  pass; UnSupported / UnDefined refused; no type either ->
//                  "Not enough parameter to modify price"
//   a new price:   no type passes (the text is not examined); UnSupported /
//                  UnDefined refused; Market, LimitUp, LimitDown, Reference ->
//                  "Price should be empty"; Limit: refused on a Market order,
//                  then the text must hold only digits and "." and parse as a
//                  number ("Price should be numbers ..., input is " + text)
//
// check_modify_quantity: the new quantity against the order's market type:
//   Odd, IntradayOdd, EmgOdd: at most 999; Emg: below 1000 or a multiple of
//   1000; every other market type: a multiple of 1000. A negative quantity is
//   refused first ("Quantity must >= 1, input is N"); 0 passes.
#include <cstdint>
#include <optional>
#include <string>

#include "core/connector/errors.h"
#include "core/vocab/trading_enums.h"

namespace zelto::models::stock {

connector::Result<void> check_modify_price(const std::optional<std::string>& new_price,
                                           std::optional<vocab::PriceType> new_price_type,
                                           vocab::PriceType order_price_type);

connector::Result<void> check_modify_quantity(vocab::MarketType market_type,
                                              std::int64_t new_quantity);

}  // namespace zelto::models::stock
