#pragma once
#include "binding/py/type_builder.h"

namespace zelto::binding {

// A class without instances that carries the market-data endpoints.
extern py::ClassCell varnu_realtime_class;

}  // namespace zelto::binding
