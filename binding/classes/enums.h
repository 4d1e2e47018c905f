#pragma once
// The 24 enumeration classes of the module. Each C++ enumeration lists its
// variants in variant order (the number Python sees through int()); the table
// beside it gives the Python class name and the variant names, which are also
// the bare names printed inside records.
#include <cstdint>

#include "binding/py/enum_class.h"

namespace zelto::binding {

enum class TimeInForce : std::int32_t { ROD, FOK, IOC, UnSupported, UnDefined };
enum class OrderType : std::int32_t { Stock, Margin, Short, SBL, DayTrade, UnSupported, UnDefined };
enum class PriceType : std::int32_t { Limit, Market, LimitUp, LimitDown, Reference, UnSupported, UnDefined };
enum class MarketType : std::int32_t { Common, Fixing, Odd, IntradayOdd, Emg, EmgOdd, UnSupported, UnDefined };
enum class BSAction : std::int32_t { Buy, Sell, UnSupported, UnDefined };
enum class CallPut : std::int32_t { Call, Put, UnDefined };
enum class TriggerContent : std::int32_t { BidPrice, AskPrice, MatchedPrice, TotalQuantity, TotalValue, Time };
enum class TradingType : std::int32_t { Reference, Index, Scheduled };
enum class Operator : std::int32_t { GreaterThanOrEqual, LessThanOrEqual, GreaterThan, LessThan };
enum class TimeSliceOrderType : std::int32_t { Type1, Type2, Type3, Type4, Type5, Type6, Type7 };
enum class StopSign : std::int32_t { Full, Partial, UntilEnd };
enum class ConditionMarketType : std::int32_t { Common, Fixing, Odd, IntradayOdd };
enum class ConditionOrderType : std::int32_t { Stock, Margin, Short, DayTrade };
enum class ConditionPriceType : std::int32_t { Limit, Market, BidPrice, AskPrice, MatchedPrice, LimitUp, LimitDown, Reference };
enum class ConditionStatus : std::int32_t { Type1, Type2, Type3, Type4, Type5, Type6, Type7, Type8, Type9, Type10, Type11 };
enum class Direction : std::int32_t { Up, Down };
enum class HistoryStatus : std::int32_t { Type1, Type2, Type3, Type4, Type5, Type6 };
enum class FutOptOrderType : std::int32_t { New, Close, Auto, FdayTrade, UnSupported, UnDefined };
enum class FutOptPriceType : std::int32_t { Limit, Market, RangeMarket, Reference, UnSupported, UnDefined };
enum class FutOptMarketType : std::int32_t { Future, Option, FutureNight, OptionNight, UnSupported, UnDefined };
enum class FutOptConditionMarketType : std::int32_t { Future, Option, FutureNight, OptionNight };
enum class FutOptConditionPriceType : std::int32_t { Limit, Market, BidPrice, AskPrice, MatchedPrice, LimitUp, LimitDown, Reference, RangeMarket };
enum class FutOptConditionOrderType : std::int32_t { New, Close };
enum class Oxtp : std::int32_t { NewOrder, ModifyPrice, ModifyQuantity, CancelOrder, BatchOrderList, BatchOrderDetail, EstimateMargin, UnSupported, UnDefined };

extern const py::EnumTable time_in_force_table;
extern const py::EnumTable order_type_table;
extern const py::EnumTable price_type_table;
extern const py::EnumTable market_type_table;
extern const py::EnumTable bs_action_table;
extern const py::EnumTable call_put_table;
extern const py::EnumTable trigger_content_table;
extern const py::EnumTable trading_type_table;
extern const py::EnumTable operator_table;
extern const py::EnumTable time_slice_order_type_table;
extern const py::EnumTable stop_sign_table;
extern const py::EnumTable condition_market_type_table;
extern const py::EnumTable condition_order_type_table;
extern const py::EnumTable condition_price_type_table;
extern const py::EnumTable condition_status_table;
extern const py::EnumTable direction_table;
extern const py::EnumTable history_status_table;
extern const py::EnumTable fut_opt_order_type_table;
extern const py::EnumTable fut_opt_price_type_table;
extern const py::EnumTable fut_opt_market_type_table;
extern const py::EnumTable fut_opt_condition_market_type_table;
extern const py::EnumTable fut_opt_condition_price_type_table;
extern const py::EnumTable fut_opt_condition_order_type_table;
extern const py::EnumTable oxtp_table;

extern py::ClassCell time_in_force_class;
extern py::ClassCell order_type_class;
extern py::ClassCell price_type_class;
extern py::ClassCell market_type_class;
extern py::ClassCell bs_action_class;
extern py::ClassCell call_put_class;
extern py::ClassCell trigger_content_class;
extern py::ClassCell trading_type_class;
extern py::ClassCell operator_class;
extern py::ClassCell time_slice_order_type_class;
extern py::ClassCell stop_sign_class;
extern py::ClassCell condition_market_type_class;
extern py::ClassCell condition_order_type_class;
extern py::ClassCell condition_price_type_class;
extern py::ClassCell condition_status_class;
extern py::ClassCell direction_class;
extern py::ClassCell history_status_class;
extern py::ClassCell fut_opt_order_type_class;
extern py::ClassCell fut_opt_price_type_class;
extern py::ClassCell fut_opt_market_type_class;
extern py::ClassCell fut_opt_condition_market_type_class;
extern py::ClassCell fut_opt_condition_price_type_class;
extern py::ClassCell fut_opt_condition_order_type_class;
extern py::ClassCell oxtp_class;

}  // namespace zelto::binding

template <>
struct zelto::py::PyClassOf<zelto::binding::TimeInForce> {
  static ClassCell& cell() { return zelto::binding::time_in_force_class; }
  static const EnumTable& table() { return zelto::binding::time_in_force_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::OrderType> {
  static ClassCell& cell() { return zelto::binding::order_type_class; }
  static const EnumTable& table() { return zelto::binding::order_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::PriceType> {
  static ClassCell& cell() { return zelto::binding::price_type_class; }
  static const EnumTable& table() { return zelto::binding::price_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::MarketType> {
  static ClassCell& cell() { return zelto::binding::market_type_class; }
  static const EnumTable& table() { return zelto::binding::market_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::BSAction> {
  static ClassCell& cell() { return zelto::binding::bs_action_class; }
  static const EnumTable& table() { return zelto::binding::bs_action_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::CallPut> {
  static ClassCell& cell() { return zelto::binding::call_put_class; }
  static const EnumTable& table() { return zelto::binding::call_put_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::TriggerContent> {
  static ClassCell& cell() { return zelto::binding::trigger_content_class; }
  static const EnumTable& table() { return zelto::binding::trigger_content_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::TradingType> {
  static ClassCell& cell() { return zelto::binding::trading_type_class; }
  static const EnumTable& table() { return zelto::binding::trading_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::Operator> {
  static ClassCell& cell() { return zelto::binding::operator_class; }
  static const EnumTable& table() { return zelto::binding::operator_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::TimeSliceOrderType> {
  static ClassCell& cell() { return zelto::binding::time_slice_order_type_class; }
  static const EnumTable& table() { return zelto::binding::time_slice_order_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::StopSign> {
  static ClassCell& cell() { return zelto::binding::stop_sign_class; }
  static const EnumTable& table() { return zelto::binding::stop_sign_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::ConditionMarketType> {
  static ClassCell& cell() { return zelto::binding::condition_market_type_class; }
  static const EnumTable& table() { return zelto::binding::condition_market_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::ConditionOrderType> {
  static ClassCell& cell() { return zelto::binding::condition_order_type_class; }
  static const EnumTable& table() { return zelto::binding::condition_order_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::ConditionPriceType> {
  static ClassCell& cell() { return zelto::binding::condition_price_type_class; }
  static const EnumTable& table() { return zelto::binding::condition_price_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::ConditionStatus> {
  static ClassCell& cell() { return zelto::binding::condition_status_class; }
  static const EnumTable& table() { return zelto::binding::condition_status_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::Direction> {
  static ClassCell& cell() { return zelto::binding::direction_class; }
  static const EnumTable& table() { return zelto::binding::direction_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::HistoryStatus> {
  static ClassCell& cell() { return zelto::binding::history_status_class; }
  static const EnumTable& table() { return zelto::binding::history_status_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::FutOptOrderType> {
  static ClassCell& cell() { return zelto::binding::fut_opt_order_type_class; }
  static const EnumTable& table() { return zelto::binding::fut_opt_order_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::FutOptPriceType> {
  static ClassCell& cell() { return zelto::binding::fut_opt_price_type_class; }
  static const EnumTable& table() { return zelto::binding::fut_opt_price_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::FutOptMarketType> {
  static ClassCell& cell() { return zelto::binding::fut_opt_market_type_class; }
  static const EnumTable& table() { return zelto::binding::fut_opt_market_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::FutOptConditionMarketType> {
  static ClassCell& cell() { return zelto::binding::fut_opt_condition_market_type_class; }
  static const EnumTable& table() { return zelto::binding::fut_opt_condition_market_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::FutOptConditionPriceType> {
  static ClassCell& cell() { return zelto::binding::fut_opt_condition_price_type_class; }
  static const EnumTable& table() { return zelto::binding::fut_opt_condition_price_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::FutOptConditionOrderType> {
  static ClassCell& cell() { return zelto::binding::fut_opt_condition_order_type_class; }
  static const EnumTable& table() { return zelto::binding::fut_opt_condition_order_type_table; }
};
template <>
struct zelto::py::PyClassOf<zelto::binding::Oxtp> {
  static ClassCell& cell() { return zelto::binding::oxtp_class; }
  static const EnumTable& table() { return zelto::binding::oxtp_table; }
};
