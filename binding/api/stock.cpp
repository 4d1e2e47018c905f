#include "binding/api/stock.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "binding/api/records.h"
#include "binding/api/order.h"
#include "binding/api/stock_records.h"
#include "binding/py/convert.h"
#include "core/log/log.h"
#include "core/wire/stock_modify.h"
#include "core/trade/stock/order.h"
#include "core/trade/stock/order_result.h"
#include "core/session/remote_call.h"
#include "core/base/duration_text.h"

namespace zelto::binding {
namespace {

using session::SdkCore;

template <class T>
using Outcome = base::Result<T>;

// ---- the order calls ---------------------------------------------------------------

// Runs `send` (which builds and sends the request, returning the pending reply)
// without the interpreter lock and under the SDK core's mutex, then waits for
// the reply with neither lock held and reads the order record at "/XBFTXORD".
template <class Send>
Outcome<OrderResult> order_call(const SdkHandle& sdk, std::string_view log_text, Send&& send) {
  GilRelease unlocked;
  const auto start = std::chrono::steady_clock::now();
  Outcome<session::PendingReply> pending = [&] {
    std::lock_guard lock(sdk->mutex);
    return send(*sdk->core);
  }();
  if (!pending) return base::unexpected(std::move(pending).error());
  auto reply = session::await_reply(*pending);
  if (!reply) return base::unexpected(std::move(reply).error());
  ZLOG_INFO(log::targets::kClient, "{}{}", log_text,
            base::duration_text(std::chrono::steady_clock::now() - start));
  auto record = wire::read_order_result(std::move(*reply));
  if (!record) return base::unexpected(base::Error(std::move(record).error()));
  return std::move(*record);
}

// Runs a query without the interpreter lock and under the SDK core's mutex.
template <class Query>
auto query_call(const SdkHandle& sdk, Query&& query) {
  return with_core(sdk, std::forward<Query>(query));
}

// The result object of an outcome: `data` a new object (or list of objects)
// holding the records, or the error's display text as `message`.
template <class T>
PyObject* result_of(Outcome<T>&& outcome) {
  if (!outcome) return wrap_result(CustomReturnType::failure(outcome.error().display()));
  py::Ref data;
  if constexpr (requires { typename T::value_type; }) {
    data = py::Ref::steal(py::list_to_py(std::move(*outcome)));
  } else {
    data = py::Ref::steal(py::wrap(py::PyClassOf<T>::cell(), std::move(*outcome)));
  }
  if (!data) return nullptr;
  return wrap_result(CustomReturnType::success(std::move(data)));
}

// The SDK handle of the `Stock` object, taken under a read borrow.
std::optional<SdkHandle> handle_of(PyObject* self) {
  py::ReadBorrow b = py::borrow_self<Stock>(self);
  if (!b) return std::nullopt;
  return b.get<Stock>().sdk;
}

const py::Signature place_order_sig("Stock.place_order()", {"account", "py_order", "unblock"}, 2);
const py::Signature cancel_order_sig("Stock.cancel_order()", {"account", "order_res", "unblock"},
                                     2);
const py::Signature modify_price_sig("Stock.modify_price()", {"account", "order_res", "unblock"},
                                     2);
const py::Signature modify_quantity_sig("Stock.modify_quantity()",
                                        {"account", "order_res", "unblock"}, 2);
const py::Signature get_order_results_sig("Stock.get_order_results()", {"account"}, 1);
const py::Signature get_order_results_detail_sig("Stock.get_order_results_detail()", {"account"},
                                                 1);
const py::Signature order_history_sig("Stock.order_history()",
                                      {"account", "start_date", "end_date"}, 2);
const py::Signature filled_history_sig("Stock.filled_history()",
                                       {"account", "start_date", "end_date"}, 1);
const py::Signature make_modify_price_sig("Stock.make_modify_price_obj()",
                                          {"order", "price", "price_type"}, 1);
const py::Signature make_modify_quantity_sig("Stock.make_modify_quantity_obj()",
                                             {"order", "quantity"}, 2);

PyObject* place_order(PyObject* self, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    auto sdk = handle_of(self);
    if (!sdk) return nullptr;
    Account account;
    Order order;
    std::optional<bool> unblock;
    if (!py::extract_arguments(place_order_sig, args, kwargs, account, order, unblock)) {
      return nullptr;
    }
    return result_of(order_call(*sdk, "[place_order]: ", [&](SdkCore& core) {
      return trade::stock::place_order(core, account, into_core_order(std::move(order)),
                              unblock.value_or(false));
    }));
  });
}

// The calls that change an order: (account, change, unblock=None). `Change` is
// the Python-side argument, `op` the core operation, `log_text` the prefix of
// the elapsed-time line.
template <class Change, const py::Signature& sig, const char* log_text, auto op>
PyObject* change_call(PyObject* self, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    auto sdk = handle_of(self);
    if (!sdk) return nullptr;
    Account account;
    Change change;
    std::optional<bool> unblock;
    if (!py::extract_arguments(sig, args, kwargs, account, change, unblock)) return nullptr;
    return result_of(order_call(*sdk, log_text, [&](SdkCore& core) {
      return op(core, account, change, unblock.value_or(false));
    }));
  });
}

constexpr char kCancelOrderLog[] = "[cancel_order]: ";
constexpr char kModifyPriceLog[] = "[modify_price]: ";
constexpr char kModifyQuantityLog[] = "[modify_quantity]: ";

constexpr auto cancel_order =
    &change_call<OrderResult, cancel_order_sig, kCancelOrderLog, &trade::stock::cancel_order>;
constexpr auto modify_price =
    &change_call<ModifyPrice, modify_price_sig, kModifyPriceLog, &trade::stock::modify_price>;
constexpr auto modify_quantity =
    &change_call<ModifyQuantity, modify_quantity_sig, kModifyQuantityLog, &trade::stock::modify_quantity>;

// ---- the queries -------------------------------------------------------------------

PyObject* get_order_results(PyObject* self, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    auto sdk = handle_of(self);
    if (!sdk) return nullptr;
    Account account;
    if (!py::extract_arguments(get_order_results_sig, args, kwargs, account)) return nullptr;
    return result_of(query_call(
        *sdk, [&](SdkCore& core) { return trade::stock::get_order_results(core, account); }));
  });
}

PyObject* get_order_results_detail(PyObject* self, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    auto sdk = handle_of(self);
    if (!sdk) return nullptr;
    Account account;
    if (!py::extract_arguments(get_order_results_detail_sig, args, kwargs, account)) {
      return nullptr;
    }
    return result_of(query_call(
        *sdk, [&](SdkCore& core) { return trade::stock::get_order_results_detail(core, account); }));
  });
}

PyObject* order_history(PyObject* self, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    auto sdk = handle_of(self);
    if (!sdk) return nullptr;
    Account account;
    std::string start_date;
    std::optional<std::string> end_date;
    if (!py::extract_arguments(order_history_sig, args, kwargs, account, start_date,
                               end_date)) {
      return nullptr;
    }
    return result_of(query_call(*sdk, [&](SdkCore& core) {
      return trade::stock::order_history(core, account, start_date, end_date);
    }));
  });
}

PyObject* filled_history(PyObject* self, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    auto sdk = handle_of(self);
    if (!sdk) return nullptr;
    Account account;
    std::optional<std::string> start_date, end_date;
    if (!py::extract_arguments(filled_history_sig, args, kwargs, account, start_date,
                               end_date)) {
      return nullptr;
    }
    return result_of(query_call(*sdk, [&](SdkCore& core) {
      return trade::stock::filled_history(core, account, start_date, end_date);
    }));
  });
}

// ---- the change-request builders ---------------------------------------------------

template <class T>
PyObject* built(base::Expected<T, base::SdkError>&& r) {
  if (!r) {
    PyErr_SetString(PyExc_ValueError, r.error().display().c_str());
    return nullptr;
  }
  return py::wrap(py::PyClassOf<T>::cell(), std::move(*r));
}

PyObject* make_modify_price_obj(PyObject* self, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    if (!handle_of(self)) return nullptr;
    OrderResult order;
    std::optional<std::string> price;
    std::optional<PriceType> price_type;
    if (!py::extract_arguments(make_modify_price_sig, args, kwargs, order, price, price_type)) {
      return nullptr;
    }
    return built(wire::modify_price_from_order(order, std::move(price), price_type));
  });
}

PyObject* make_modify_quantity_obj(PyObject* self, PyObject* args, PyObject* kwargs) {
  return py::guarded([&]() -> PyObject* {
    if (!handle_of(self)) return nullptr;
    OrderResult order;
    std::int64_t quantity = 0;
    if (!py::extract_arguments(make_modify_quantity_sig, args, kwargs, order, quantity)) {
      return nullptr;
    }
    return built(wire::modify_quantity_from_order(order, quantity));
  });
}

// ---- docstrings --------------------------------------------------------------------

const char* const kPlaceOrderDoc =
    "Send in a new order\n"
    "\n"
    "Args:\n"
    "    account (Account): the stock account that places the order\n"
    "    py_order (Order): the order\n"
    "    unblock (bool): send in unblock mode (optional)\n"
    "\n"
    "Return:\n"
    "    An object contains order information. ( if using unblock mode, the order result may "
    "not contain whole information.)\n"
    "\n"
    "For example:\n"
    "    order = Order(BSAction.Buy, \"2330\", 1000, MarketType.Common, PriceType.Limit,\n"
    "                  TimeInForce.ROD, OrderType.Stock, price=\"580\")\n"
    "    result = sdk.stock.place_order(account, order)\n";

const char* const kGetOrderResultsDoc =
    "Get today\xE2\x80\x99s all orders; active, canceled, or filled.\n"
    "\n"
    "Args:\n"
    "    account (Account): the stock account\n"
    "\n"
    "Return:\n"
    "    A list contains one or more result objects\n";

const char* const kGetOrderResultsDetailDoc =
    "Get today\xE2\x80\x99s all orders; active, canceled, or filled (include order process).\n"
    "\n"
    "Args:\n"
    "    account (Account): the stock account\n"
    "\n"
    "Return:\n"
    "    A list contains one or more result objects\n";

const char* const kCancelOrderDoc =
    "Cancel an active order\n"
    "\n"
    "Args:\n"
    "    account (Account): the stock account\n"
    "    order_res (OrderResult): the order to cancel\n"
    "    unblock (bool): send in unblock mode (optional)\n"
    "\n"
    "Return:\n"
    "    An object contains modified order information\n";

const char* const kModifyPriceDoc =
    "Modify order price\n"
    "\n"
    "Args:\n"
    "    account (Account): the stock account\n"
    "    order_res (ModifyPrice): the price change, from make_modify_price_obj\n"
    "    unblock (bool): send in unblock mode (optional)\n"
    "\n"
    "Return:\n"
    "    An object contains modified order information\n";

const char* const kModifyQuantityDoc =
    "Modify order quantity\n"
    "\n"
    "Args:\n"
    "    account (Account): the stock account\n"
    "    order_res (ModifyQuantity): the quantity change, from make_modify_quantity_obj\n"
    "    unblock (bool): send in unblock mode (optional)\n"
    "\n"
    "Return:\n"
    "    An object contains modified order information\n";

const char* const kOrderHistoryDoc =
    "Retrieve order in the record\n"
    "\n"
    "Args:\n"
    "    account (Account): the stock account\n"
    "    start_date (str): first day, \"20240105\" or \"2024/01/05\"\n"
    "    end_date (str): last day, at most 30 days later (optional)\n"
    "\n"
    "Return:\n"
    "    A list contains one or more result objects\n";

const char* const kFilledHistoryDoc =
    "Retrieve filled data in the record\n"
    "\n"
    "Args:\n"
    "    account (Account): the stock account\n"
    "    start_date (str): first day, \"20240105\" or \"2024/01/05\"; today when omitted\n"
    "    end_date (str): last day, at most 30 days later (optional)\n"
    "\n"
    "Return:\n"
    "    A list contains one or more filled data objects\n";

const char* const kMakeModifyPriceDoc =
    "Set price change for order\n"
    "\n"
    "Args:\n"
    "    order (OrderResult): the order to change\n"
    "    price (str): the new price (optional)\n"
    "    price_type (PriceType): the new price type (optional)\n"
    "\n"
    "Return:\n"
    "    An object contains the order are prepared modify price\n";

const char* const kMakeModifyQuantityDoc =
    "Set quantity change for order\n"
    "\n"
    "Args:\n"
    "    order (OrderResult): the order to change\n"
    "    quantity (int): the quantity the order shall have\n"
    "\n"
    "Return:\n"
    "    An object contains the order are prepared modify quantity\n";

py::ClassDescription describe() {
  py::ClassDescription d;
  d.name = "Stock";
  d.doc =
      "Stock trading function\n\nFunction include : place_order() ,  modify_price(), "
      "cancel_order() \xE2\x80\xA6"
      "etc";
  d.basicsize = sizeof(py::Instance<Stock>);
  d.release = &release_outside_gil<Stock>;
  d.methods = {
      py::method("place_order", &place_order, place_order_sig, kPlaceOrderDoc),
      py::method("get_order_results", &get_order_results, get_order_results_sig,
                 kGetOrderResultsDoc),
      py::method("get_order_results_detail", &get_order_results_detail,
                 get_order_results_detail_sig, kGetOrderResultsDetailDoc),
      py::method("cancel_order", cancel_order, cancel_order_sig, kCancelOrderDoc),
      py::method("modify_price", modify_price, modify_price_sig, kModifyPriceDoc),
      py::method("modify_quantity", modify_quantity, modify_quantity_sig, kModifyQuantityDoc),
      py::method("order_history", &order_history, order_history_sig, kOrderHistoryDoc),
      py::method("filled_history", &filled_history, filled_history_sig, kFilledHistoryDoc),
      py::method("make_modify_price_obj", &make_modify_price_obj, make_modify_price_sig,
                 kMakeModifyPriceDoc),
      py::method("make_modify_quantity_obj", &make_modify_quantity_obj, make_modify_quantity_sig,
                 kMakeModifyQuantityDoc),
  };
  return d;
}

}  // namespace

py::ClassCell stock_class(&describe);

}  // namespace zelto::binding
