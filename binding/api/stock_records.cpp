/*
 * Defines the class cells through which the stock order records become Python classes. Each cell
 * gets a function that returns the class description: a small describe function where the
 * multi-line print is added to the field list, or py::fields_class itself where the field list is
 * enough.
 */
#include "binding/api/stock_records.h"

#include "binding/py/fields.h"

namespace zelto::binding {
namespace {

// Each class is its record's field list; OrderResult, FilledData and BatchResult print in
// the multi-line form.
py::ClassDescription describe_order_result() {
  py::ClassDescription d = py::fields_class<OrderResult>();
  py::add_pretty_form<OrderResult>(d);
  return d;
}

py::ClassDescription describe_filled_data() {
  py::ClassDescription d = py::fields_class<FilledData>();
  py::add_pretty_form<FilledData>(d);
  return d;
}

py::ClassDescription describe_batch_result() {
  py::ClassDescription d = py::fields_class<BatchResult>();
  py::add_pretty_form<BatchResult>(d);
  return d;
}

}  // namespace

py::ClassCell order_result_class(&describe_order_result);
// Needs no describe function, as nothing is added to the field list; the two change requests below
// do the same.
py::ClassCell order_detail_class(&py::fields_class<OrderDetail>);
py::ClassCell filled_data_class(&describe_filled_data);
py::ClassCell modify_price_class(&py::fields_class<ModifyPrice>);
py::ClassCell modify_quantity_class(&py::fields_class<ModifyQuantity>);
py::ClassCell batch_result_class(&describe_batch_result);

}  // namespace zelto::binding
