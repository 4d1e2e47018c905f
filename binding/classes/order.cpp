#include "binding/classes/order.h"

#include "binding/py/debug_form.h"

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

PyObject* order_repr(PyObject* self) {
  py::ReadBorrow b = py::ReadBorrow::take(self);
  if (!b) return nullptr;
  return py::text_object(order_text(b.get<Order>()));
}

py::ClassDescription describe() {
  py::ClassDescription d;
  d.name = "Order";
  d.constructor = &constructor;
  d.basicsize = sizeof(py::Instance<Order>);
  d.release = &py::release_instance<Order>;
  d.slots = {{Py_tp_new, reinterpret_cast<void*>(&order_new)},
             {Py_tp_repr, reinterpret_cast<void*>(&order_repr)},
             {Py_tp_str, reinterpret_cast<void*>(&order_repr)}};
  return d;
}

}  // namespace

py::ClassCell order_class(&describe);

std::string order_text(const Order& o) {
  return py::DebugForm("Order")
      .variant("buy_sell", o.buy_sell)
      .text("symbol", o.symbol)
      .text("price", o.price)
      .integer("quantity", o.quantity)
      .variant("market_type", o.market_type)
      .variant("price_type", o.price_type)
      .variant("time_in_force", o.time_in_force)
      .variant("order_type", o.order_type)
      .text("user_def", o.user_def)
      .finish();
}

}  // namespace zelto::binding
