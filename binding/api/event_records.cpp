#include "binding/api/event_records.h"

#include "binding/py/fields.h"

namespace zelto::binding {
namespace {

py::ClassDescription describe_recover() {
  py::ClassDescription d = py::fields_class<wire::Recover>();
  py::add_pretty_form<wire::Recover>(d);
  return d;
}

}  // namespace

py::ClassCell recover_class(&describe_recover);

}  // namespace zelto::binding
