#include "binding/api/accounting.h"

#include "binding/api/handle_class.h"

namespace zelto::binding {

py::ClassCell accounting_class([] {
  return handle_class<Accounting>("Accounting", "Stock account data query\n");
});

}  // namespace zelto::binding
