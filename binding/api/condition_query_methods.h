#pragma once
// The condition-order queries and the cancel of `Stock` (get_condition_order,
// get_condition_history, get_condition_order_by_id,
// get_condition_daytrade_by_id, get_time_slice_order,
// cancel_condition_orders) and of `Futopt` (the same but the day-trade
// look-up, each with a further `market_type`, Future when None), spliced into
// those classes' method lists. Each converts its arguments, releases the
// interpreter lock and runs its core operation
// (core/trade/conditional/queries.h, cancel.h); `data` is a list of
// ConditionDetail, or for the cancel the server's advisory as a str.
#include <vector>

#include "binding/py/type_builder.h"

namespace zelto::binding {

std::vector<py::MethodDescription> stock_condition_query_methods();
std::vector<py::MethodDescription> futopt_condition_query_methods();

}  // namespace zelto::binding
