#include "binding/api/futopt_order.h"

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
  py::ClassDescription d = py::record_class<FutOptOrder>("FutOptOrder");
  d.constructor = &constructor;
  d.slots = {{Py_tp_new, reinterpret_cast<void*>(&futopt_order_new)}};
  py::add_printed_form<FutOptOrder, &futopt_order_text>(d);
  d.getset = {
      py::field<&FutOptOrder::oxtp>("oxtp", "交易類別"),
      py::field<&FutOptOrder::market_type>("market_type", "盤別"),
      py::field<&FutOptOrder::date>("date", "日期"),
      py::field<&FutOptOrder::buy_sell>("buy_sell", "買賣別"),
      py::field<&FutOptOrder::symbol>("symbol", "商品代碼"),
      py::field<&FutOptOrder::market>("market"),
      py::field<&FutOptOrder::price_type>("price_type", "價格別"),
      py::field<&FutOptOrder::price>("price", "價格"),
      py::field<&FutOptOrder::lot>("lot", "股/口數"),
      py::field<&FutOptOrder::time_in_force>("time_in_force", "ROD/FOK/IOC"),
      py::field<&FutOptOrder::order_type>("order_type", "交易別"),
      py::field<&FutOptOrder::symbol2>("symbol2", "second callput"),
      py::field<&FutOptOrder::buy_sell2>("buy_sell2", "second buy_sell"),
      py::field<&FutOptOrder::user_def>("user_def", "用戶端編號"),
  };
  return d;
}

}  // namespace

py::ClassCell futopt_order_class(&describe);

std::string futopt_order_text(const FutOptOrder& o) { return base::pretty(o); }

}  // namespace zelto::binding
