#pragma once
// The futures/options order changes made from an order result: cancel, price
// change and lot change. Each copies what the follow-up request needs of the
// order (seq_no, order_no or the empty text when it has none, date, symbol;
// the changes also market_type, the price change the current price_type)
// and fails with CanNotModifyError ("此單無法進行刪改，請使用委託查詢此單狀態")
// when the order has no symbol, or (price change) no price_type. A price
// change without a new price type takes Limit when a new price is given. The
// new values are not checked here.
#include <cstdint>
#include <optional>
#include <string>

#include "core/base/errors.h"
#include "core/base/expected.h"
#include "core/wire/futopt_order_result.h"
#include "core/wire/futopt_payloads.h"

namespace zelto::wire {

base::Expected<FutOptCancelData, base::SdkError> futopt_cancel_from_order(
    const FutOptOrderResult& order);

base::Expected<FutOptModifyPrice, base::SdkError> futopt_modify_price_from_order(
    const FutOptOrderResult& order, std::optional<std::string> new_price,
    std::optional<FutOptPriceType> new_price_type);

base::Expected<FutOptModifyLot, base::SdkError> futopt_modify_lot_from_order(
    const FutOptOrderResult& order, std::int64_t new_lot);

}  // namespace zelto::wire
