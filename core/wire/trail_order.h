#pragma once
// Trail-profit orders: a base price, a direction and a trailing distance (a
// percentage for stock, a number of ticks for futures/options); when the
// matched price has moved that far, the server places the order carried with
// it. The records hold what the script gave; `validate` checks them before
// anything is built, and the rest turns a validated order into the pieces of
// its condition-order request: the condition text ("sc1"), the kind code
// ("orderKindNo") and the order content ("si1", identity fields empty).
//
// Prices travel in hundredths, shifted exactly on their decimal text ("19.99"
// gives "1999", "12.345" gives "1234.5"): no binary rounding on the way.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/base/fields.h"
#include "core/wire/condition_enums.h"
#include "core/wire/order_content.h"
#include "core/wire/trading_enums.h"

namespace zelto::wire {

struct TrailOrder {
  std::string symbol;
  std::string price;
  Direction direction = Direction::Up;
  std::int32_t percentage = 0;
  BSAction buy_sell = BSAction::Buy;
  std::int64_t quantity = 0;
  ConditionPriceType price_type = ConditionPriceType::Limit;
  std::int32_t diff = 0;
  TimeInForce time_in_force = TimeInForce::ROD;
  ConditionOrderType order_type = ConditionOrderType::Stock;
  bool operator==(const TrailOrder&) const = default;

  static constexpr auto fields = base::field_list(
      "TrailOrder", base::ro("symbol", &TrailOrder::symbol, "交易類別"),
      base::ro("price", &TrailOrder::price), base::ro("direction", &TrailOrder::direction),
      base::ro("percentage", &TrailOrder::percentage), base::ro("buy_sell", &TrailOrder::buy_sell),
      base::ro("quantity", &TrailOrder::quantity), base::ro("price_type", &TrailOrder::price_type),
      base::ro("diff", &TrailOrder::diff), base::ro("time_in_force", &TrailOrder::time_in_force),
      base::ro("order_type", &TrailOrder::order_type));
};

struct FutOptTrailOrder {
  std::string symbol;
  std::string price;
  Direction direction = Direction::Up;
  std::int32_t tick_num = 0;
  BSAction buy_sell = BSAction::Buy;
  std::int64_t lot = 0;
  FutOptConditionPriceType price_type = FutOptConditionPriceType::Limit;
  std::int32_t diff = 0;
  TimeInForce time_in_force = TimeInForce::ROD;
  FutOptConditionOrderType order_type = FutOptConditionOrderType::New;
  bool operator==(const FutOptTrailOrder&) const = default;

  static constexpr auto fields = base::field_list(
      "FutOptTrailOrder", base::ro("symbol", &FutOptTrailOrder::symbol, "交易類別"),
      base::ro("price", &FutOptTrailOrder::price),
      base::ro("direction", &FutOptTrailOrder::direction),
      base::ro("tick_num", &FutOptTrailOrder::tick_num),
      base::ro("buy_sell", &FutOptTrailOrder::buy_sell), base::ro("lot", &FutOptTrailOrder::lot),
      base::ro("price_type", &FutOptTrailOrder::price_type),
      base::ro("diff", &FutOptTrailOrder::diff),
      base::ro("time_in_force", &FutOptTrailOrder::time_in_force),
      base::ro("order_type", &FutOptTrailOrder::order_type));
};

// The decimal text times 100, shifted on the text itself: leading zeros of
// the whole part and trailing zeros of the fraction dropped, no fraction part
// when the value is whole ("0.125" gives "12.5", "10." gives "1000", ".5"
// gives "50"). Nothing when the text is not digits with at most one full stop
// and at least one digit.
std::optional<std::string> exact_hundredths_text(std::string_view price);

// In this order: the price is digits and full stops only, has at most two
// characters after its first full stop and reads as a decimal number
// (PriceFormatError with the text); its hundredths fit 32 bits (the same
// error); buy_sell and time_in_force are neither UnSupported nor UnDefined
// (UnsupportedUndefinedError); the percentage times 100 fits 32 bits
// (ParamError "percentage"); the quantity is whole board lots, since it
// travels in lots of 1000 (QuantityUnitError with the quantity).
base::Result<void> validate(const TrailOrder& order);

// The price as above, without the two-decimal limit; then a price type other
// than Market, LimitUp and LimitDown (ContractError WrongTPSLPriceType); then
// buy_sell and time_in_force as above.
base::Result<void> validate(const FutOptTrailOrder& order);

// "A,<symbol>,MP,<price in hundredths>?<percentage times 100>,<U|D>".
std::string condition_text(const TrailOrder& order);
// "B,<symbol>,MP,<price in hundredths>?<tick_num>,<UT|DT>", `symbol` being
// the order's symbol as the condition-order interface names it.
std::string condition_text(const FutOptTrailOrder& order, std::string_view symbol);

// "1308" for stock, "2305" for futures/options.
std::string_view kind_code(const TrailOrder& order);
std::string_view kind_code(const FutOptTrailOrder& order);

// The order placed when the trail condition is met: the order's own side
// ("B" / "S"), offsetType "2", leadingCode "01", price 0, priceMark the price
// type's code, diff (absent for a Market order), marketType "T", orderKind
// the order type's code, stockNos the quantity in board lots; futures/options
// marketType "F", openOffsetKind "0" New / "1" Close, orderKind "", stockNos
// the lot and ticketID `symbol` (the converted one). A side or time in force
// that is UnSupported / UnDefined fails with ContractError.
base::Result<OrderContent> to_content(const TrailOrder& order);
base::Result<OrderContent> to_content(const FutOptTrailOrder& order, std::string_view symbol);

}  // namespace zelto::wire
