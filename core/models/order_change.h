#pragma once
// Changes to an order that already stands at the broker: a new price or a new
// quantity of a stock order (ModifyPrice, ModifyQuantity) and of a
// futures/options order (FutOptModifyPrice, FutOptModifyLot); the payload keys
// each writes into a request object; the orders part of a futures/options
// batch placement; and their one-line display used in log lines
// (wire::printed: present optional values as Some(...)).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/connector/errors.h"
#include "core/json/json.h"
#include "core/vocab/futopt_order.h"
#include "core/vocab/trading_enums.h"
#include "core/wire/printed.h"

namespace zelto::models {

struct ModifyPrice {
  std::string txse;
  std::string order_no;
  std::string date;
  std::string asty;
  vocab::PriceType price_type = vocab::PriceType::Limit;
  std::string stock_no;
  std::optional<std::string> new_price;
  std::optional<vocab::PriceType> new_price_type;

  // asty "1"; without a new price type, Limit when a new price is given.
  static ModifyPrice make(std::string txse, std::string order_no, std::string date,
                          std::string stock_no, vocab::PriceType price_type,
                          std::optional<std::string> new_price,
                          std::optional<vocab::PriceType> new_price_type);
  bool operator==(const ModifyPrice&) const = default;
};

struct FutOptModifyPrice {
  std::string txse;
  std::string order_no;
  std::string date;
  std::string asty;
  vocab::FutOptMarketType market_type = vocab::FutOptMarketType::Future;
  vocab::FutOptPriceType price_type = vocab::FutOptPriceType::Limit;
  std::string stock_no;  // the futures/options symbol
  std::optional<std::string> new_price;
  std::optional<vocab::FutOptPriceType> new_price_type;

  // asty "1"; without a new price type, Limit when a new price is given.
  static FutOptModifyPrice make(std::string txse, std::string order_no, std::string date,
                                std::string stock_no, vocab::FutOptMarketType market_type,
                                vocab::FutOptPriceType price_type,
                                std::optional<std::string> new_price,
                                std::optional<vocab::FutOptPriceType> new_price_type);

  // The price check before sending; the first broken rule as an SdkError
  // holding an OrderCheckError. A new Limit price must be a finite decimal
  // number ("inf", "nan" and overflowing exponents are refused).
  connector::Result<void> validate() const;

  bool operator==(const FutOptModifyPrice&) const = default;
};

// The stock quantity change and the futures/options lot change share one
// shape, builder and payload writer; they differ in the market-type
// enumeration and the name of the symbol member.
template <class MarketT, bool kFutOpt>
struct QuantityChange {
  std::string txse;
  std::string order_no;
  std::string date;
  std::string asty;
  MarketT market_type{};
  std::string symbol;  // shown as stock_no (stock) or symbol (futures/options)
  std::int64_t new_quantity = 0;

  static QuantityChange make(std::string txse, std::string order_no, std::string date,
                             MarketT market_type, std::string symbol, std::int64_t new_quantity) {
    return QuantityChange{std::move(txse),   std::move(order_no), std::move(date), "1",
                          market_type,       std::move(symbol),   new_quantity};
  }
  bool operator==(const QuantityChange&) const = default;
};
using ModifyQuantity = QuantityChange<vocab::MarketType, false>;
using FutOptModifyLot = QuantityChange<vocab::FutOptMarketType, true>;

// Payload writers: add the record's keys to the flat request object.
//   price:    txse comm date asty symb, then ttra (new_price) and ttpt (the new
//             price type's wire code) only when set; price_type is not written
//   quantity: txse comm date asty symb as texts, ttva as an integer
void serialize_modify_price_payload(json::Value& payload, const ModifyPrice& m);
void serialize_futopt_modify_price_payload(json::Value& payload, const FutOptModifyPrice& m);
void serialize_modify_quantity_payload(json::Value& payload, const ModifyQuantity& m);
void serialize_modify_quantity_payload(json::Value& payload, const FutOptModifyLot& m);

// The orders of a futures/options batch placement: "_oxtp" "10", then per
// order i (from 1) lino<i> losh<i> symb<i> mark<i> exdt<i> txpt<i> txpr<i>
// (null when no price) txsh<i> (integer, null when no lot) txcn<i> txtr<i>, and
// when set capu<i> stpr<i> sesy<i> seed<i> sels<i> secp<i> sesp<i> clor<i>.
void serialize_futopt_order_payload(json::Value& payload,
                                    const std::vector<vocab::FutOptOrderRequest>& orders);

// True when `text` is a decimal floating-point number: optional sign, digits
// with an optional point and fraction (at least one digit), optional exponent;
// or inf / infinity / nan in any letter case.
bool parses_as_float(std::string_view text);

inline auto print_form(const ModifyPrice& r) {
  using wire::member;
  return wire::record_form("ModifyPrice", member("txse", r.txse), member("order_no", r.order_no),
                           member("date", r.date), member("asty", r.asty),
                           member("price_type", r.price_type), member("stock_no", r.stock_no),
                           member("new_price", r.new_price),
                           member("new_price_type", r.new_price_type));
}
inline auto print_form(const FutOptModifyPrice& r) {
  using wire::member;
  return wire::record_form("FutOptModifyPrice", member("txse", r.txse),
                           member("order_no", r.order_no), member("date", r.date),
                           member("asty", r.asty), member("market_type", r.market_type),
                           member("price_type", r.price_type), member("stock_no", r.stock_no),
                           member("new_price", r.new_price),
                           member("new_price_type", r.new_price_type));
}
template <class MarketT, bool kFutOpt>
auto print_form(const QuantityChange<MarketT, kFutOpt>& r) {
  using wire::member;
  return wire::record_form(kFutOpt ? "FutOptModifyLot" : "ModifyQuantity", member("txse", r.txse),
                           member("order_no", r.order_no), member("date", r.date),
                           member("asty", r.asty), member("market_type", r.market_type),
                           member(kFutOpt ? "symbol" : "stock_no", r.symbol),
                           member("new_quantity", r.new_quantity));
}

}  // namespace zelto::models
