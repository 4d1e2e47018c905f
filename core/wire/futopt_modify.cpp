#include "core/wire/futopt_modify.h"

#include <utility>

namespace zelto::wire {
namespace {

base::Unexpected<base::SdkError> cannot_modify() {
  return base::unexpected(base::SdkError(base::SdkError::Kind::CanNotModifyError));
}

}  // namespace

base::Expected<FutOptCancelData, base::SdkError> futopt_cancel_from_order(
    const FutOptOrderResult& order) {
  if (!order.symbol) return cannot_modify();
  return FutOptCancelData::make(order.seq_no, order.order_no.value_or(""), order.date,
                                *order.symbol);
}

base::Expected<FutOptModifyPrice, base::SdkError> futopt_modify_price_from_order(
    const FutOptOrderResult& order, std::optional<std::string> new_price,
    std::optional<FutOptPriceType> new_price_type) {
  if (!order.symbol || !order.price_type) return cannot_modify();
  return FutOptModifyPrice::make(order.seq_no, order.order_no.value_or(""), order.date,
                                 *order.symbol, order.market_type, *order.price_type,
                                 std::move(new_price), new_price_type);
}

base::Expected<FutOptModifyLot, base::SdkError> futopt_modify_lot_from_order(
    const FutOptOrderResult& order, std::int64_t new_lot) {
  if (!order.symbol) return cannot_modify();
  return FutOptModifyLot::make(order.seq_no, order.order_no.value_or(""), order.date,
                               order.market_type, *order.symbol, new_lot);
}

}  // namespace zelto::wire
