#pragma once
// The trail-profit and time-slice request classes a script builds:
// `TrailOrder`, `FutOptTrailOrder` and `SplitDescription`. Each object holds
// the core's record; the constructors convert and store their arguments (all
// ten of a trail order are required), the attributes are read-only, repr()
// and str() give the record's pretty form, and a call that takes one works on
// a copy.
#include "binding/api/enums.h"
#include "core/wire/split_description.h"
#include "core/wire/trail_order.h"

namespace zelto::binding {

extern py::ClassCell trail_order_class;
extern py::ClassCell futopt_trail_order_class;
extern py::ClassCell split_description_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::wire::TrailOrder, zelto::binding::trail_order_class);
ZELTO_PY_CLASS(zelto::wire::FutOptTrailOrder, zelto::binding::futopt_trail_order_class);
ZELTO_PY_CLASS(zelto::wire::SplitDescription, zelto::binding::split_description_class);
