#include "binding/api/condition_query_records.h"

#include <string>

#include "binding/py/fields.h"
#include "core/base/printed.h"

namespace zelto::binding {
namespace {

template <class R>
std::string one_line(const R& r) {
  return base::printed(r);
}

template <class R>
py::ClassDescription describe() {
  py::ClassDescription d = py::fields_class<R>();
  py::add_printed_form<R, &one_line<R>>(d);
  return d;
}

}  // namespace

py::ClassCell condition_detail_class(&describe<wire::ConditionDetail>);
py::ClassCell parent_child_record_class(&describe<wire::ParentChildRecord>);

}  // namespace zelto::binding
