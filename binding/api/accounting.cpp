#include "binding/api/accounting.h"

namespace zelto::binding {
namespace {

py::ClassDescription describe() {
  py::ClassDescription d;
  d.name = "Accounting";
  d.doc = "Stock account data query\n";
  d.basicsize = sizeof(py::Instance<Accounting>);
  d.release = &release_outside_gil<Accounting>;
  return d;
}

}  // namespace

py::ClassCell accounting_class(&describe);

}  // namespace zelto::binding
