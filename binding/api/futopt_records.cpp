#include "binding/api/futopt_records.h"

#include "binding/py/fields.h"

namespace zelto::binding {
namespace {

py::ClassDescription describe_order_result() {
  py::ClassDescription d = py::fields_class<FutOptOrderResult>();
  py::add_pretty_form<FutOptOrderResult>(d);
  return d;
}

py::ClassDescription describe_filled_data() {
  py::ClassDescription d = py::fields_class<FutOptFilledData>();
  py::add_pretty_form<FutOptFilledData>(d);
  return d;
}

}  // namespace

py::ClassCell futopt_order_result_class(&describe_order_result);
py::ClassCell futopt_order_detail_class(&py::fields_class<FutOptOrderDetail>);
py::ClassCell futopt_filled_data_class(&describe_filled_data);
py::ClassCell futopt_modify_price_class(&py::fields_class<FutOptModifyPrice>);
py::ClassCell futopt_modify_lot_class(&py::fields_class<FutOptModifyLot>);

}  // namespace zelto::binding
