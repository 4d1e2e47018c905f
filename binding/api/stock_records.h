#pragma once
// The stock order records handed to Python: OrderResult (every attribute
// writable), OrderDetail and FilledData (read-only), and the change requests
// ModifyPrice and ModifyQuantity (every attribute writable), and BatchResult
// (read-only, multi-line form). None has a
// constructor or is added to the module; scripts get them from results and
// may pass them back. OrderResult and FilledData print in the multi-line
// form; the others keep the interpreter's default text. Each class is made
// from its record's field list (core/wire), as binding/py/fields.h does.
#include "binding/api/enums.h"
#include "binding/py/convert.h"
#include "core/wire/batch_result.h"
#include "core/wire/stock_payloads.h"
#include "core/wire/stock_filled.h"
#include "core/wire/stock_order_result.h"

namespace zelto::binding {

using wire::BatchResult;
using wire::ModifyPrice;
using wire::ModifyQuantity;
using wire::FilledData;
using wire::OrderDetail;
using wire::OrderResult;

extern py::ClassCell order_result_class;
extern py::ClassCell order_detail_class;
extern py::ClassCell filled_data_class;
extern py::ClassCell modify_price_class;
extern py::ClassCell modify_quantity_class;
extern py::ClassCell batch_result_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::wire::OrderResult, zelto::binding::order_result_class);
ZELTO_PY_CLASS(zelto::wire::OrderDetail, zelto::binding::order_detail_class);
ZELTO_PY_CLASS(zelto::wire::FilledData, zelto::binding::filled_data_class);
ZELTO_PY_CLASS(zelto::wire::ModifyPrice, zelto::binding::modify_price_class);
ZELTO_PY_CLASS(zelto::wire::ModifyQuantity, zelto::binding::modify_quantity_class);
ZELTO_PY_CLASS(zelto::wire::BatchResult, zelto::binding::batch_result_class);
