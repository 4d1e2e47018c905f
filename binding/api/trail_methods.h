#pragma once
// The trail-profit and time-slice methods of `Stock` and `Futopt`
// (trail_profit, get_trail_order, get_trail_history, time_slice_order),
// spliced into those classes' method lists. Each converts its arguments,
// releases the interpreter lock and runs its core operation
// (core/trade/conditional/trail_profit.h, time_slice.h); `data` is a
// `ConditionOrderResult` for a placement and a list of `ConditionDetail` for
// a query. A Futopt query without a market type asks for Future.
#include <vector>

#include "binding/py/type_builder.h"

namespace zelto::binding {

std::vector<py::MethodDescription> stock_trail_methods();
std::vector<py::MethodDescription> futopt_trail_methods();

}  // namespace zelto::binding
