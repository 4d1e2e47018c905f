#include "binding/api/conditional.h"

#include "binding/py/fields.h"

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

// `__new__` of a request class: the arguments, matched against `Sig`, are
// converted in parameter order straight into the members named for them (the
// parameter order is not the field order); the first refused one ends the call
// and nothing is made.
template <class R, const py::Signature& Sig, auto... Members>
PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    R record{};
    if (!py::extract_arguments(Sig, args, kwargs, (record.*Members)...)) return nullptr;
    return py::wrap_into(type, std::move(record));
  });
}

// The class of R: its field list's attributes, the constructor and the
// record's pretty form as `__repr__` / `__str__`.
template <class R, const py::Signature& Sig, auto... Members>
py::ClassDescription describe() {
  py::ClassDescription d = py::fields_class<R>();
  d.constructor = &Sig;
  d.slots = {{Py_tp_new, reinterpret_cast<void*>(&construct<R, Sig, Members...>)}};
  py::add_pretty_form<R>(d);
  return d;
}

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
    "ConditionDayTrade.__new__()",
    {"day_trade_end_time", "auto_cancel", "price_type", "price"},
    3};

const py::Signature tpsl_order_new{
    "TPSLOrder.__new__()", {"target_price", "time_in_force", "price_type", "order_type", "price"}, 4};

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
    &describe<Condition, condition_new, &Condition::market_type, &Condition::symbol,
              &Condition::trigger, &Condition::trigger_value, &Condition::comparison>);

py::ClassCell condition_order_class(
    &describe<ConditionOrder, condition_order_new, &ConditionOrder::buy_sell,
              &ConditionOrder::symbol, &ConditionOrder::market_type, &ConditionOrder::price_type,
              &ConditionOrder::time_in_force, &ConditionOrder::order_type,
              &ConditionOrder::quantity, &ConditionOrder::price>);

py::ClassCell futopt_condition_order_class(
    &describe<FutOptConditionOrder, futopt_condition_order_new, &FutOptConditionOrder::buy_sell,
              &FutOptConditionOrder::symbol, &FutOptConditionOrder::market_type,
              &FutOptConditionOrder::price_type, &FutOptConditionOrder::time_in_force,
              &FutOptConditionOrder::order_type, &FutOptConditionOrder::lot,
              &FutOptConditionOrder::price>);

py::ClassCell condition_day_trade_class(
    &describe<ConditionDayTrade, condition_day_trade_new, &ConditionDayTrade::day_trade_end_time,
              &ConditionDayTrade::auto_cancel, &ConditionDayTrade::price_type,
              &ConditionDayTrade::price>);

py::ClassCell tpsl_order_class(
    &describe<TPSLOrder, tpsl_order_new, &TPSLOrder::target_price, &TPSLOrder::time_in_force,
              &TPSLOrder::price_type, &TPSLOrder::order_type, &TPSLOrder::price>);

py::ClassCell futopt_tpsl_order_class(
    &describe<FutOptTPSLOrder, futopt_tpsl_order_new, &FutOptTPSLOrder::target_price,
              &FutOptTPSLOrder::time_in_force, &FutOptTPSLOrder::price_type,
              &FutOptTPSLOrder::order_type, &FutOptTPSLOrder::price>);

py::ClassCell tpsl_wrapper_class(
    &describe<TPSLWrapper, tpsl_wrapper_new, &TPSLWrapper::stop_sign, &TPSLWrapper::end_date,
              &TPSLWrapper::tp, &TPSLWrapper::sl, &TPSLWrapper::intraday>);

py::ClassCell futopt_tpsl_wrapper_class(
    &describe<FutOptTPSLWrapper, futopt_tpsl_wrapper_new, &FutOptTPSLWrapper::stop_sign,
              &FutOptTPSLWrapper::end_date, &FutOptTPSLWrapper::tp, &FutOptTPSLWrapper::sl,
              &FutOptTPSLWrapper::intraday>);

}  // namespace zelto::binding
