#pragma once
// The 24 enumeration classes of the module are the vocabulary's enumerations:
// each class is built from the enumeration's own table (core/wire), so a
// variant's name, number and display text are written once, there.
#include "binding/py/enum_class.h"
#include "core/wire/enums.h"

namespace zelto::binding {

using wire::BSAction;
using wire::CallPut;
using wire::ConditionMarketType;
using wire::ConditionOrderType;
using wire::ConditionPriceType;
using wire::ConditionStatus;
using wire::Direction;
using wire::FutOptConditionMarketType;
using wire::FutOptConditionOrderType;
using wire::FutOptConditionPriceType;
using wire::FutOptMarketType;
using wire::FutOptOrderType;
using wire::FutOptPriceType;
using wire::HistoryStatus;
using wire::MarketType;
using wire::Operator;
using wire::OrderType;
using wire::Oxtp;
using wire::PriceType;
using wire::StopSign;
using wire::TimeInForce;
using wire::TimeSliceOrderType;
using wire::TradingType;
using wire::TriggerContent;

// The type object cells under the names the registration table uses.
inline py::ClassCell& time_in_force_class = py::enum_class<TimeInForce>;
inline py::ClassCell& order_type_class = py::enum_class<OrderType>;
inline py::ClassCell& price_type_class = py::enum_class<PriceType>;
inline py::ClassCell& market_type_class = py::enum_class<MarketType>;
inline py::ClassCell& bs_action_class = py::enum_class<BSAction>;
inline py::ClassCell& call_put_class = py::enum_class<CallPut>;
inline py::ClassCell& trigger_content_class = py::enum_class<TriggerContent>;
inline py::ClassCell& trading_type_class = py::enum_class<TradingType>;
inline py::ClassCell& operator_class = py::enum_class<Operator>;
inline py::ClassCell& time_slice_order_type_class = py::enum_class<TimeSliceOrderType>;
inline py::ClassCell& stop_sign_class = py::enum_class<StopSign>;
inline py::ClassCell& condition_market_type_class = py::enum_class<ConditionMarketType>;
inline py::ClassCell& condition_order_type_class = py::enum_class<ConditionOrderType>;
inline py::ClassCell& condition_price_type_class = py::enum_class<ConditionPriceType>;
inline py::ClassCell& condition_status_class = py::enum_class<ConditionStatus>;
inline py::ClassCell& direction_class = py::enum_class<Direction>;
inline py::ClassCell& history_status_class = py::enum_class<HistoryStatus>;
inline py::ClassCell& fut_opt_order_type_class = py::enum_class<FutOptOrderType>;
inline py::ClassCell& fut_opt_price_type_class = py::enum_class<FutOptPriceType>;
inline py::ClassCell& fut_opt_market_type_class = py::enum_class<FutOptMarketType>;
inline py::ClassCell& fut_opt_condition_market_type_class =
    py::enum_class<FutOptConditionMarketType>;
inline py::ClassCell& fut_opt_condition_price_type_class =
    py::enum_class<FutOptConditionPriceType>;
inline py::ClassCell& fut_opt_condition_order_type_class =
    py::enum_class<FutOptConditionOrderType>;
inline py::ClassCell& oxtp_class = py::enum_class<Oxtp>;

}  // namespace zelto::binding
