#pragma once
// The stock order and query methods of `Stock`, in the order of its method
// table: place_order, get_order_results, get_order_results_detail,
// cancel_order, modify_price, modify_quantity, order_history, filled_history,
// make_modify_price_obj, make_modify_quantity_obj.
//
// The four order calls convert their arguments, release the interpreter
// lock, build and send the request under the SDK core's mutex, wait for the
// reply holding neither lock, read it into an OrderResult and log
// "[<call>]: <elapsed>" under "client". The queries also run without the
// interpreter lock (the SDK core's mutex held through their wait), so
// callbacks and other threads go on meanwhile.
#include <vector>

#include "binding/py/type_builder.h"

namespace zelto::binding {

std::vector<py::MethodDescription> stock_order_methods();

}  // namespace zelto::binding
