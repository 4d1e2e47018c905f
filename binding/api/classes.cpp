#include "binding/api/classes.h"

#include "binding/api/enums.h"
#include "binding/api/conditional.h"
#include "binding/api/core_sdk.h"
#include "binding/api/futopt_order.h"
#include "binding/api/order.h"
#include "binding/api/trail.h"
#include "binding/api/varnu_realtime.h"

namespace zelto::binding {

// The full order is: CoreSDK, Order, TimeInForce, OrderType, PriceType,
// MarketType, BSAction, CallPut, VarnuRealtime, Condition, TriggerContent,
// TradingType, Operator, TimeSliceOrderType, StopSign, TPSLOrder, TPSLWrapper,
// ConditionOrder, ConditionMarketType, ConditionOrderType, ConditionPriceType,
// ConditionDayTrade, ConditionStatus, SplitDescription, TrailOrder, Direction,
// HistoryStatus, FutOptOrder, FutOptOrderType, FutOptTrailOrder,
// FutOptPriceType, FutOptMarketType, FutOptTPSLOrder, FutOptTPSLWrapper,
// FutOptConditionOrder, FutOptConditionMarketType, FutOptConditionPriceType,
// FutOptConditionOrderType. Classes join this list in that order as they are
// built; `Oxtp` is never registered.
std::vector<py::ClassCell*> registered_classes() {
  return {
      &core_sdk_class,
      &order_class,
      &time_in_force_class,
      &order_type_class,
      &price_type_class,
      &market_type_class,
      &bs_action_class,
      &call_put_class,
      &varnu_realtime_class,
      &condition_class,
      &trigger_content_class,
      &trading_type_class,
      &operator_class,
      &time_slice_order_type_class,
      &stop_sign_class,
      &tpsl_order_class,
      &tpsl_wrapper_class,
      &condition_order_class,
      &condition_market_type_class,
      &condition_order_type_class,
      &condition_price_type_class,
      &condition_day_trade_class,
      &condition_status_class,
      &split_description_class,
      &trail_order_class,
      &direction_class,
      &history_status_class,
      &futopt_order_class,
      &fut_opt_order_type_class,
      &futopt_trail_order_class,
      &fut_opt_price_type_class,
      &fut_opt_market_type_class,
      &futopt_tpsl_order_class,
      &futopt_tpsl_wrapper_class,
      &futopt_condition_order_class,
      &fut_opt_condition_market_type_class,
      &fut_opt_condition_price_type_class,
      &fut_opt_condition_order_type_class,
  };
}

}  // namespace zelto::binding
