#include "binding/classes.h"

#include "binding/varnu_realtime.h"

namespace zelto::binding {

// The full order is: CoreSDK, Order, TimeInForce, OrderType, PriceType,
// MarketType, BSAction, CallPut, VarnuRealtime, Condition, TriggerContent,
// TradingType, Operator, TimeSliceOrderType, StopSign, TPSLOrder, TPSLWrapper,
// ConditionOrder, ConditionMarketType, ConditionOrderType, ConditionPriceType,
// ConditionDayTrade, ConditionStatus, SplitDescription, TrailOrder, Direction,
// HistoryStatus, FutOptOrder, FutOptOrderType, FutOptTrailOrder,
// FutOptPriceType, FutOptMarketType, FutOptTPSLOrder, FutOptTPSLWrapper,
// FutOptConditionOrder, FutOptConditionMarketType, FutOptConditionPriceType,
// FutOptConditionOrderType. Classes join this list in that order as they are built.
std::vector<py::ClassCell*> registered_classes() {
  return {
      &varnu_realtime_class,
  };
}

}  // namespace zelto::binding
