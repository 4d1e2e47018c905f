#include "binding/classes/enums.h"

namespace zelto::binding {

const py::EnumTable time_in_force_table{"TimeInForce", {"ROD", "FOK", "IOC", "UnSupported", "UnDefined"}};
const py::EnumTable order_type_table{"OrderType", {"Stock", "Margin", "Short", "SBL", "DayTrade", "UnSupported", "UnDefined"}};
const py::EnumTable price_type_table{"PriceType", {"Limit", "Market", "LimitUp", "LimitDown", "Reference", "UnSupported", "UnDefined"}};
const py::EnumTable market_type_table{"MarketType", {"Common", "Fixing", "Odd", "IntradayOdd", "Emg", "EmgOdd", "UnSupported", "UnDefined"}};
const py::EnumTable bs_action_table{"BSAction", {"Buy", "Sell", "UnSupported", "UnDefined"}};
const py::EnumTable call_put_table{"CallPut", {"Call", "Put", "UnDefined"}};
const py::EnumTable trigger_content_table{"TriggerContent", {"BidPrice", "AskPrice", "MatchedPrice", "TotalQuantity", "TotalValue", "Time"}};
const py::EnumTable trading_type_table{"TradingType", {"Reference", "Index", "Scheduled"}};
const py::EnumTable operator_table{"Operator", {"GreaterThanOrEqual", "LessThanOrEqual", "GreaterThan", "LessThan"}};
const py::EnumTable time_slice_order_type_table{"TimeSliceOrderType", {"Type1", "Type2", "Type3", "Type4", "Type5", "Type6", "Type7"}};
const py::EnumTable stop_sign_table{"StopSign", {"Full", "Partial", "UntilEnd"}};
const py::EnumTable condition_market_type_table{"ConditionMarketType", {"Common", "Fixing", "Odd", "IntradayOdd"}};
const py::EnumTable condition_order_type_table{"ConditionOrderType", {"Stock", "Margin", "Short", "DayTrade"}};
const py::EnumTable condition_price_type_table{"ConditionPriceType", {"Limit", "Market", "BidPrice", "AskPrice", "MatchedPrice", "LimitUp", "LimitDown", "Reference"}};
const py::EnumTable condition_status_table{"ConditionStatus", {"Type1", "Type2", "Type3", "Type4", "Type5", "Type6", "Type7", "Type8", "Type9", "Type10", "Type11"}};
const py::EnumTable direction_table{"Direction", {"Up", "Down"}};
const py::EnumTable history_status_table{"HistoryStatus", {"Type1", "Type2", "Type3", "Type4", "Type5", "Type6"}};
const py::EnumTable fut_opt_order_type_table{"FutOptOrderType", {"New", "Close", "Auto", "FdayTrade", "UnSupported", "UnDefined"}};
const py::EnumTable fut_opt_price_type_table{"FutOptPriceType", {"Limit", "Market", "RangeMarket", "Reference", "UnSupported", "UnDefined"}};
const py::EnumTable fut_opt_market_type_table{"FutOptMarketType", {"Future", "Option", "FutureNight", "OptionNight", "UnSupported", "UnDefined"}};
const py::EnumTable fut_opt_condition_market_type_table{"FutOptConditionMarketType", {"Future", "Option", "FutureNight", "OptionNight"}};
const py::EnumTable fut_opt_condition_price_type_table{"FutOptConditionPriceType", {"Limit", "Market", "BidPrice", "AskPrice", "MatchedPrice", "LimitUp", "LimitDown", "Reference", "RangeMarket"}};
const py::EnumTable fut_opt_condition_order_type_table{"FutOptConditionOrderType", {"New", "Close"}};
const py::EnumTable oxtp_table{"Oxtp", {"NewOrder", "ModifyPrice", "ModifyQuantity", "CancelOrder", "BatchOrderList", "BatchOrderDetail", "EstimateMargin", "UnSupported", "UnDefined"}};

py::ClassCell time_in_force_class(&py::describe_enum<time_in_force_table>);
py::ClassCell order_type_class(&py::describe_enum<order_type_table>);
py::ClassCell price_type_class(&py::describe_enum<price_type_table>);
py::ClassCell market_type_class(&py::describe_enum<market_type_table>);
py::ClassCell bs_action_class(&py::describe_enum<bs_action_table>);
py::ClassCell call_put_class(&py::describe_enum<call_put_table>);
py::ClassCell trigger_content_class(&py::describe_enum<trigger_content_table>);
py::ClassCell trading_type_class(&py::describe_enum<trading_type_table>);
py::ClassCell operator_class(&py::describe_enum<operator_table>);
py::ClassCell time_slice_order_type_class(&py::describe_enum<time_slice_order_type_table>);
py::ClassCell stop_sign_class(&py::describe_enum<stop_sign_table>);
py::ClassCell condition_market_type_class(&py::describe_enum<condition_market_type_table>);
py::ClassCell condition_order_type_class(&py::describe_enum<condition_order_type_table>);
py::ClassCell condition_price_type_class(&py::describe_enum<condition_price_type_table>);
py::ClassCell condition_status_class(&py::describe_enum<condition_status_table>);
py::ClassCell direction_class(&py::describe_enum<direction_table>);
py::ClassCell history_status_class(&py::describe_enum<history_status_table>);
py::ClassCell fut_opt_order_type_class(&py::describe_enum<fut_opt_order_type_table>);
py::ClassCell fut_opt_price_type_class(&py::describe_enum<fut_opt_price_type_table>);
py::ClassCell fut_opt_market_type_class(&py::describe_enum<fut_opt_market_type_table>);
py::ClassCell fut_opt_condition_market_type_class(&py::describe_enum<fut_opt_condition_market_type_table>);
py::ClassCell fut_opt_condition_price_type_class(&py::describe_enum<fut_opt_condition_price_type_table>);
py::ClassCell fut_opt_condition_order_type_class(&py::describe_enum<fut_opt_condition_order_type_table>);
py::ClassCell oxtp_class(&py::describe_enum<oxtp_table>);

}  // namespace zelto::binding
