#pragma once
// The futures/options order records handed to Python: FutOptOrderResult
// (every attribute writable), FutOptOrderDetail and FutOptFilledData
// (read-only), and the change requests FutOptModifyPrice and FutOptModifyLot
// (every attribute writable). None has a constructor or is added to the
// module; scripts get them from results and may pass them back.
// FutOptOrderResult and FutOptFilledData print in the multi-line form. Each
// class is made from its record's field list (core/wire).
#include "binding/api/enums.h"
#include "binding/py/convert.h"
#include "core/wire/futopt_filled.h"
#include "core/wire/futopt_order_result.h"
#include "core/wire/futopt_payloads.h"

namespace zelto::binding {

using wire::FutOptFilledData;
using wire::FutOptModifyLot;
using wire::FutOptModifyPrice;
using wire::FutOptOrderDetail;
using wire::FutOptOrderResult;

extern py::ClassCell futopt_order_result_class;
extern py::ClassCell futopt_order_detail_class;
extern py::ClassCell futopt_filled_data_class;
extern py::ClassCell futopt_modify_price_class;
extern py::ClassCell futopt_modify_lot_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::wire::FutOptOrderResult, zelto::binding::futopt_order_result_class);
ZELTO_PY_CLASS(zelto::wire::FutOptOrderDetail, zelto::binding::futopt_order_detail_class);
ZELTO_PY_CLASS(zelto::wire::FutOptFilledData, zelto::binding::futopt_filled_data_class);
ZELTO_PY_CLASS(zelto::wire::FutOptModifyPrice, zelto::binding::futopt_modify_price_class);
ZELTO_PY_CLASS(zelto::wire::FutOptModifyLot, zelto::binding::futopt_modify_lot_class);
