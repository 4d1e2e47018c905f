/*
 * Defines the trading vocabularies, each as one list macro pairing variant names with wire codes,
 * which ZELTO_VOCAB_ENUM receives along with an underlying type and two flags. Name and code thus
 * stay side by side and are changed in one place. The template at the end asks whether a value is
 * one of the placeholder variants, and adapts to enumerations that lack one of them.
 */
#pragma once
// The ten trading enumerations of stock and futures/options orders. Every one
// ends with UnSupported and UnDefined (CallPut with UnDefined alone), whose wire
// codes are their own names. Codes are not unique within MarketType.
#include <cstdint>

#include "core/wire/enum_table.h"

namespace zelto::wire {

// V is the macro applied to each entry and E is handed through to it, so one list can be expanded
// in several ways. Variants may share a code: in MarketType "20" belongs to Odd, IntradayOdd and
// EmgOdd, so the code alone does not identify the variant.
#define ZELTO_VOCAB_BSACTION(V, E) \
  V(E, Buy, "1") V(E, Sell, "2") V(E, UnSupported, "UnSupported") V(E, UnDefined, "UnDefined")
// The second flag is false for Oxtp alone, the enumeration that is not a module attribute.
ZELTO_VOCAB_ENUM(BSAction, std::int32_t, true, true, ZELTO_VOCAB_BSACTION)

#define ZELTO_VOCAB_TIME_IN_FORCE(V, E)                                            \
  V(E, ROD, "0") V(E, FOK, "10") V(E, IOC, "20") V(E, UnSupported, "UnSupported") \
  V(E, UnDefined, "UnDefined")
ZELTO_VOCAB_ENUM(TimeInForce, std::int32_t, true, true, ZELTO_VOCAB_TIME_IN_FORCE)

#define ZELTO_VOCAB_ORDER_TYPE(V, E)                                                    \
  V(E, Stock, "0") V(E, Margin, "3") V(E, Short, "4") V(E, SBL, "6") V(E, DayTrade, "10") \
  V(E, UnSupported, "UnSupported") V(E, UnDefined, "UnDefined")
ZELTO_VOCAB_ENUM(OrderType, std::int32_t, true, true, ZELTO_VOCAB_ORDER_TYPE)

#define ZELTO_VOCAB_FUTOPT_ORDER_TYPE(V, E)                                    \
  V(E, New, "0") V(E, Close, "1") V(E, Auto, "2") V(E, FdayTrade, "4")         \
  V(E, UnSupported, "UnSupported") V(E, UnDefined, "UnDefined")
ZELTO_VOCAB_ENUM(FutOptOrderType, std::int32_t, true, true, ZELTO_VOCAB_FUTOPT_ORDER_TYPE)

#define ZELTO_VOCAB_PRICE_TYPE(V, E)                                                       \
  V(E, Limit, "0") V(E, Market, "10") V(E, LimitUp, "1") V(E, LimitDown, "2")               \
  V(E, Reference, "21") V(E, UnSupported, "UnSupported") V(E, UnDefined, "UnDefined")
ZELTO_VOCAB_ENUM(PriceType, std::int32_t, true, true, ZELTO_VOCAB_PRICE_TYPE)

#define ZELTO_VOCAB_FUTOPT_PRICE_TYPE(V, E)                                        \
  V(E, Limit, "0") V(E, Market, "10") V(E, RangeMarket, "15") V(E, Reference, "21") \
  V(E, UnSupported, "UnSupported") V(E, UnDefined, "UnDefined")
ZELTO_VOCAB_ENUM(FutOptPriceType, std::int32_t, true, true, ZELTO_VOCAB_FUTOPT_PRICE_TYPE)

#define ZELTO_VOCAB_MARKET_TYPE(V, E)                                                        \
  V(E, Common, "0") V(E, Fixing, "30") V(E, Odd, "20") V(E, IntradayOdd, "20") V(E, Emg, "0") \
  V(E, EmgOdd, "20") V(E, UnSupported, "UnSupported") V(E, UnDefined, "UnDefined")
ZELTO_VOCAB_ENUM(MarketType, std::int32_t, true, true, ZELTO_VOCAB_MARKET_TYPE)

#define ZELTO_VOCAB_FUTOPT_MARKET_TYPE(V, E)                                          \
  V(E, Future, "1") V(E, Option, "2") V(E, FutureNight, "31") V(E, OptionNight, "32") \
  V(E, UnSupported, "UnSupported") V(E, UnDefined, "UnDefined")
ZELTO_VOCAB_ENUM(FutOptMarketType, std::int32_t, true, true, ZELTO_VOCAB_FUTOPT_MARKET_TYPE)

// Reached from Python only through FutOptOrder.oxtp, so not a module attribute.
#define ZELTO_VOCAB_OXTP(V, E)                                                            \
  V(E, NewOrder, "0") V(E, ModifyPrice, "15") V(E, ModifyQuantity, "20")                  \
  V(E, CancelOrder, "30") V(E, BatchOrderList, "120") V(E, BatchOrderDetail, "100")       \
  V(E, EstimateMargin, "600") V(E, UnSupported, "UnSupported") V(E, UnDefined, "UnDefined")
ZELTO_VOCAB_ENUM(Oxtp, std::uint8_t, true, false, ZELTO_VOCAB_OXTP)

#define ZELTO_VOCAB_CALL_PUT(V, E) V(E, Call, "1") V(E, Put, "2") V(E, UnDefined, "UnDefined")
ZELTO_VOCAB_ENUM(CallPut, std::uint8_t, true, true, ZELTO_VOCAB_CALL_PUT)

// True for the two variants that stand for codes the system does not handle.
template <VocabEnum E>
constexpr bool is_unsupported_or_undefined(E e) {
  // The requires test drops this branch at compile time for CallPut, which has no UnSupported;
  // naming it unguarded would not compile.
  if constexpr (requires { E::UnSupported; }) {
    if (e == E::UnSupported) return true;
  }
  // Every enumeration above has UnDefined; the guard keeps the template usable for a VocabEnum
  // without it.
  if constexpr (requires { E::UnDefined; }) {
    if (e == E::UnDefined) return true;
  }
  // CallPut::Put, for example, skips the first test, differs from UnDefined in the second and ends
  // here.
  return false;
}

}  // namespace zelto::wire
