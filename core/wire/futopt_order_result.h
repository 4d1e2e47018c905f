#pragma once
// The futures/options order as the trading server reports it: the wire record
// FutOptOrderResultHidden (44 keys) with its change history, and the result
// record FutOptOrderResult handed to Python, from replies and from pushed
// order and order-change reports.
//
// Lots are 64-bit throughout (txsh, txvs, txex, ttov and the history's ttov /
// ttva), so no amount the server sends is cut or refused for its size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/base/expected.h"
#include "core/base/fields.h"
#include "core/base/printed.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/order_history.h"
#include "core/wire/trading_enums.h"

namespace zelto::wire {

inline constexpr std::string_view kFutOptOrderResultLogTarget =
    "sdk_core::zelto::models::futopt::order_result";

// The exchange's notice for an order whose remainder it cancelled (check code "9090").
inline constexpr std::string_view kPriceStabilisationText =
    "交易所穩定價格機制啟動，剩餘口數已取消";

// One change of an order (9 keys); tttm is the only required one.
struct FutOptOrderDetailHidden {
  std::optional<std::int32_t> tttp;
  std::string tttm;
  std::optional<std::int64_t> ttov;
  std::optional<std::int64_t> ttva;
  std::optional<double> ttor;
  std::optional<double> ttra;
  std::optional<std::string> ttck;
  std::optional<std::int32_t> ttst;
  std::optional<std::string> ttec;

  static const json::RecordReader<FutOptOrderDetailHidden>& reader();
  bool operator==(const FutOptOrderDetailHidden&) const = default;
};

// The one-key record around the change history.
using FutOptDetailWrapper = HistoryWrapper<FutOptOrderDetailHidden>;

// The wire record of one futures/options order. Required: domn, date, txse,
// comp, sett. The change history is read leniently: one that does not read is
// no history, and the order still reads.
struct FutOptOrderResultHidden {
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
  std::optional<std::int32_t> txun;
  std::optional<std::string> curr;
  std::optional<std::string> exdt;
  std::optional<double> stpr;
  std::optional<CallPut> capu;
  std::optional<BSAction> losh;
  std::optional<std::string> sesy;
  std::optional<std::string> seed;
  std::optional<double> sesp;
  std::optional<CallPut> secp;
  std::optional<BSAction> sels;
  std::optional<FutOptPriceType> txpt;
  std::optional<double> txpr;
  std::optional<double> txvp;
  std::optional<std::int64_t> txsh;
  std::optional<std::int64_t> txvs;
  std::optional<TimeInForce> txcn;
  std::optional<FutOptOrderType> txtr;
  std::optional<std::int32_t> txst;
  std::optional<std::int32_t> ttst;
  std::optional<std::int64_t> txex;
  std::optional<double> txem;
  std::optional<std::string> txtm;
  std::optional<std::int64_t> ttov;
  std::optional<double> ttor;
  std::optional<FutOptPriceType> ttpt;
  std::optional<std::string> clor;
  std::optional<std::string> tttm;
  std::optional<std::string> ttec;
  std::optional<std::string> txec;
  std::optional<std::string> ttck;
  std::optional<std::vector<FutOptOrderDetailHidden>> XBFTXSTTS;

  static const json::RecordReader<FutOptOrderResultHidden>& reader();
  bool operator==(const FutOptOrderResultHidden&) const = default;
};

// One change of an order as handed to Python (read-only).
struct FutOptOrderDetail {
  std::optional<std::int32_t> function_type;
  std::string modified_time;
  std::optional<std::int64_t> before_lot;
  std::optional<std::int64_t> after_lot;
  std::optional<double> before_price;
  std::optional<double> after_price;
  std::optional<double> filled_money;
  std::optional<std::string> error_message;
  std::optional<std::int32_t> status;
  std::optional<std::string> err_msg;

  // For function type 50 the prices are totals: each is divided by its lot
  // (by 1 without one; absent for a lot of 0 rather than inf/NaN).
  static FutOptOrderDetail from_hidden(const FutOptOrderDetailHidden& h);
  bool operator==(const FutOptOrderDetail&) const = default;

  static constexpr auto fields =
      base::field_list(
          "FutOptOrderDetail", base::ro("function_type", &FutOptOrderDetail::function_type, ""),
          base::ro("modified_time", &FutOptOrderDetail::modified_time, ""),
          base::ro("before_lot", &FutOptOrderDetail::before_lot, ""),
          base::ro("after_lot", &FutOptOrderDetail::after_lot, ""),
          base::ro("before_price", &FutOptOrderDetail::before_price, ""),
          base::ro("after_price", &FutOptOrderDetail::after_price, ""),
          base::ro("filled_money", &FutOptOrderDetail::filled_money, ""),
          base::ro("error_message", &FutOptOrderDetail::error_message, ""),
          base::ro("status", &FutOptOrderDetail::status, ""),
          base::ro("err_msg", &FutOptOrderDetail::err_msg, ""))
          .bare_optionals();
};

// The futures/options order result handed to Python (39 attributes, in
// display order, every one writable).
struct FutOptOrderResult {
  std::optional<std::int32_t> function_type;
  std::string date;
  std::string seq_no;
  std::string branch_no;
  std::string account;
  std::optional<std::string> order_no;
  std::optional<std::int32_t> asset_type;
  std::optional<std::string> market;
  FutOptMarketType market_type = FutOptMarketType::UnDefined;
  std::optional<std::string> symbol;
  std::optional<std::int32_t> unit;
  std::optional<std::string> currency;
  std::optional<std::string> expiry_date;
  std::optional<double> strike_price;
  std::optional<CallPut> call_put;
  std::optional<BSAction> buy_sell;
  std::optional<std::string> symbol_leg2;
  std::optional<std::string> expiry_date_leg2;
  std::optional<double> strike_price_leg2;
  std::optional<CallPut> call_put_leg2;
  std::optional<BSAction> buy_sell_leg2;
  std::optional<FutOptPriceType> price_type;
  std::optional<double> price;
  std::optional<double> after_price;
  std::optional<std::int64_t> lot;
  std::optional<std::int64_t> after_lot;
  std::optional<TimeInForce> time_in_force;
  std::optional<FutOptOrderType> order_type;
  std::optional<std::int32_t> status;
  bool is_pre_order = false;
  std::optional<FutOptPriceType> after_price_type;
  std::optional<std::int64_t> filled_lot;
  std::optional<double> filled_money;
  std::optional<std::int64_t> before_lot;
  std::optional<double> before_price;
  std::optional<std::string> user_def;
  std::string last_time;
  std::optional<std::vector<FutOptOrderDetail>> details;
  std::optional<std::string> error_message;

  // Converts the wire record (market-type, status, pre-order, last-time and
  // message rules). Never fails; may log the market-type lines.
  static FutOptOrderResult from_hidden(FutOptOrderResultHidden h);
  // Reads FutOptOrderResultHidden from one value (array or object form) and
  // converts it; the read error unchanged. Used for replies and pushes.
  static json::ReadResult<FutOptOrderResult> deserialize(json::Value&& v);
  static json::ReadResult<FutOptOrderResult> deserialize(const json::Value& v);
  // On the fast value backend (core/json/fast.h).
  static json::ReadResult<FutOptOrderResult> deserialize(const json::FastValue& v);

  bool operator==(const FutOptOrderResult&) const = default;

  static constexpr auto fields =
      base::field_list(
          "FutOptOrderResult",
          base::rw("function_type", &FutOptOrderResult::function_type, ""),
          base::rw("date", &FutOptOrderResult::date, "日期 v"),
          base::rw("seq_no", &FutOptOrderResult::seq_no, ""),
          base::rw("branch_no", &FutOptOrderResult::branch_no, "帳號"),
          base::rw("account", &FutOptOrderResult::account, "帳號"),
          base::rw("order_no", &FutOptOrderResult::order_no, "委託書號 v"),
          base::rw("asset_type", &FutOptOrderResult::asset_type, "資產類別"),
          base::rw("market", &FutOptOrderResult::market, "市場 v"),
          base::rw("market_type", &FutOptOrderResult::market_type, "市場"),
          base::rw("symbol", &FutOptOrderResult::symbol, "商品代碼 v"),
          base::rw("unit", &FutOptOrderResult::unit, "交易單位"),
          base::rw("currency", &FutOptOrderResult::currency, "幣別"),
          base::rw("expiry_date", &FutOptOrderResult::expiry_date, "到期日"),
          base::rw("strike_price", &FutOptOrderResult::strike_price, "履約價"),
          base::rw("call_put", &FutOptOrderResult::call_put, ""),
          base::rw("buy_sell", &FutOptOrderResult::buy_sell, "買賣別  v"),
          base::rw("symbol_leg2", &FutOptOrderResult::symbol_leg2, "商品代碼2"),
          base::rw("expiry_date_leg2", &FutOptOrderResult::expiry_date_leg2, "到期月份2"),
          base::rw("strike_price_leg2", &FutOptOrderResult::strike_price_leg2, "履約價2"),
          base::rw("call_put_leg2", &FutOptOrderResult::call_put_leg2, "買賣權2"),
          base::rw("buy_sell_leg2", &FutOptOrderResult::buy_sell_leg2, "買賣別2"),
          base::rw("price_type", &FutOptOrderResult::price_type, ""),
          base::rw("price", &FutOptOrderResult::price, "價格 v"),
          base::rw("after_price", &FutOptOrderResult::after_price, "有效價格"),
          base::rw("lot", &FutOptOrderResult::lot, ""),
          base::rw("after_lot", &FutOptOrderResult::after_lot, "有效股數"),
          base::rw("time_in_force", &FutOptOrderResult::time_in_force, "條件別 v"),
          base::rw("order_type", &FutOptOrderResult::order_type, "交易別"),
          base::rw("status", &FutOptOrderResult::status, "狀態"),
          base::rw("is_pre_order", &FutOptOrderResult::is_pre_order, "是否預約單"),
          base::rw("after_price_type", &FutOptOrderResult::after_price_type, "異動後委託價格別"),
          base::rw("filled_lot", &FutOptOrderResult::filled_lot, "成交股/口數 v"),
          base::rw("filled_money", &FutOptOrderResult::filled_money, "成交價金"),
          base::rw("before_lot", &FutOptOrderResult::before_lot, "原始有效股數"),
          base::rw("before_price", &FutOptOrderResult::before_price, "原始有效價格"),
          base::rw("user_def", &FutOptOrderResult::user_def, ""),
          base::rw("last_time", &FutOptOrderResult::last_time, "異動時間"),
          base::rw("details", &FutOptOrderResult::details, ""),
          base::rw("error_message", &FutOptOrderResult::error_message, ""))
          .bare_optionals();
};

// The market type of a reported order, from domn, lino and sess.
FutOptMarketType futopt_market_type_of(std::int32_t domn, std::optional<std::int32_t> lino,
                                       std::optional<std::int32_t> sess);

// The reply of a single order call: the record at "/XBFTXORD".
// Nothing there: EmptyTargetResponseError; unreadable: ResponseParseError.
base::Expected<FutOptOrderResult, base::SdkError> read_futopt_order_result(json::Value reply);
// The reply of a list call: the array at "/XBFTXORDS/XBFTXORDS", in order.
// Nothing there: EmptyTargetResponseError; not an array or an unreadable
// element: ResponseParseError (no partial list).
base::Expected<std::vector<FutOptOrderResult>, base::SdkError> read_futopt_order_results(
    const json::Value& reply);

// The same replies on the fast value backend (core/json/fast.h): none where
// they do not read, and the reply is then read as a json::Value.
std::optional<FutOptOrderResult> read_futopt_order_result(const json::FastValue& reply);
std::optional<std::vector<FutOptOrderResult>> read_futopt_order_results(const json::FastValue& reply);

}  // namespace zelto::wire
