#include "binding/api/futopt_accounting.h"

#include "binding/api/handle_class.h"

namespace zelto::binding {

py::ClassCell futopt_accounting_class([] {
  return handle_class<FutoptAccounting>("FutoptAccounting", "Futopt account data query\n");
});

}  // namespace zelto::binding
