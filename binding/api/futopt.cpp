#include "binding/api/futopt.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "binding/api/conditional_methods.h"
#include "binding/api/condition_query_methods.h"
#include "binding/api/trail_methods.h"
#include "binding/api/futopt_accounting_records.h"
#include "binding/api/futopt_order.h"
#include "binding/api/doc_text.h"
#include "binding/api/handle_class.h"
#include "binding/api/futopt_records.h"
#include "binding/api/records.h"
#include "binding/api/sdk_method.h"
#include "binding/api/method_order.h"
#include "binding/api/stock_records.h"
#include "core/trade/futopt/batch.h"
#include "core/trade/futopt/order.h"
#include "core/trade/futopt/order_result.h"
#include "core/trade/futopt_accounting/estimate_margin.h"
#include "core/wire/futopt_modify.h"

namespace zelto::binding {
namespace {

base::Expected<FutOptModifyPrice, base::SdkError> make_modify_price_obj(
    std::nullopt_t, const FutOptOrderResult& order, std::optional<std::string> price,
    std::optional<FutOptPriceType> price_type) {
  return wire::futopt_modify_price_from_order(order, std::move(price), price_type);
}

base::Expected<FutOptModifyLot, base::SdkError> make_modify_lot_obj(std::nullopt_t,
                                                                    const FutOptOrderResult& order,
                                                                    std::int64_t lot) {
  return wire::futopt_modify_lot_from_order(order, lot);
}

base::Result<std::string> convert_symbol(session::SdkCore& core, std::string stock_symbol,
                                         std::string expiry_date,
                                         std::optional<double> strike_price,
                                         std::optional<CallPut> call_put) {
  return trade::futopt::convert_symbol(core, stock_symbol, expiry_date, strike_price, call_put);
}

// A method that reaches the SDK core but returns its value itself (a str),
// not a CustomReturnType: a failure raises ValueError with the error's text.
// The interpreter lock is released while the core is read.
template <class Self>
struct OnSdkCoreValue {
  template <class Run>
  static PyObject* run(PyObject* self, Run&& run) {
    auto sdk = handle_of<Self>(self);
    if (!sdk) return nullptr;
    auto outcome = [&] {
      GilRelease unlocked;
      return std::forward<Run>(run)(*(*sdk)->core);
    }();
    if (!outcome) {
      PyErr_SetString(PyExc_ValueError, outcome.error().display().c_str());
      return nullptr;
    }
    return py::to_py(*outcome);
  }
};

template <class Self, auto Fn, std::size_t Required>
py::MethodDescription value_method(const char* name, std::initializer_list<const char*> params,
                                   const char* doc) {
  return py::declare_method<Fn, Required, OnSdkCoreValue<Self>>(Self::kClassName, name, params,
                                                                doc);
}

// ---- docstrings --------------------------------------------------------------------

const char* const kPlaceOrderDoc =
    "Send in a new order\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account that places the order\n"
    "    py_order (FutOptOrder): the order\n"
    "    unblock (bool): send in unblock mode (optional)\n"
    "\n"
    "Return:\n"
    "    An object contains order information. (If using unblock mode, the order result may "
    "not contain whole information.)\n"
    "\n"
    "For example:\n"
    "    order = FutOptOrder(FutOptMarketType.Future, FutOptPriceType.Limit, TimeInForce.ROD,\n"
    "                        FutOptOrderType.Auto, BSAction.Buy, \"TXFD4\", lot=1,\n"
    "                        price=\"17500\")\n"
    "    result = sdk.futopt.place_order(account, order)\n";

const char* const kCancelOrderDoc =
    "Cancel an active order\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account\n"
    "    order_res (FutOptOrderResult): the order to cancel\n"
    "    unblock (bool): send in unblock mode (optional)\n"
    "\n"
    "Return:\n"
    "    An object contains modified order information\n";

const char* const kMakeModifyPriceDoc =
    "Set price change for order\n"
    "\n"
    "Args:\n"
    "    order (FutOptOrderResult): the order to change\n"
    "    price (str): the new price (optional)\n"
    "    price_type (FutOptPriceType): the new price type (optional)\n"
    "\n"
    "Return:\n"
    "    An object contains the order are prepared modify price\n";

const char* const kMakeModifyLotDoc =
    "Set lot change for order\n"
    "\n"
    "Args:\n"
    "    order (FutOptOrderResult): the order to change\n"
    "    lot (int): the lot the order shall have\n"
    "\n"
    "Return:\n"
    "    An object contains the order are prepared modify lot\n";

const char* const kModifyPriceDoc =
    "Modify order price\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account\n"
    "    order_res (FutOptModifyPrice): the price change, from make_modify_price_obj\n"
    "    unblock (bool): send in unblock mode (optional)\n"
    "\n"
    "Return:\n"
    "    An object contains modified order information\n";

const char* const kModifyLotDoc =
    "Modify order lot\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account\n"
    "    order_res (FutOptModifyLot): the lot change, from make_modify_lot_obj\n"
    "    unblock (bool): send in unblock mode (optional)\n"
    "\n"
    "Return:\n"
    "    An object contains modified order information\n";

#define ZELTO_TODAYS_FUTOPT_ORDERS_DOC(first_line)                                    \
  first_line                                                                          \
      "\n"                                                                            \
      "Args:\n"                                                                       \
      "    account (Account): the futures/options account\n"                          \
      "    market_type (FutOptMarketType): one market type; all four when omitted\n"  \
      "\n"                                                                            \
      "Return:\n"                                                                     \
      "    A list contains one or more result objects\n"

const char* const kGetOrderResultsDoc =
    ZELTO_TODAYS_FUTOPT_ORDERS_DOC("Get today's all orders; active, canceled, or filled.\n");
const char* const kGetOrderResultsDetailDoc = ZELTO_TODAYS_FUTOPT_ORDERS_DOC(
    "Get today\xE2\x80\x99s all orders; active, canceled, or filled (include order process).\n");
#undef ZELTO_TODAYS_FUTOPT_ORDERS_DOC

const char* const kOrderHistoryDoc =
    "Retrieve order in the record\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account\n"
    "    start_date (str): first day, \"20240105\" or \"2024/01/05\"\n"
    "    end_date (str): last day, at most 30 days later\n"
    "    market_type (FutOptMarketType): one market type; all four when omitted\n"
    "\n"
    "Return:\n"
    "    A list contains one or more result objects\n";

const char* const kFilledHistoryDoc =
    "Retrieve filled data in the record\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account\n"
    "    market_type (FutOptMarketType): the market type\n"
    "    start_date (str): first day, \"20240105\" or \"2024/01/05\"\n"
    "    end_date (str): last day, at most 30 days later (optional)\n"
    "\n"
    "Return:\n"
    "    A list contains one or more filled data objects\n";

const char* const kQueryEstimateMarginDoc =
    "Query symbol require margin\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account\n"
    "    order (FutOptOrder): the order whose margin is estimated\n"
    "\n"
    "Return:\n"
    "    An object contains estimate margin data\n";

const char* const kConvertSymbolDoc =
    "Convert symbol to order or subscribe marketdata\n"
    "\n"
    "Args:\n"
    "    stock_symbol (str): the product symbol, as account records carry it (\"FITX\")\n"
    "    expiry_date (str): the expiry month, \"YYYYMM\"\n"
    "    strike_price (float): the strike price of an option (optional)\n"
    "    call_put (CallPut): the side of an option (optional)\n"
    "\n"
    "Return:\n"
    "    Order Symbol in string\n"
    "    (for example \"TXFF4\" or \"TXO20000E4\")\n";

const char* const kBatchPlaceOrderDoc =
    "Send in a new batch order\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account that places the orders\n"
    "    orders (list[FutOptOrder]): at most 100 orders\n"
    "\n"
    "Return:\n"
    "    A list contains one or more order result objects\n";

const char* const kBatchModifyLotDoc =
    "Batch modify order lot\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account\n"
    "    orders (list[FutOptModifyLot]): at most 100 lot changes, from make_modify_lot_obj\n"
    "\n"
    "Return:\n"
    "    A list contains one or more modified order information\n";

const char* const kBatchModifyPriceDoc =
    "Batch Modify order price\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account\n"
    "    orders (list[FutOptModifyPrice]): at most 100 price changes, from "
    "make_modify_price_obj\n"
    "\n"
    "Return:\n"
    "    A list contains one or more modified order information\n";

const char* const kBatchCancelOrderDoc =
    "Batch cancel active order\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account\n"
    "    orders (list[FutOptOrderResult]): at most 100 orders to cancel\n"
    "\n"
    "Return:\n"
    "    A list contains one or more modified order information\n";

const char* const kBatchOrderListsDoc =
    ZELTO_ACCOUNT_ONLY_DOC("Get batch order record list\n", "futures/options",
                           "A list contains one or more BatchResult objects");

const char* const kBatchOrderDetailDoc =
    "Check execution status of batch list\n"
    "\n"
    "Args:\n"
    "    account (Account): the futures/options account\n"
    "    batch (BatchResult): one batch, from batch_order_lists\n"
    "\n"
    "Return:\n"
    "    A list contains one or more BatchResult objects\n";

py::ClassDescription describe() {
  using namespace trade::futopt;
  py::ClassDescription d = handle_class<Futopt>("Futopt");
  d.methods = {
      sdk_method<Futopt, &place_order, 2>("place_order", {"account", "py_order", "unblock"},
                                          kPlaceOrderDoc),
      sdk_method<Futopt, &cancel_order, 2>("cancel_order", {"account", "order_res", "unblock"},
                                           kCancelOrderDoc),
      builder_method<Futopt, &binding::make_modify_price_obj, 1>(
          "make_modify_price_obj", {"order", "price", "price_type"}, kMakeModifyPriceDoc),
      builder_method<Futopt, &binding::make_modify_lot_obj, 2>("make_modify_lot_obj",
                                                               {"order", "lot"}, kMakeModifyLotDoc),
      sdk_method<Futopt, &modify_price, 2>("modify_price", {"account", "order_res", "unblock"},
                                           kModifyPriceDoc),
      sdk_method<Futopt, &modify_lot, 2>("modify_lot", {"account", "order_res", "unblock"},
                                         kModifyLotDoc),
      sdk_method<Futopt, &get_order_results, 1>("get_order_results", {"account", "market_type"},
                                                kGetOrderResultsDoc),
      sdk_method<Futopt, &get_order_results_detail, 1>(
          "get_order_results_detail", {"account", "market_type"}, kGetOrderResultsDetailDoc),
      sdk_method<Futopt, &order_history, 3>(
          "order_history", {"account", "start_date", "end_date", "market_type"}, kOrderHistoryDoc),
      sdk_method<Futopt, &filled_history, 3>(
          "filled_history", {"account", "market_type", "start_date", "end_date"},
          kFilledHistoryDoc),
      sdk_method<Futopt, &trade::futopt_accounting::query_estimate_margin, 2>(
          "query_estimate_margin", {"account", "order"}, kQueryEstimateMarginDoc),
      value_method<Futopt, &binding::convert_symbol, 2>(
          "convert_symbol", {"stock_symbol", "expiry_date", "strike_price", "call_put"},
          kConvertSymbolDoc),
      sdk_method<Futopt, &batch_place_order, 2>("batch_place_order", {"account", "orders"},
                                                kBatchPlaceOrderDoc),
      sdk_method<Futopt, &batch_modify_lot, 2>("batch_modify_lot", {"account", "orders"},
                                               kBatchModifyLotDoc),
      sdk_method<Futopt, &batch_modify_price, 2>("batch_modify_price", {"account", "orders"},
                                                 kBatchModifyPriceDoc),
      sdk_method<Futopt, &batch_cancel_order, 2>("batch_cancel_order", {"account", "orders"},
                                                 kBatchCancelOrderDoc),
      sdk_method<Futopt, &batch_order_lists, 1>("batch_order_lists", {"account"},
                                                kBatchOrderListsDoc),
      sdk_method<Futopt, &batch_order_detail, 2>("batch_order_detail", {"account", "batch"},
                                                 kBatchOrderDetailDoc),
  };
  append_methods(d.methods, {futopt_condition_methods(), futopt_condition_query_methods(),
                             futopt_trail_methods()});
  return d;
}

// The order of Futopt's method table; the condition, condition-query and trail
// methods are declared in files of their own.
constexpr std::string_view kMethodOrder[] = {
    "place_order", "cancel_order", "make_modify_price_obj", "make_modify_lot_obj", "modify_price",
    "modify_lot", "get_order_results", "get_order_results_detail", "order_history",
    "filled_history", "batch_place_order", "batch_modify_lot", "batch_modify_price",
    "batch_cancel_order", "batch_order_lists", "batch_order_detail", "query_estimate_margin",
    "convert_symbol", "single_condition", "multi_condition", "time_slice_order",
    "get_time_slice_order", "get_condition_history", "get_condition_order",
    "cancel_condition_orders", "trail_profit", "get_trail_order", "get_trail_history",
    "get_condition_order_by_id",
};

}  // namespace

py::ClassCell futopt_class(&describe_in_order<&describe, kMethodOrder>);

}  // namespace zelto::binding
