#pragma once
// The futures/options order a script builds. Its object holds the core's
// futures/options order record itself; the fourteen fields are readable
// attributes, and `oxtp`, `date` and `market` are set by the constructor.
#include <string>

#include "binding/api/enums.h"
#include "core/wire/futopt_order.h"

namespace zelto::binding {

using wire::FutOptOrder;

extern py::ClassCell futopt_order_class;

}  // namespace zelto::binding

ZELTO_PY_CLASS(zelto::wire::FutOptOrder, zelto::binding::futopt_order_class);
