#include "binding/classes/futopt_order.h"

#include <ctime>

#include "binding/py/debug_form.h"

namespace zelto::binding {
namespace {

const py::Signature constructor{
    "FutOptOrder.__new__()",
    {"market_type", "price_type", "time_in_force", "order_type", "buy_sell", "symbol",
     "buy_sell2", "symbol2", "lot", "price", "user_def"},
    6};

std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y%m%d", &local);
  return buf;
}

PyObject* futopt_order_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    FutOptOrder o;
    if (!py::extract_arguments(constructor, args, kwargs, o.market_type, o.price_type,
                               o.time_in_force, o.order_type, o.buy_sell, o.symbol, o.buy_sell2,
                               o.symbol2, o.lot, o.price, o.user_def)) {
      return nullptr;
    }
    o.date = today();
    return py::wrap_into(type, std::move(o));
  });
}

PyObject* futopt_order_repr(PyObject* self) {
  py::ReadBorrow b = py::ReadBorrow::take(self);
  if (!b) return nullptr;
  return py::text_object(futopt_order_text(b.get<FutOptOrder>()));
}

py::ClassDescription describe() {
  py::ClassDescription d;
  d.name = "FutOptOrder";
  d.constructor = &constructor;
  d.basicsize = sizeof(py::Instance<FutOptOrder>);
  d.release = &py::release_instance<FutOptOrder>;
  d.slots = {{Py_tp_new, reinterpret_cast<void*>(&futopt_order_new)},
             {Py_tp_repr, reinterpret_cast<void*>(&futopt_order_repr)},
             {Py_tp_str, reinterpret_cast<void*>(&futopt_order_repr)}};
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

std::string futopt_order_text(const FutOptOrder& o) {
  return py::DebugForm("FutOptOrder")
      .variant("oxtp", o.oxtp)
      .variant("market_type", o.market_type)
      .text("date", o.date)
      .variant("buy_sell", o.buy_sell)
      .text("symbol", o.symbol)
      .text("market", o.market)
      .variant("price_type", o.price_type)
      .text("price", o.price)
      .integer("lot", o.lot)
      .variant("time_in_force", o.time_in_force)
      .variant("order_type", o.order_type)
      .text("symbol2", o.symbol2)
      .variant("buy_sell2", o.buy_sell2)
      .text("user_def", o.user_def)
      .finish();
}

}  // namespace zelto::binding
