#pragma once
// `Stock`: the stock trading methods, reached through `CoreSDK.stock`.
//
// The order calls (place_order, cancel_order, modify_price, modify_quantity)
// and the queries (get_order_results, get_order_results_detail,
// order_history, filled_history) run their core operation without the
// interpreter lock (see sdk_method.h), so callbacks and other Python threads
// go on meanwhile. make_modify_price_obj and make_modify_quantity_obj build
// change requests from an OrderResult without touching the core.
#include "binding/py/convert.h"
#include "binding/api/sdk_handle.h"

namespace zelto::binding {

struct Stock {
  static constexpr const char* kClassName = "Stock";
  SdkHandle sdk;
};

extern py::ClassCell stock_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::binding::Stock, zelto::binding::stock_class);
