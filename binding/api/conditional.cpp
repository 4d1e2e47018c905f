#include "binding/api/conditional.h"

#include "binding/api/request_class.h"

namespace zelto::binding {
namespace {

using wire::Condition;
using wire::ConditionDayTrade;
using wire::ConditionOrder;
using wire::FutOptConditionOrder;
using wire::FutOptTPSLOrder;
using wire::FutOptTPSLWrapper;
using wire::TPSLOrder;
using wire::TPSLWrapper;

const py::Signature condition_new{
    "Condition.__new__()", {"market_type", "symbol", "trigger", "trigger_value", "comparison"}, 5};

const py::Signature condition_order_new{"ConditionOrder.__new__()",
                                        {"buy_sell", "symbol", "market_type", "price_type",
                                         "time_in_force", "order_type", "quantity", "price"},
                                        7};

const py::Signature futopt_condition_order_new{"FutOptConditionOrder.__new__()",
                                               {"buy_sell", "symbol", "market_type", "price_type",
                                                "time_in_force", "order_type", "lot", "price"},
                                               6};

const py::Signature condition_day_trade_new{
    "ConditionDayTrade.__new__()", {"day_trade_end_time", "auto_cancel", "price_type", "price"}, 3};

const py::Signature tpsl_order_new{
    "TPSLOrder.__new__()",
    {"target_price", "time_in_force", "price_type", "order_type", "price"},
    4};

const py::Signature futopt_tpsl_order_new{
    "FutOptTPSLOrder.__new__()",
    {"target_price", "time_in_force", "price_type", "order_type", "price"},
    4};

const py::Signature tpsl_wrapper_new{
    "TPSLWrapper.__new__()", {"stop_sign", "end_date", "tp", "sl", "intraday"}, 1};

const py::Signature futopt_tpsl_wrapper_new{
    "FutOptTPSLWrapper.__new__()", {"stop_sign", "end_date", "tp", "sl", "intraday"}, 1};

}  // namespace

py::ClassCell condition_class(
    &request_class<Condition, condition_new, &Condition::market_type, &Condition::symbol,
                   &Condition::trigger, &Condition::trigger_value, &Condition::comparison>);

py::ClassCell condition_order_class(
    &request_class<ConditionOrder, condition_order_new, &ConditionOrder::buy_sell,
                   &ConditionOrder::symbol, &ConditionOrder::market_type,
                   &ConditionOrder::price_type, &ConditionOrder::time_in_force,
                   &ConditionOrder::order_type, &ConditionOrder::quantity, &ConditionOrder::price>);

py::ClassCell futopt_condition_order_class(
    &request_class<FutOptConditionOrder, futopt_condition_order_new,
                   &FutOptConditionOrder::buy_sell, &FutOptConditionOrder::symbol,
                   &FutOptConditionOrder::market_type, &FutOptConditionOrder::price_type,
                   &FutOptConditionOrder::time_in_force, &FutOptConditionOrder::order_type,
                   &FutOptConditionOrder::lot, &FutOptConditionOrder::price>);

py::ClassCell condition_day_trade_class(
    &request_class<ConditionDayTrade, condition_day_trade_new,
                   &ConditionDayTrade::day_trade_end_time, &ConditionDayTrade::auto_cancel,
                   &ConditionDayTrade::price_type, &ConditionDayTrade::price>);

py::ClassCell tpsl_order_class(
    &request_class<TPSLOrder, tpsl_order_new, &TPSLOrder::target_price, &TPSLOrder::time_in_force,
                   &TPSLOrder::price_type, &TPSLOrder::order_type, &TPSLOrder::price>);

py::ClassCell futopt_tpsl_order_class(
    &request_class<FutOptTPSLOrder, futopt_tpsl_order_new, &FutOptTPSLOrder::target_price,
                   &FutOptTPSLOrder::time_in_force, &FutOptTPSLOrder::price_type,
                   &FutOptTPSLOrder::order_type, &FutOptTPSLOrder::price>);

py::ClassCell tpsl_wrapper_class(
    &request_class<TPSLWrapper, tpsl_wrapper_new, &TPSLWrapper::stop_sign, &TPSLWrapper::end_date,
                   &TPSLWrapper::tp, &TPSLWrapper::sl, &TPSLWrapper::intraday>);

py::ClassCell futopt_tpsl_wrapper_class(
    &request_class<FutOptTPSLWrapper, futopt_tpsl_wrapper_new, &FutOptTPSLWrapper::stop_sign,
                   &FutOptTPSLWrapper::end_date, &FutOptTPSLWrapper::tp, &FutOptTPSLWrapper::sl,
                   &FutOptTPSLWrapper::intraday>);

}  // namespace zelto::binding
