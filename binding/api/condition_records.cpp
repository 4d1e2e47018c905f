#include "binding/api/condition_records.h"

#include "binding/py/fields.h"

namespace zelto::binding {
namespace {

py::ClassDescription describe_condition_order_result() {
  py::ClassDescription d = py::fields_class<wire::ConditionOrderResult>();
  py::add_pretty_form<wire::ConditionOrderResult>(d);
  return d;
}

}  // namespace

py::ClassCell condition_order_result_class(&describe_condition_order_result);

}  // namespace zelto::binding
