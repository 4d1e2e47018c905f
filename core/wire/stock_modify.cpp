/*
 * Turns a reported order into the payload of a cancel, price change or quantity change, and
 * separately checks the new values. The builders only test that the order has the fields they must
 * copy, so a built payload can still hold values that the checks refuse. For a price change,
 * validate passes the payload's own fields to check_modify_price; check_modify_quantity takes the
 * market type and quantity directly.
 */
#include "core/wire/stock_modify.h"

#include "core/wire/order_check.h"
#include "core/wire/price_text.h"

namespace zelto::wire {
namespace {

using base::OrderCheckError;
using Kind = OrderCheckError::Kind;
using order_check::fail;

base::Unexpected<base::SdkError> cannot_modify() {
  return base::unexpected(base::SdkError(base::SdkError::Kind::CanNotModifyError));
}

}  // namespace

ChangeResult<wire::CancelData> cancel_from_order(const OrderResult& order) {
  if (!order.stock_no) return cannot_modify();
  return wire::CancelData::make(order.seq_no, order.order_no.value_or(""), order.date,
                                *order.stock_no);
}

ChangeResult<wire::ModifyPrice> modify_price_from_order(const OrderResult& order,
                                                        std::optional<std::string> new_price,
                                                        std::optional<PriceType> new_price_type) {
  // Both optionals are dereferenced below, so this test has to stay ahead of the copying.
  if (!order.stock_no || !order.price_type) return cannot_modify();
  wire::ModifyPrice m;
  m.txse = order.seq_no;
  m.order_no = order.order_no.value_or("");
  m.date = order.date;
  // Keeps the order's current price type in the payload, because validate later needs it to refuse
  // a Limit price on a Market order.
  m.price_type = *order.price_type;
  m.stock_no = *order.stock_no;
  // With "52.5" and no type the payload becomes a Limit change, so validate applies the
  // Market-order and price-text rules to it. With neither value given both stay empty, and
  // validate answers ModifyPriceParamError.
  if (!new_price_type && new_price) new_price_type = PriceType::Limit;
  m.new_price = std::move(new_price);
  m.new_price_type = new_price_type;
  return m;
}

ChangeResult<wire::ModifyQuantity> modify_quantity_from_order(const OrderResult& order,
                                                              std::int64_t new_quantity) {
  if (!order.stock_no) return cannot_modify();
  return wire::ModifyQuantity::make(order.seq_no, order.order_no.value_or(""), order.date,
                                    order.market_type, *order.stock_no, new_quantity);
}

base::Result<void> validate(const wire::ModifyPrice& change) {
  return check_modify_price(change.new_price, change.new_price_type, change.price_type);
}

base::Result<void> check_modify_price(const std::optional<std::string>& new_price,
                                           std::optional<PriceType> new_price_type,
                                           PriceType order_price_type) {
  if (!new_price) {
    if (!new_price_type) return fail(Kind::ModifyPriceParamError);
    switch (*new_price_type) {
      case PriceType::Limit: return fail(Kind::NoPriceError);
      case PriceType::Market: return fail(Kind::ModifyPricePriceFlagOtherChangeToMarketError);
      case PriceType::LimitUp:
      case PriceType::LimitDown:
      case PriceType::Reference: return {};
      case PriceType::UnSupported:
      case PriceType::UnDefined: return fail(Kind::UnsupportedUndefinedError);
    }
    // Reached only by a value outside the enumerators named in the switch.
    return fail(Kind::UnsupportedUndefinedError);
  }
  if (!new_price_type) return {};
  switch (*new_price_type) {
    case PriceType::UnSupported:
    case PriceType::UnDefined: return fail(Kind::UnsupportedUndefinedError);
    case PriceType::Market:
    case PriceType::LimitUp:
    case PriceType::LimitDown:
    case PriceType::Reference: return fail(Kind::HavePriceError);
    case PriceType::Limit: break;
  }
  // Only a Limit change with a price gets this far. The order's type is tested before the text, so
  // "abc" on a Market order reports the Market rule and not the format.
  if (order_price_type == PriceType::Market) {
    return fail(Kind::ModifyPricePriceFlagMarketChangeToOtherError);
  }
  if (!wire::is_stock_price_text(*new_price)) {
    return fail(OrderCheckError{Kind::PriceFormatError, *new_price});
  }
  return {};
}

base::Result<void> check_modify_quantity(MarketType market_type, std::int64_t new_quantity) {
  // Has to come first: -5 is not above 999 and -2000 % 1000 is 0, so the rules below would let
  // both through.
  if (new_quantity < 0) return fail(Kind::QuantityLessThan1Error, new_quantity);
  switch (market_type) {
    case MarketType::Odd:
    case MarketType::IntradayOdd:
    case MarketType::EmgOdd:
      if (new_quantity > 999) {
        return fail(Kind::OddQuantityGreaterThan999Error, new_quantity);
      }
      return {};
    case MarketType::Emg:
      // 500 and 2000 pass, 1500 is refused. The error kind is the one the odd-lot types use.
      if (new_quantity >= 1000 && new_quantity % 1000 != 0) {
        return fail(Kind::OddQuantityGreaterThan999Error, new_quantity);
      }
      return {};
    default:
      if (new_quantity % 1000 != 0) return fail(Kind::QuantityUnitError, new_quantity);
      return {};
  }
}

}  // namespace zelto::wire
