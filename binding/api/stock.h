#pragma once
// `Stock`: the stock trading methods, reached through `CoreSDK.stock`.
//
// The order calls (place_order, cancel_order, modify_price, modify_quantity)
// convert their arguments, release the interpreter lock, build and send the
// request under the SDK core's mutex, wait for the reply holding neither
// lock, read it into an OrderResult and log "[<call>]: <elapsed>" under
// "client". The queries (get_order_results, get_order_results_detail,
// order_history, filled_history) also run without the interpreter lock, with
// the SDK core's mutex held through their wait, so callbacks and other Python
// threads go on meanwhile. make_modify_price_obj and make_modify_quantity_obj
// build change requests from an OrderResult without touching the core.
#include "binding/py/convert.h"
#include "binding/api/sdk_handle.h"

namespace zelto::binding {

struct Stock {
  SdkHandle sdk;
};

extern py::ClassCell stock_class;

}  // namespace zelto::binding

template <>
struct zelto::py::PyClassOf<zelto::binding::Stock> {
  static ClassCell& cell() { return zelto::binding::stock_class; }
};
