#pragma once
// The futures/options account records handed to Python: Equity (str a compact
// JSON object, repr "Equity(" + the indented object + ")"); Position,
// HybridPosition (its legs as SpreadPosition objects in `spreads`) and
// CloseRecord (repr and str the multi-line printed form); EstimateMargin (the
// same form). Every attribute is
// read-only; none of the classes has a constructor or is added to the module.
// Each class is made from its record's field list (core/wire), as
// binding/py/fields.h does.
#include "binding/api/enums.h"
#include "binding/py/convert.h"
#include "core/wire/futopt_close_records.h"
#include "core/wire/futopt_equity.h"
#include "core/wire/futopt_estimate_margin.h"
#include "core/wire/futopt_positions.h"

namespace zelto::binding {

extern py::ClassCell equity_class;
extern py::ClassCell position_class;
extern py::ClassCell hybrid_position_class;
extern py::ClassCell spread_position_class;
extern py::ClassCell close_record_class;
extern py::ClassCell estimate_margin_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::wire::Equity, zelto::binding::equity_class);
ZELTO_PY_CLASS(zelto::wire::Position, zelto::binding::position_class);
ZELTO_PY_CLASS(zelto::wire::HybridPosition, zelto::binding::hybrid_position_class);
ZELTO_PY_CLASS(zelto::wire::SpreadPosition, zelto::binding::spread_position_class);
ZELTO_PY_CLASS(zelto::wire::CloseRecord, zelto::binding::close_record_class);
ZELTO_PY_CLASS(zelto::wire::EstimateMargin, zelto::binding::estimate_margin_class);
