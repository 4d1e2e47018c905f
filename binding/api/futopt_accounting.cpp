#include "binding/api/futopt_accounting.h"

namespace zelto::binding {
namespace {

py::ClassDescription describe() {
  py::ClassDescription d;
  d.name = "FutoptAccounting";
  d.doc = "Futopt account data query\n";
  d.basicsize = sizeof(py::Instance<FutoptAccounting>);
  d.release = &release_outside_gil<FutoptAccounting>;
  return d;
}

}  // namespace

py::ClassCell futopt_accounting_class(&describe);

}  // namespace zelto::binding
