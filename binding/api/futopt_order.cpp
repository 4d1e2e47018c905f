#include "binding/api/futopt_order.h"

#include "binding/py/fields.h"
#include "core/wire/order_printed.h"

namespace zelto::binding {
namespace {

const py::Signature constructor{
    "FutOptOrder.__new__()",
    {"market_type", "price_type", "time_in_force", "order_type", "buy_sell", "symbol",
     "buy_sell2", "symbol2", "lot", "price", "user_def"},
    6};

PyObject* futopt_order_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    FutOptMarketType market_type{};
    FutOptPriceType price_type{};
    TimeInForce time_in_force{};
    FutOptOrderType order_type{};
    BSAction buy_sell{};
    std::string symbol;
    std::optional<BSAction> buy_sell2;
    std::optional<std::string> symbol2;
    std::optional<std::int64_t> lot;
    std::optional<std::string> price;
    std::optional<std::string> user_def;
    if (!py::extract_arguments(constructor, args, kwargs, market_type, price_type,
                               time_in_force, order_type, buy_sell, symbol, buy_sell2, symbol2,
                               lot, price, user_def)) {
      return nullptr;
    }
    return py::wrap_into(
        type, FutOptOrder::make(buy_sell, std::move(symbol), buy_sell2, std::move(symbol2),
                                std::move(price), lot, market_type, price_type, time_in_force,
                                order_type, std::move(user_def)));
  });
}

py::ClassDescription describe() {
  py::ClassDescription d = py::fields_class<FutOptOrder>();
  d.constructor = &constructor;
  d.slots = {{Py_tp_new, reinterpret_cast<void*>(&futopt_order_new)}};
  py::add_pretty_form<FutOptOrder>(d);
  return d;
}

}  // namespace

py::ClassCell futopt_order_class(&describe);

}  // namespace zelto::binding
