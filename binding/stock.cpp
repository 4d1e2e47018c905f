/*
 * Defines the class cell for `Stock`, handing it the function that fills in the Python class
 * description.
 */
#include "binding/stock.h"

namespace zelto::binding {
namespace {

py::ClassDescription describe() {
  py::ClassDescription d;
  d.name = "Stock";
  d.doc =
      "Stock trading function\n\nFunction include : place_order() ,  modify_price(), "
      "cancel_order() \xE2\x80\xA6"
      "etc";
  // The size covers the whole Instance wrapper, not just the Stock.
  d.basicsize = sizeof(py::Instance<Stock>);
  d.release = &release_outside_gil<Stock>;
  return d;
}

}  // namespace

py::ClassCell stock_class(&describe);

}  // namespace zelto::binding
