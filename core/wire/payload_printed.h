#pragma once
// Printed forms of the request envelope and of the records that travel in it
// (see core/base/printed.h for the two forms): the waiting remote calls write
// the one-line form of their payload into their trace line.
//
//   base::printed(command)  ->  Command { account: Some(Account { ... }), stock_common:
//                                Some(StockCommon { ... }), data: OrderResultRequest { ... },
//                                is_json: 1 }
//
// The stock Order, FutOptOrder, Account and the two login-request records have
// theirs in core/wire/order_printed.h. DMAAuthenticate never prints its password
// ("auin").
#include "core/wire/order_printed.h"
#include "core/wire/login_payloads.h"
#include "core/wire/payload.h"
#include "core/base/printed.h"
#include "core/wire/query_payloads.h"

namespace zelto::wire {

inline auto print_form(const StockCommon& r) {
  return base::record_form("StockCommon", base::member("oxtp", r.oxtp), base::member("clerk", r.clerk),
                     base::member("domain", r.domain), base::member("sub_domain", r.sub_domain),
                     base::member("async_flag", r.async_flag));
}

template <class T>
auto print_form(const Command<T>& r) {
  return base::record_form("Command", base::member("account", r.account),
                     base::member("stock_common", r.stock_common), base::member("data", r.data),
                     base::member("is_json", r.is_json));
}

inline auto print_form(const DMAAuthenticate& r) {
  return base::record_form("DMAAuthenticate", base::member("personal_id", r.personal_id),
                     base::member("auno", r.auno), base::member("clerk", r.clerk),
                     base::member("version", r.version), base::member("is_json", r.is_json));
}

inline auto print_form(const AuthEncrypt& r) {
  return base::record_form("AuthEncrypt", base::member("code", r.code), base::member("is_json", r.is_json));
}

inline auto print_form(const BatchOrderListRequest& r) {
  return base::record_form("BatchOrderListRequest", base::member("oxtp", r.oxtp), base::member("date", r.date));
}

inline auto print_form(const BatchOrderDetailRequest& r) {
  return base::record_form("BatchOrderDetailRequest", base::member("oxtp", r.oxtp), base::member("date", r.date),
                     base::member("batch_seq_no", r.batch_seq_no));
}

inline auto print_form(const InventoryQuery& r) {
  return base::record_form("Inventory", base::member("lino", r.lino), base::member("sess", r.sess),
                     base::member("txcp", r.txcp));
}

inline auto print_form(const BankRemainQuery& r) {
  return base::record_form("BankRemain", base::member("asac", r.asac), base::member("txcp", r.txcp));
}

inline auto print_form(const UnrealizedProfit& r) {
  return base::record_form("UnrealizedProfit", base::member("_oxtp", r.oxtp), base::member("asac", r.asac));
}

inline auto print_form(const RealizedProfit& r) {
  return base::record_form("RealizedProfit", base::member("_oxtp", r.oxtp), base::member("asac", r.asac),
                     base::member("peri", r.peri), base::member("date", r.date), base::member("date1", r.date1));
}

inline auto print_form(const MaintenanceNew& r) {
  return base::record_form("MaintenanceNew", base::member("mode", r.mode), base::member("txcp", r.txcp),
                     base::member("asac", r.asac), base::member("ptid", r.ptid));
}

inline auto print_form(const DealtHistoryRequest& r) {
  return base::record_form("DealtHistoryRequest", base::member("date", r.date), base::member("date1", r.date1),
                     base::member("_zero", r.zero));
}

inline auto print_form(const FutOptDealtHistoryRequest& r) {
  return base::record_form("DealtHistoryRequest", base::member("market_type", r.market_type),
                     base::member("date", r.date), base::member("date1", r.date1), base::member("_zero", r.zero));
}

inline auto print_form(const OrderHistoryRequest& r) {
  return base::record_form("OrderHistoryRequest", base::member("date", r.date), base::member("date1", r.date1),
                     base::member("verb", r.verb), base::member("_zero", r.zero));
}

inline auto print_form(const OrderResultRequest& r) {
  return base::record_form("OrderResultRequest", base::member("date", r.date), base::member("date1", r.date1),
                     base::member("txse", r.txse), base::member("symbol", r.symbol), base::member("verb", r.verb),
                     base::member("market_type", r.market_type), base::member("_zero", r.zero));
}

inline auto print_form(const FutOptOrderResultRequest& r) {
  return base::record_form("FutOptOrderResultRequest", base::member("date", r.date),
                     base::member("date1", r.date1), base::member("txse", r.txse),
                     base::member("symbol", r.symbol), base::member("verb", r.verb),
                     base::member("market_type", r.market_type),
                     base::member("market_type2", r.market_type2), base::member("_zero", r.zero));
}

inline auto print_form(const QuerySettlementsRequest& r) {
  return base::record_form("QuerySettlementsRequest", base::member("_oxtp", r.oxtp), base::member("asac", r.asac),
                     base::member("peri", r.peri));
}

inline auto print_form(const MarginLoanQuota& r) {
  return base::record_form("MarginLoanQuota", base::member("lino", r.lino), base::member("symb", r.symb),
                     base::member("_mref", r.mref));
}

inline auto print_form(const FutOptItems& r) {
  return base::record_form("FutOptItems", base::member("market_type", r.market_type),
                     base::member("mark", r.mark));
}

inline auto print_form(const RecoverEvent&) { return base::record_form("RecoverEvent"); }

inline auto print_form(const EquityRequest& r) {
  return base::record_form("EquityRequest", base::member("qcategory", r.qcategory), base::member("bkma", r.bkma),
                     base::member("qlookup", r.qlookup));
}

inline auto print_form(const InventoryRequest& r) {
  return base::record_form("InventoryRequest", base::member("date", r.date), base::member("date1", r.date1),
                     base::member("qcategory", r.qcategory), base::member("dwel", r.dwel),
                     base::member("qlookup", r.qlookup));
}

inline auto print_form(const HybridPositionRequest& r) {
  return base::record_form("HybridPositionRequest", base::member("qcategory", r.qcategory));
}

inline auto print_form(const SinglePositionRequest& r) {
  return base::record_form("SinglePositionRequest", base::member("qcategory", r.qcategory),
                     base::member("lino", r.lino), base::member("polt", r.polt), base::member("polt1", r.polt1),
                     base::member("dwel", r.dwel), base::member("qlookup", r.qlookup));
}

inline auto print_form(const EstimateMarginRequest& r) {
  return base::record_form(
      "EstimateMarginRequest", base::member("oxtp", r.oxtp), base::member("market_type", r.market_type),
      base::member("buy_sell", r.buy_sell), base::member("symbol", r.symbol), base::member("market", r.market),
      base::member("expired_date", r.expired_date), base::member("lot", r.lot),
      base::member("call_put", r.call_put), base::member("exercise_price", r.exercise_price),
      base::member("second_symbol", r.second_symbol), base::member("second_call_put", r.second_call_put),
      base::member("second_exercise_price", r.second_exercise_price),
      base::member("second_expired_date", r.second_expired_date),
      base::member("second_buy_sell", r.second_buy_sell));
}

}  // namespace zelto::wire
