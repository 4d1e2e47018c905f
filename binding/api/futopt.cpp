#include "binding/api/futopt.h"

#include "binding/api/condition_query_methods.h"
#include "binding/api/handle_class.h"

namespace zelto::binding {
namespace {

py::ClassDescription describe() {
  py::ClassDescription d = handle_class<Futopt>("Futopt");
  for (auto& m : futopt_condition_query_methods()) d.methods.push_back(m);
  return d;
}

}  // namespace

py::ClassCell futopt_class(&describe);

}  // namespace zelto::binding
