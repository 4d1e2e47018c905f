#include "binding/api/order.h"


namespace zelto::binding {
namespace {

const py::Signature constructor{"Order.__new__()",
                                {"buy_sell", "symbol", "quantity", "market_type", "price_type",
                                 "time_in_force", "order_type", "price", "user_def"},
                                7};

PyObject* order_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    Order o;
    if (!py::extract_arguments(constructor, args, kwargs, o.buy_sell, o.symbol, o.quantity,
                               o.market_type, o.price_type, o.time_in_force, o.order_type,
                               o.price, o.user_def)) {
      return nullptr;
    }
    return py::wrap_into(type, std::move(o));
  });
}

py::ClassDescription describe() {
  py::ClassDescription d = py::record_class<Order>("Order");
  d.constructor = &constructor;
  d.slots = {{Py_tp_new, reinterpret_cast<void*>(&order_new)}};
  py::add_printed_form<Order, &order_text>(d);
  return d;
}

}  // namespace

py::ClassCell order_class(&describe);

std::string order_text(const Order& o) { return base::pretty(o); }

wire::Order into_core_order(Order o) {
  return wire::Order::make(o.buy_sell, std::move(o.symbol), std::move(o.price), o.quantity,
                            o.market_type, o.price_type, o.time_in_force, o.order_type,
                            std::move(o.user_def));
}

}  // namespace zelto::binding
