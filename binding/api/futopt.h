#pragma once
// `Futopt`: the futures/options trading methods, reached through `CoreSDK.futopt`.
//
// The order calls (place_order, cancel_order, modify_price, modify_lot) and
// the queries (get_order_results, get_order_results_detail, order_history,
// filled_history) run their core operation without the interpreter lock
// (see sdk_method.h), so callbacks and other Python threads go on meanwhile.
// make_modify_price_obj and make_modify_lot_obj build change requests from a
// FutOptOrderResult without touching the core; convert_symbol builds an
// order symbol from the product tables and returns it as a str.
#include "binding/api/sdk_handle.h"
#include "binding/py/convert.h"

namespace zelto::binding {

struct Futopt {
  static constexpr const char* kClassName = "Futopt";
  SdkHandle sdk;
};

extern py::ClassCell futopt_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::binding::Futopt, zelto::binding::futopt_class);
