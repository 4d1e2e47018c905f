#include "binding/api/futopt.h"

namespace zelto::binding {
namespace {

py::ClassDescription describe() {
  py::ClassDescription d;
  d.name = "Futopt";
  d.basicsize = sizeof(py::Instance<Futopt>);
  d.release = &release_outside_gil<Futopt>;
  return d;
}

}  // namespace

py::ClassCell futopt_class(&describe);

}  // namespace zelto::binding
