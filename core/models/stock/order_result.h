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

#include "core/connector/errors.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/util/expected.h"
#include "core/vocab/trading_enums.h"
#include "core/wire/printed.h"

namespace zelto::models::stock {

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

// The one-key record around the change history: {"XBFTXSTTS": [entry, ...]}
// or [[entry, ...]]. Absent or null gives no list; an empty array an empty one.
struct Wrapper {
  std::optional<std::vector<OrderDetailHidden>> XBFTXSTTS;

  static const json::RecordReader<Wrapper>& reader();
  bool operator==(const Wrapper&) const = default;
};

// The order record's XBFTXSTTS value read as a Wrapper; any failure is
// dropped and gives no list. Never fails.
json::ReadResult<std::optional<std::vector<OrderDetailHidden>>> read_xbftxstts_wrapper_or_none(
    json::Value& v);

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
  std::optional<vocab::BSAction> losh;
  std::optional<vocab::PriceType> txpt;
  std::optional<double> txpr;
  std::optional<std::int64_t> txsh;
  std::optional<vocab::TimeInForce> txcn;
  std::optional<std::int32_t> txst;
  std::optional<std::int32_t> ttst;
  std::optional<vocab::OrderType> txtr;
  std::optional<vocab::PriceType> ttpt;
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
  vocab::MarketType market_type = vocab::MarketType::UnDefined;
  std::optional<std::string> stock_no;
  std::optional<vocab::BSAction> buy_sell;
  std::optional<vocab::PriceType> price_type;
  std::optional<double> price;
  std::optional<std::int64_t> quantity;
  std::optional<vocab::TimeInForce> time_in_force;
  std::optional<vocab::OrderType> order_type;
  bool is_pre_order = false;
  std::optional<std::int32_t> status;
  std::optional<vocab::PriceType> after_price_type;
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

  bool operator==(const OrderResult&) const = default;
};

// The market type of a reported order, from domn, lino, sess and mark.
vocab::MarketType market_type_of(std::int32_t domn, std::optional<std::int32_t> lino,
                                 std::optional<std::int32_t> sess,
                                 const std::optional<std::string>& mark);

// The reply of a single order call: the record at "/XBFTXORD".
// Nothing there: EmptyTargetResponseError; unreadable: ResponseParseError
// carrying the read error's text.
util::Expected<OrderResult, connector::SdkError> read_order_result(json::Value reply);
// The reply of a list call: the array at "/XBFTXORDS/XBFTXORDS", in order.
// Nothing there: EmptyTargetResponseError; not an array or an unreadable
// element: ResponseParseError (no partial list).
util::Expected<std::vector<OrderResult>, connector::SdkError> read_order_results(
    const json::Value& reply);

// Printed forms (log lines: wire::printed; Python repr: wire::pretty).
inline auto print_form(const OrderDetail& r) {
  using wire::bare;
  using wire::member;
  return wire::record_form("OrderDetail", member("function_type", bare(r.function_type)),
                           member("modified_time", r.modified_time),
                           member("before_qty", bare(r.before_qty)),
                           member("after_qty", bare(r.after_qty)),
                           member("before_price", bare(r.before_price)),
                           member("after_price", bare(r.after_price)),
                           member("filled_money", bare(r.filled_money)),
                           member("status", bare(r.status)), member("err_msg", bare(r.err_msg)));
}

inline auto print_form(const OrderResult& r) {
  using wire::bare;
  using wire::member;
  return wire::record_form(
      "OrderResult", member("function_type", bare(r.function_type)), member("date", r.date),
      member("seq_no", r.seq_no), member("branch_no", r.branch_no), member("account", r.account),
      member("order_no", bare(r.order_no)), member("asset_type", bare(r.asset_type)),
      member("market", bare(r.market)), member("market_type", r.market_type),
      member("stock_no", bare(r.stock_no)), member("buy_sell", bare(r.buy_sell)),
      member("price_type", bare(r.price_type)), member("price", bare(r.price)),
      member("quantity", bare(r.quantity)), member("time_in_force", bare(r.time_in_force)),
      member("order_type", bare(r.order_type)), member("is_pre_order", r.is_pre_order),
      member("status", bare(r.status)), member("after_price_type", bare(r.after_price_type)),
      member("after_price", bare(r.after_price)), member("unit", bare(r.unit)),
      member("after_qty", bare(r.after_qty)), member("filled_qty", bare(r.filled_qty)),
      member("filled_money", bare(r.filled_money)), member("before_qty", bare(r.before_qty)),
      member("before_price", bare(r.before_price)), member("user_def", bare(r.user_def)),
      member("last_time", r.last_time), member("details", bare(r.details)),
      member("error_message", bare(r.error_message)));
}

}  // namespace zelto::models::stock
