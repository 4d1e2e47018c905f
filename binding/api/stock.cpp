/*
 * Defines the Python class behind the stock trading methods. describe() fills its method table
 * with sdk_method and builder_method entries and appends the condition, condition-query and trail
 * tables; stock_class then combines the result with the order in kMethodOrder. When a script calls
 * an sdk_method entry, its arguments are converted first and the function runs without the
 * interpreter lock, so the wrappers here must not touch Python objects. The two builders run with
 * the lock held, and their records are what the modify calls and their batch forms take.
 */
#include "binding/api/stock.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "binding/api/conditional_methods.h"
#include "binding/api/condition_query_methods.h"
#include "binding/api/trail_methods.h"
#include "binding/api/doc_text.h"
#include "binding/api/handle_class.h"
#include "binding/api/order.h"
#include "binding/api/records.h"
#include "binding/api/sdk_method.h"
#include "binding/api/method_order.h"
#include "binding/api/stock_records.h"
#include "core/trade/stock/batch.h"
#include "binding/api/accounting_records.h"
#include "core/trade/stock/order.h"
#include "core/trade/stock/order_result.h"
#include "core/trade/stock/stock_info.h"
#include "core/wire/stock_modify.h"

namespace zelto::binding {
namespace {

// The Python order becomes the core's order record.
base::Result<OrderResult> place_order(session::SdkCore& core, const Account& account, Order order,
                                      bool unblock) {
  // The order is taken by value so that its contents can be moved into the core's record; that
  // conversion already runs with the interpreter lock released. The qualified name picks the
  // core's function rather than this one.
  return trade::stock::place_order(core, account, into_core_order(std::move(order)), unblock);
}

// Wraps the wire function so that its parameters fit a builder entry, whose first slot holds
// std::nullopt where a trading call has the core. The table requires one argument, so a script may
// leave out the price, the price type or both; the combination is passed on as it is, and an error
// from the wire function reaches the script as a ValueError instead of a result object.
base::Expected<ModifyPrice, base::SdkError> make_modify_price_obj(
    std::nullopt_t, const OrderResult& order, std::optional<std::string> price,
    std::optional<PriceType> price_type) {
  return wire::modify_price_from_order(order, std::move(price), price_type);
}

// The quantity goes on unchecked by this wrapper, so zero and negative numbers also reach the wire
// function, whose error becomes the ValueError. The order is only read, and the change is a
// separate record.
base::Expected<ModifyQuantity, base::SdkError> make_modify_quantity_obj(std::nullopt_t,
                                                                        const OrderResult& order,
                                                                        std::int64_t quantity) {
  return wire::modify_quantity_from_order(order, quantity);
}

// The Python orders become the core's order records, in list order.
base::Result<std::vector<OrderResult>> batch_place_order(session::SdkCore& core,
                                                         const Account& account,
                                                         std::vector<Order> orders) {
  std::vector<wire::Order> core_orders;
  core_orders.reserve(orders.size());
  // Each order is moved out, which is fine because the vector belongs to this call. Position i of
  // the script's list stays position i for the core. The length is not looked at here: an empty
  // list reaches the core as an empty vector.
  for (auto& order : orders) core_orders.push_back(into_core_order(std::move(order)));
  // The outcome covers the batch as a whole: on success result_of makes one list of OrderResult
  // objects as data, and on an error the script gets a single message and no list.
  return trade::stock::batch_place_order(core, account, std::move(core_orders));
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

// The two lists of today's orders take the same argument and give the same list.
#define ZELTO_TODAYS_ORDERS_DOC(first_line) \
  ZELTO_ACCOUNT_ONLY_DOC(first_line, "stock", "A list contains one or more result objects")

// The three escaped bytes are the UTF-8 form of a right single quotation mark. A hex escape runs
// on for as long as hex digits follow; the letter s is not one, so the literal needs no split
// after the last byte.
const char* const kGetOrderResultsDoc =
    ZELTO_TODAYS_ORDERS_DOC("Get today\xE2\x80\x99s all orders; active, canceled, or filled.\n");
const char* const kGetOrderResultsDetailDoc = ZELTO_TODAYS_ORDERS_DOC(
    "Get today\xE2\x80\x99s all orders; active, canceled, or filled (include order process).\n");
#undef ZELTO_TODAYS_ORDERS_DOC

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

// The argument name order_res is shared by three methods but stands for a different record in
// each: an OrderResult in cancel_order, a ModifyPrice here and a ModifyQuantity in
// modify_quantity. A script therefore calls the matching builder on its OrderResult first and
// passes what that returns.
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

// Unlike order_history, whose table entry requires two arguments, filled_history requires only the
// account, which is why start_date can be omitted here. Keep this text in step with the required
// count in describe().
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

const char* const kBatchPlaceOrderDoc =
    "Send in a new batch order\n"
    "\n"
    "Args:\n"
    "    account (Account): the stock account that places the orders\n"
    "    orders (list[Order]): at most 100 orders\n"
    "\n"
    "Return:\n"
    "    A list contains one or more order result objects\n";

const char* const kBatchModifyQuantityDoc =
    "Batch modify order quantity\n"
    "\n"
    "Args:\n"
    "    account (Account): the stock account\n"
    "    orders (list[ModifyQuantity]): at most 100 quantity changes, from "
    "make_modify_quantity_obj\n"
    "\n"
    "Return:\n"
    "    A list contains one or more modified order information\n";

const char* const kBatchModifyPriceDoc =
    "Batch Modify order price\n"
    "\n"
    "Args:\n"
    "    account (Account): the stock account\n"
    "    orders (list[ModifyPrice]): at most 100 price changes, from make_modify_price_obj\n"
    "\n"
    "Return:\n"
    "    A list contains one or more modified order information\n";

const char* const kBatchCancelOrderDoc =
    "Batch cancel  active order\n"
    "\n"
    "Args:\n"
    "    account (Account): the stock account\n"
    "    orders (list[OrderResult]): at most 100 orders to cancel\n"
    "\n"
    "Return:\n"
    "    A list contains one or more modified order information\n";

const char* const kBatchOrderListsDoc = ZELTO_ACCOUNT_ONLY_DOC(
    "Get batch order record list\n", "stock", "A list contains one or more BatchResult objects");

const char* const kBatchOrderDetailDoc =
    "Check execution status of  batch list\n"
    "\n"
    "Args\n"
    "    account (Account): the stock account\n"
    "    batch (BatchResult): one batch, from batch_order_lists\n"
    "\n"
    "Return:\n"
    "    A list contains one or more BatchResult objects\n";
// The two symbol queries take the same arguments.
#define ZELTO_SYMBOL_QUERY_DOC(first_line, returns)   \
  first_line                                          \
      "\n"                                            \
      "Args:\n"                                       \
      "    account (Account): the stock account\n"    \
      "    symbol (str): the stock symbol, e.g. \"2330\"\n" \
      "\n"                                            \
      "Return:\n"                                     \
      "    " returns "\n"

// Both macro arguments must be string literals, since the macro joins them to its own text by
// placing them side by side. The first line brings its own line break and the macro adds a second,
// which gives the blank line before Args.
const char* const kMarginQuotaDoc = ZELTO_SYMBOL_QUERY_DOC(
    "Check available margin quota\n", "An object contains margin and shortsell quota");
const char* const kDaytradeAndStockInfoDoc = ZELTO_SYMBOL_QUERY_DOC(
    "Check available day trade quota and pre-collected information\n",
    "An object contains day trade quota and pre-collected information");
#undef ZELTO_SYMBOL_QUERY_DOC

// The using directive makes the core's functions visible as if they were declared in zelto, so a
// function of the same name in zelto::binding hides them. That is why get_order_results below
// means the core's function, while the wrappers are written with binding:: to show the choice.
// Adding a helper called cancel_order to this namespace, for example, would change which function
// the bare name in the table refers to.
py::ClassDescription describe() {
  using namespace trade::stock;
  // The literal is split before "etc" on purpose: e is a hex digit, so joined to the escape in
  // front of it, it would be read as part of that escape and no longer as text.
  py::ClassDescription d = handle_class<Stock>(
      "Stock",
      "Stock trading function\n\nFunction include : place_order() ,  modify_price(), "
      "cancel_order() \xE2\x80\xA6"
      "etc");
  // In each entry the number is how many leading arguments a call must give. For place_order it is
  // 2 of 3 names, so account and py_order are required and unblock may be left out; for
  // filled_history it is 1 of 3. The names are the function's parameters in order, without the
  // first one (the core, or the builder's std::nullopt), so a change to a function's parameters
  // has to be repeated in its list and its docstring.
  d.methods = {
      sdk_method<Stock, &binding::place_order, 2>("place_order", {"account", "py_order", "unblock"},
                                                  kPlaceOrderDoc),
      sdk_method<Stock, &get_order_results, 1>("get_order_results", {"account"},
                                               kGetOrderResultsDoc),
      sdk_method<Stock, &get_order_results_detail, 1>("get_order_results_detail", {"account"},
                                                      kGetOrderResultsDetailDoc),
      sdk_method<Stock, &cancel_order, 2>("cancel_order", {"account", "order_res", "unblock"},
                                          kCancelOrderDoc),
      sdk_method<Stock, &modify_price, 2>("modify_price", {"account", "order_res", "unblock"},
                                          kModifyPriceDoc),
      sdk_method<Stock, &modify_quantity, 2>("modify_quantity", {"account", "order_res", "unblock"},
                                             kModifyQuantityDoc),
      sdk_method<Stock, &order_history, 2>("order_history", {"account", "start_date", "end_date"},
                                           kOrderHistoryDoc),
      sdk_method<Stock, &filled_history, 1>("filled_history", {"account", "start_date", "end_date"},
                                            kFilledHistoryDoc),
      builder_method<Stock, &binding::make_modify_price_obj, 1>(
          "make_modify_price_obj", {"order", "price", "price_type"}, kMakeModifyPriceDoc),
      builder_method<Stock, &binding::make_modify_quantity_obj, 2>(
          "make_modify_quantity_obj", {"order", "quantity"}, kMakeModifyQuantityDoc),
      sdk_method<Stock, &binding::batch_place_order, 2>("batch_place_order",
                                                        {"account", "orders"}, kBatchPlaceOrderDoc),
      sdk_method<Stock, &batch_modify_quantity, 2>("batch_modify_quantity", {"account", "orders"},
                                                   kBatchModifyQuantityDoc),
      sdk_method<Stock, &batch_modify_price, 2>("batch_modify_price", {"account", "orders"},
                                                kBatchModifyPriceDoc),
      sdk_method<Stock, &batch_cancel_order, 2>("batch_cancel_order", {"account", "orders"},
                                                kBatchCancelOrderDoc),
      sdk_method<Stock, &batch_order_lists, 1>("batch_order_lists", {"account"},
                                               kBatchOrderListsDoc),
      sdk_method<Stock, &batch_order_detail, 2>("batch_order_detail", {"account", "batch"},
                                                kBatchOrderDetailDoc),
      sdk_method<Stock, &margin_quota, 2>("margin_quota", {"account", "symbol"}, kMarginQuotaDoc),
      sdk_method<Stock, &daytrade_and_stock_info, 2>("daytrade_and_stock_info",
                                                     {"account", "symbol"},
                                                     kDaytradeAndStockInfoDoc),
  };
  // Has to come after the assignment above, which replaces the whole table and would drop methods
  // appended earlier.
  append_methods(d.methods, {stock_condition_methods(), stock_condition_query_methods(),
                             stock_trail_methods()});
  return d;
}

// The order of Stock's method table; the condition, condition-query and trail
// methods are declared in files of their own.
constexpr std::string_view kMethodOrder[] = {
    "place_order", "get_order_results", "get_order_results_detail", "cancel_order", "modify_price",
    "modify_quantity", "order_history", "filled_history", "make_modify_price_obj",
    "make_modify_quantity_obj", "batch_place_order", "batch_modify_quantity", "batch_modify_price",
    "batch_cancel_order", "batch_order_lists", "batch_order_detail", "margin_quota",
    "daytrade_and_stock_info", "single_condition", "multi_condition", "time_slice_order",
    "get_time_slice_order", "get_condition_history", "get_condition_order",
    "cancel_condition_orders", "trail_profit", "get_trail_order", "get_trail_history",
    "get_condition_order_by_id", "get_condition_daytrade_by_id", "single_condition_day_trade",
    "multi_condition_day_trade", "single_condition_stop", "multi_condition_stop",
};

}  // namespace

// Defined outside the unnamed namespace because stock.h declares it for other files. The first
// eighteen names in kMethodOrder repeat the sequence of the table in describe(), and the other
// sixteen belong to the appended tables. When a method is added, renamed or removed in one of
// those tables, change kMethodOrder along with it.
py::ClassCell stock_class(&describe_in_order<&describe, kMethodOrder>);

}  // namespace zelto::binding
