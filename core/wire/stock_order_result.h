#pragma once
// The stock order as the trading server reports it: the wire record
// OrderResultHidden (34 keys) with its change history, and the result record
// OrderResult handed to Python, from replies and from pushed order reports.
//
// Quantities and money are 64-bit throughout (txsh, txvs, txex, ttov, txem and
// the history's ttov / ttva), so no amount the server sends is cut or refused
// for its size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/order_history.h"
#include "core/base/expected.h"
#include "core/wire/trading_enums.h"
#include "core/base/fields.h"
#include "core/base/printed.h"

namespace zelto::wire {

inline constexpr std::string_view kOrderResultLogTarget =
    "sdk_core::zelto::models::stock::order_result";

// One change of an order (8 keys): tttp tttm ttov ttva ttor ttra ttst ttec;
// tttm is the only required one.
struct OrderDetailHidden {
  std::optional<std::int32_t> tttp;
  std::string tttm;
  std::optional<std::int64_t> ttov;
  std::optional<std::int64_t> ttva;
  std::optional<double> ttor;
  std::optional<double> ttra;
  std::optional<std::int32_t> ttst;
  std::optional<std::string> ttec;

  static const json::RecordReader<OrderDetailHidden>& reader();
  bool operator==(const OrderDetailHidden&) const = default;
};

// The one-key record around the change history.
using Wrapper = HistoryWrapper<OrderDetailHidden>;

// The wire record of one stock order. Required: domn, date, txse, comp, sett.
struct OrderResultHidden {
  std::optional<std::int32_t> _oxtp;
  std::int32_t domn = 0;
  std::string date;
  std::optional<std::int32_t> lino;
  std::optional<std::int32_t> sess;
  std::string txse;
  std::string comp;  // the number's decimal text
  std::string sett;
  std::optional<std::string> comm;
  std::optional<std::int32_t> asty;
  std::optional<std::string> mark;
  std::optional<std::string> symb;
  std::optional<wire::BSAction> losh;
  std::optional<wire::PriceType> txpt;
  std::optional<double> txpr;
  std::optional<std::int64_t> txsh;
  std::optional<wire::TimeInForce> txcn;
  std::optional<std::int32_t> txst;
  std::optional<std::int32_t> ttst;
  std::optional<wire::OrderType> txtr;
  std::optional<wire::PriceType> ttpt;
  std::optional<double> txvp;
  std::optional<std::int32_t> txun;
  std::optional<std::int64_t> txvs;
  std::optional<std::int64_t> txex;
  std::optional<std::int64_t> txem;  // rounded to a whole number
  std::optional<std::int64_t> ttov;
  std::optional<double> ttor;
  std::optional<std::string> clor;
  std::optional<std::string> tttm;
  std::optional<std::string> txtm;
  std::optional<std::string> ttec;
  std::optional<std::string> txec;
  std::optional<std::vector<OrderDetailHidden>> XBFTXSTTS;

  static const json::RecordReader<OrderResultHidden>& reader();
  bool operator==(const OrderResultHidden&) const = default;
};

// One change of an order as handed to Python.
struct OrderDetail {
  std::optional<std::int32_t> function_type;
  std::string modified_time;
  std::optional<std::int64_t> before_qty;
  std::optional<std::int64_t> after_qty;
  std::optional<double> before_price;
  std::optional<double> after_price;
  std::optional<double> filled_money;
  std::optional<std::int32_t> status;
  std::optional<std::string> err_msg;

  // For function type 50 the prices are totals: each is divided by its
  // quantity (by 1 when the quantity is absent; absent when it is 0).
  static OrderDetail from_hidden(const OrderDetailHidden& h);
  bool operator==(const OrderDetail&) const = default;

  // Read-only attributes; printed with present optional values bare.
  static constexpr auto fields =
      base::field_list("OrderDetail", base::ro("function_type", &OrderDetail::function_type, ""),
                       base::ro("modified_time", &OrderDetail::modified_time, ""),
                       base::ro("before_qty", &OrderDetail::before_qty, ""),
                       base::ro("after_qty", &OrderDetail::after_qty, ""),
                       base::ro("before_price", &OrderDetail::before_price, ""),
                       base::ro("after_price", &OrderDetail::after_price, ""),
                       base::ro("filled_money", &OrderDetail::filled_money, ""),
                       base::ro("status", &OrderDetail::status, ""),
                       base::ro("err_msg", &OrderDetail::err_msg, ""))
          .bare_optionals();
};

// The stock order result handed to Python (30 attributes, in display order).
struct OrderResult {
  std::optional<std::int32_t> function_type;
  std::string date;
  std::string seq_no;
  std::string branch_no;
  std::string account;
  std::optional<std::string> order_no;
  std::optional<std::int32_t> asset_type;
  std::optional<std::string> market;
  wire::MarketType market_type = wire::MarketType::UnDefined;
  std::optional<std::string> stock_no;
  std::optional<wire::BSAction> buy_sell;
  std::optional<wire::PriceType> price_type;
  std::optional<double> price;
  std::optional<std::int64_t> quantity;
  std::optional<wire::TimeInForce> time_in_force;
  std::optional<wire::OrderType> order_type;
  bool is_pre_order = false;
  std::optional<std::int32_t> status;
  std::optional<wire::PriceType> after_price_type;
  std::optional<double> after_price;
  std::optional<std::int32_t> unit;
  std::optional<std::int64_t> after_qty;
  std::optional<std::int64_t> filled_qty;
  std::optional<std::int64_t> filled_money;
  std::optional<std::int64_t> before_qty;
  std::optional<double> before_price;
  std::optional<std::string> user_def;
  std::string last_time;
  std::optional<std::vector<OrderDetail>> details;
  std::optional<std::string> error_message;

  // Converts the wire record (market-type, status, pre-order, last-time and
  // message rules). Never fails; may log the market-type lines.
  static OrderResult from_hidden(OrderResultHidden h);
  // Reads OrderResultHidden from one value (array or object form) and converts
  // it; the read error is handed back unchanged. Used for the reply of a
  // single order call and for pushed order reports.
  static json::ReadResult<OrderResult> deserialize(json::Value&& v);
  static json::ReadResult<OrderResult> deserialize(const json::Value& v);
  // On the fast value backend (core/json/fast.h).
  static json::ReadResult<OrderResult> deserialize(const json::FastValue& v);

  bool operator==(const OrderResult&) const = default;

  // Every attribute writable; printed (log lines and Python repr) with
  // present optional values bare.
  static constexpr auto fields =
      base::field_list(
          "OrderResult", base::rw("function_type", &OrderResult::function_type, ""),
          base::rw("date", &OrderResult::date, "日期 v"),
          base::rw("seq_no", &OrderResult::seq_no, ""),
          base::rw("branch_no", &OrderResult::branch_no, "帳號"),
          base::rw("account", &OrderResult::account, "帳號"),
          base::rw("order_no", &OrderResult::order_no, "委託書號 v"),
          base::rw("asset_type", &OrderResult::asset_type, "資產類別"),
          base::rw("market", &OrderResult::market, "市場 v"),
          base::rw("market_type", &OrderResult::market_type, "市場"),
          base::rw("stock_no", &OrderResult::stock_no, "商品代碼 v"),
          base::rw("buy_sell", &OrderResult::buy_sell, "買賣別  v"),
          base::rw("price_type", &OrderResult::price_type, ""),
          base::rw("price", &OrderResult::price, "價格 v"),
          base::rw("quantity", &OrderResult::quantity, ""),
          base::rw("time_in_force", &OrderResult::time_in_force, "條件別 v"),
          base::rw("order_type", &OrderResult::order_type, "交易別"),
          base::rw("is_pre_order", &OrderResult::is_pre_order, "是否預約單"),
          base::rw("status", &OrderResult::status, "狀態"),
          base::rw("after_price_type", &OrderResult::after_price_type, "異動後委託價格別"),
          base::rw("after_price", &OrderResult::after_price, "有效價格"),
          base::rw("unit", &OrderResult::unit, "交易單位"),
          base::rw("after_qty", &OrderResult::after_qty, "有效股數"),
          base::rw("filled_qty", &OrderResult::filled_qty, "成交股/口數 v"),
          base::rw("filled_money", &OrderResult::filled_money, "成交價金"),
          base::rw("before_qty", &OrderResult::before_qty, "原始有效股數"),
          base::rw("before_price", &OrderResult::before_price, "原始有效價格"),
          base::rw("user_def", &OrderResult::user_def, ""),
          base::rw("last_time", &OrderResult::last_time, "異動時間"),
          base::rw("details", &OrderResult::details, ""),
          base::rw("error_message", &OrderResult::error_message, ""))
          .bare_optionals();
};

// The market type of a reported order, from domn, lino, sess and mark.
wire::MarketType market_type_of(std::int32_t domn, std::optional<std::int32_t> lino,
                                 std::optional<std::int32_t> sess,
                                 const std::optional<std::string>& mark);

// The reply of a single order call: the record at "/XBFTXORD".
// Nothing there: EmptyTargetResponseError; unreadable: ResponseParseError
// carrying the read error's text.
base::Expected<OrderResult, base::SdkError> read_order_result(json::Value reply);
// The reply of a list call: the array at "/XBFTXORDS/XBFTXORDS", in order.
// Nothing there: EmptyTargetResponseError; not an array or an unreadable
// element: ResponseParseError (no partial list).
base::Expected<std::vector<OrderResult>, base::SdkError> read_order_results(
    const json::Value& reply);

// The same replies on the fast value backend (core/json/fast.h): none where
// they do not read, and the reply is then read as a json::Value.
std::optional<OrderResult> read_order_result(const json::FastValue& reply);
std::optional<std::vector<OrderResult>> read_order_results(const json::FastValue& reply);

}  // namespace zelto::wire
