/*
 * Declares the fixed choices a condition order can carry, each as a list macro handed to
 * ZELTO_VOCAB_ENUM. A list holds one V(E, name, code) entry per value, so a name and its code text
 * stay side by side and are edited together. The codes do not follow the position in the list:
 * Operator goes 1, 2, 5, 6 and TimeSliceOrderType starts at 41 and ends at 19, so a code has to be
 * taken from its entry and not computed from the enumerator's number. The two price type lists
 * agree on codes 0 to 7, and the futures/options one adds RangeMarket as 8.
 */
#pragma once
// The thirteen enumerations of condition orders and the direction of trail
// orders. None has UnSupported or UnDefined; TradingType, ConditionMarketType,
// FutOptConditionMarketType and Direction have no wire codes of their own (the
// condition-order builders derive their request fields from the variant; a
// direction reads "U"/"D" in a stock condition and "UT"/"DT" in a
// futures/options one).
#include <cstdint>

#include "core/wire/enum_table.h"

namespace zelto::wire {

// ---- general --------------------------------------------------------------
#define ZELTO_VOCAB_TRADING_TYPE(V, E) V(E, Reference, "") V(E, Index, "") V(E, Scheduled, "")
// The first true/false argument goes with the codes: it is false for the four enumerations whose
// entries have empty code texts and true for the others, so it needs attention when a list gains
// or loses its codes. The values of this enumeration are told apart by name when a trigger text is
// built: Index selects the letter I, Scheduled replaces both letter and symbol, and whatever
// remains is handled as Reference. A further value added here would therefore compile and be sent
// with Reference letters until trigger_text and join_trigger treat it separately.
ZELTO_VOCAB_ENUM(TradingType, std::int32_t, false, true, ZELTO_VOCAB_TRADING_TYPE)

#define ZELTO_VOCAB_OPERATOR(V, E)                                                     \
  V(E, GreaterThanOrEqual, "1") V(E, LessThanOrEqual, "2") V(E, GreaterThan, "5") \
  V(E, LessThan, "6")
ZELTO_VOCAB_ENUM(Operator, std::int32_t, true, true, ZELTO_VOCAB_OPERATOR)

#define ZELTO_VOCAB_TRIGGER_CONTENT(V, E)                                          \
  V(E, BidPrice, "BP") V(E, AskPrice, "SP") V(E, MatchedPrice, "MP")               \
  V(E, TotalQuantity, "TQ") V(E, TotalValue, "TV") V(E, Time, "TT")
ZELTO_VOCAB_ENUM(TriggerContent, std::int32_t, true, true, ZELTO_VOCAB_TRIGGER_CONTENT)

#define ZELTO_VOCAB_TIME_SLICE_ORDER_TYPE(V, E)                                           \
  V(E, Type1, "41") V(E, Type2, "46") V(E, Type3, "47") V(E, Type4, "16") V(E, Type5, "17") \
  V(E, Type6, "18") V(E, Type7, "19")
ZELTO_VOCAB_ENUM(TimeSliceOrderType, std::int32_t, true, true, ZELTO_VOCAB_TIME_SLICE_ORDER_TYPE)

#define ZELTO_VOCAB_STOP_SIGN(V, E) V(E, Full, "F") V(E, Partial, "P") V(E, UntilEnd, "N")
ZELTO_VOCAB_ENUM(StopSign, std::int32_t, true, true, ZELTO_VOCAB_STOP_SIGN)

#define ZELTO_VOCAB_CONDITION_STATUS(V, E)                                                    \
  V(E, Type1, "QCT01") V(E, Type2, "QCT02") V(E, Type3, "QCT03") V(E, Type4, "QCT04")         \
  V(E, Type5, "QCT05") V(E, Type6, "QCT06") V(E, Type7, "QCT07") V(E, Type8, "QCT08")         \
  V(E, Type9, "QCT09") V(E, Type10, "QCT10") V(E, Type11, "QCT11")
ZELTO_VOCAB_ENUM(ConditionStatus, std::int32_t, true, true, ZELTO_VOCAB_CONDITION_STATUS)

#define ZELTO_VOCAB_HISTORY_STATUS(V, E)                                              \
  V(E, Type1, "QCH01") V(E, Type2, "QCH02") V(E, Type3, "QCH03") V(E, Type4, "QCH04") \
  V(E, Type5, "QCH05") V(E, Type6, "QCH06")
ZELTO_VOCAB_ENUM(HistoryStatus, std::int32_t, true, true, ZELTO_VOCAB_HISTORY_STATUS)

// ---- trail orders ------------------------------------------------------------
#define ZELTO_VOCAB_DIRECTION(V, E) V(E, Up, "") V(E, Down, "")
ZELTO_VOCAB_ENUM(Direction, std::int32_t, false, true, ZELTO_VOCAB_DIRECTION)

// ---- the stock order of a condition order ----------------------------------
#define ZELTO_VOCAB_CONDITION_MARKET_TYPE(V, E) \
  V(E, Common, "") V(E, Fixing, "") V(E, Odd, "") V(E, IntradayOdd, "")
ZELTO_VOCAB_ENUM(ConditionMarketType, std::int32_t, false, true, ZELTO_VOCAB_CONDITION_MARKET_TYPE)

#define ZELTO_VOCAB_CONDITION_ORDER_TYPE(V, E) \
  V(E, Stock, "0") V(E, Margin, "1") V(E, Short, "2") V(E, DayTrade, "9")
ZELTO_VOCAB_ENUM(ConditionOrderType, std::int32_t, true, true, ZELTO_VOCAB_CONDITION_ORDER_TYPE)

#define ZELTO_VOCAB_CONDITION_PRICE_TYPE(V, E)                                           \
  V(E, Limit, "0") V(E, Market, "1") V(E, BidPrice, "2") V(E, AskPrice, "3")             \
  V(E, MatchedPrice, "4") V(E, LimitUp, "5") V(E, LimitDown, "6") V(E, Reference, "7")
ZELTO_VOCAB_ENUM(ConditionPriceType, std::int32_t, true, true, ZELTO_VOCAB_CONDITION_PRICE_TYPE)

// ---- the futures/options order of a condition order --------------------------
#define ZELTO_VOCAB_FUTOPT_CONDITION_MARKET_TYPE(V, E) \
  V(E, Future, "") V(E, Option, "") V(E, FutureNight, "") V(E, OptionNight, "")
ZELTO_VOCAB_ENUM(FutOptConditionMarketType, std::int32_t, false, true,
                 ZELTO_VOCAB_FUTOPT_CONDITION_MARKET_TYPE)

#define ZELTO_VOCAB_FUTOPT_CONDITION_ORDER_TYPE(V, E) V(E, New, "0") V(E, Close, "1")
ZELTO_VOCAB_ENUM(FutOptConditionOrderType, std::int32_t, true, true,
                 ZELTO_VOCAB_FUTOPT_CONDITION_ORDER_TYPE)

#define ZELTO_VOCAB_FUTOPT_CONDITION_PRICE_TYPE(V, E)                                    \
  V(E, Limit, "0") V(E, Market, "1") V(E, BidPrice, "2") V(E, AskPrice, "3")             \
  V(E, MatchedPrice, "4") V(E, LimitUp, "5") V(E, LimitDown, "6") V(E, Reference, "7")   \
  V(E, RangeMarket, "8")
ZELTO_VOCAB_ENUM(FutOptConditionPriceType, std::int32_t, true, true,
                 ZELTO_VOCAB_FUTOPT_CONDITION_PRICE_TYPE)

}  // namespace zelto::wire
