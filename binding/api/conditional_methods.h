#pragma once
// The condition-order placing methods of `Stock` (single_condition,
// multi_condition, their stop and day-trade forms) and of `Futopt`
// (single_condition, multi_condition), spliced into those classes' method
// lists. Each converts its arguments, releases the interpreter lock and runs
// its core operation (core/trade/conditional/place.h); `data` is a
// `ConditionOrderResult`. A single method passes its one condition as a list
// of one.
#include <vector>

#include "binding/py/type_builder.h"

namespace zelto::binding {

std::vector<py::MethodDescription> stock_condition_methods();
std::vector<py::MethodDescription> futopt_condition_methods();

}  // namespace zelto::binding
