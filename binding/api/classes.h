#pragma once
// The registration table: the classes a script names, in the order the module
// adds them (and lists them in `__all__`).
#include <vector>

#include "binding/py/type_builder.h"

namespace zelto::binding {

std::vector<py::ClassCell*> registered_classes();

}  // namespace zelto::binding
