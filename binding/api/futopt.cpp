#include "binding/api/futopt.h"

#include "binding/api/handle_class.h"

namespace zelto::binding {

py::ClassCell futopt_class([] { return handle_class<Futopt>("Futopt"); });

}  // namespace zelto::binding
