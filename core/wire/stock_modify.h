#pragma once
// The stock order changes made from an order result, and their checks.
//
// The builders copy what a follow-up request needs of the order (its
// seq_no, order_no or the empty text when it has none, date and stock_no;
// asty "1") and fail with CanNotModifyError ("此單無法進行刪改，請使用委託查詢此單狀態")
// when the order has no stock_no, or (price change) no price_type. A price
// change without a new price type takes Limit when a new price is given.
// The new values are not checked here.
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

#include "core/base/errors.h"
#include "core/wire/stock_order_result.h"
#include "core/base/expected.h"
#include "core/wire/trading_enums.h"
#include "core/wire/stock_payloads.h"

namespace zelto::wire {

template <class T>
using ChangeResult = base::Expected<T, base::SdkError>;

ChangeResult<wire::CancelData> cancel_from_order(const OrderResult& order);

ChangeResult<wire::ModifyPrice> modify_price_from_order(
    const OrderResult& order, std::optional<std::string> new_price,
    std::optional<wire::PriceType> new_price_type);

ChangeResult<wire::ModifyQuantity> modify_quantity_from_order(const OrderResult& order,
                                                              std::int64_t new_quantity);

// check_modify_price on the record's new values and the order's price type.
base::Result<void> validate(const wire::ModifyPrice& change);

base::Result<void> check_modify_price(const std::optional<std::string>& new_price,
                                           std::optional<wire::PriceType> new_price_type,
                                           wire::PriceType order_price_type);

base::Result<void> check_modify_quantity(wire::MarketType market_type,
                                              std::int64_t new_quantity);

}  // namespace zelto::wire
