#pragma once
// The condition-order requests a script builds: `Condition`, `ConditionOrder`,
// `FutOptConditionOrder`, the take-profit / stop-loss legs and their wrappers
// (`TPSLOrder`, `TPSLWrapper`, `FutOptTPSLOrder`, `FutOptTPSLWrapper`) and
// `ConditionDayTrade`. Each object holds the core's record; the constructors
// convert and store their arguments, the attributes are read-only, and a call
// that takes one works on a copy.
#include "binding/api/enums.h"
#include "core/wire/child_order.h"
#include "core/wire/condition.h"

namespace zelto::binding {

extern py::ClassCell condition_class;
extern py::ClassCell condition_order_class;
extern py::ClassCell futopt_condition_order_class;
extern py::ClassCell condition_day_trade_class;
extern py::ClassCell tpsl_order_class;
extern py::ClassCell tpsl_wrapper_class;
extern py::ClassCell futopt_tpsl_order_class;
extern py::ClassCell futopt_tpsl_wrapper_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::wire::Condition, zelto::binding::condition_class);
ZELTO_PY_CLASS(zelto::wire::ConditionOrder, zelto::binding::condition_order_class);
ZELTO_PY_CLASS(zelto::wire::FutOptConditionOrder, zelto::binding::futopt_condition_order_class);
ZELTO_PY_CLASS(zelto::wire::ConditionDayTrade, zelto::binding::condition_day_trade_class);
ZELTO_PY_CLASS(zelto::wire::TPSLOrder, zelto::binding::tpsl_order_class);
ZELTO_PY_CLASS(zelto::wire::TPSLWrapper, zelto::binding::tpsl_wrapper_class);
ZELTO_PY_CLASS(zelto::wire::FutOptTPSLOrder, zelto::binding::futopt_tpsl_order_class);
ZELTO_PY_CLASS(zelto::wire::FutOptTPSLWrapper, zelto::binding::futopt_tpsl_wrapper_class);
