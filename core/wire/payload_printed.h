#pragma once
// Printed forms of the request envelope and of the records that travel in it
// (see core/wire/printed.h for the two forms): the waiting remote calls write
// the one-line form of their payload into their trace line.
//
//   wire::printed(command)  ->  Command { account: Some(Account { ... }), stock_common:
//                                Some(StockCommon { ... }), data: OrderResultRequest { ... },
//                                is_json: 1 }
//
// The stock Order, FutOptOrder, Account and the two login-request records have
// theirs in core/vocab/printed.h. DMAAuthenticate never prints its password
// ("auin").
#include "core/vocab/printed.h"
#include "core/wire/login_payloads.h"
#include "core/wire/payload.h"
#include "core/wire/printed.h"
#include "core/wire/query_payloads.h"

namespace zelto::wire {

inline auto print_form(const StockCommon& r) {
  return record_form("StockCommon", member("oxtp", r.oxtp), member("clerk", r.clerk),
                     member("domain", r.domain), member("sub_domain", r.sub_domain),
                     member("async_flag", r.async_flag));
}

template <class T>
auto print_form(const Command<T>& r) {
  return record_form("Command", member("account", r.account),
                     member("stock_common", r.stock_common), member("data", r.data),
                     member("is_json", r.is_json));
}

inline auto print_form(const DMAAuthenticate& r) {
  return record_form("DMAAuthenticate", member("personal_id", r.personal_id),
                     member("auno", r.auno), member("clerk", r.clerk),
                     member("version", r.version), member("is_json", r.is_json));
}

inline auto print_form(const AuthEncrypt& r) {
  return record_form("AuthEncrypt", member("code", r.code), member("is_json", r.is_json));
}

inline auto print_form(const BatchOrderListRequest& r) {
  return record_form("BatchOrderListRequest", member("oxtp", r.oxtp), member("date", r.date));
}

inline auto print_form(const BatchOrderDetailRequest& r) {
  return record_form("BatchOrderDetailRequest", member("oxtp", r.oxtp), member("date", r.date),
                     member("batch_seq_no", r.batch_seq_no));
}

inline auto print_form(const InventoryQuery& r) {
  return record_form("Inventory", member("lino", r.lino), member("sess", r.sess),
                     member("txcp", r.txcp));
}

inline auto print_form(const BankRemainQuery& r) {
  return record_form("BankRemain", member("asac", r.asac), member("txcp", r.txcp));
}

inline auto print_form(const UnrealizedProfit& r) {
  return record_form("UnrealizedProfit", member("_oxtp", r.oxtp), member("asac", r.asac));
}

inline auto print_form(const RealizedProfit& r) {
  return record_form("RealizedProfit", member("_oxtp", r.oxtp), member("asac", r.asac),
                     member("peri", r.peri), member("date", r.date), member("date1", r.date1));
}

inline auto print_form(const MaintenanceNew& r) {
  return record_form("MaintenanceNew", member("mode", r.mode), member("txcp", r.txcp),
                     member("asac", r.asac), member("ptid", r.ptid));
}

inline auto print_form(const DealtHistoryRequest& r) {
  return record_form("DealtHistoryRequest", member("date", r.date), member("date1", r.date1),
                     member("_zero", r.zero));
}

inline auto print_form(const FutOptDealtHistoryRequest& r) {
  return record_form("DealtHistoryRequest", member("market_type", r.market_type),
                     member("date", r.date), member("date1", r.date1), member("_zero", r.zero));
}

inline auto print_form(const OrderHistoryRequest& r) {
  return record_form("OrderHistoryRequest", member("date", r.date), member("date1", r.date1),
                     member("verb", r.verb), member("_zero", r.zero));
}

inline auto print_form(const OrderResultRequest& r) {
  return record_form("OrderResultRequest", member("date", r.date), member("date1", r.date1),
                     member("txse", r.txse), member("symbol", r.symbol), member("verb", r.verb),
                     member("market_type", r.market_type), member("_zero", r.zero));
}

inline auto print_form(const FutOptOrderResultRequest& r) {
  return record_form("FutOptOrderResultRequest", member("date", r.date),
                     member("date1", r.date1), member("txse", r.txse),
                     member("symbol", r.symbol), member("verb", r.verb),
                     member("market_type", r.market_type),
                     member("market_type2", r.market_type2), member("_zero", r.zero));
}

inline auto print_form(const QuerySettlementsRequest& r) {
  return record_form("QuerySettlementsRequest", member("_oxtp", r.oxtp), member("asac", r.asac),
                     member("peri", r.peri));
}

inline auto print_form(const MarginLoanQuota& r) {
  return record_form("MarginLoanQuota", member("lino", r.lino), member("symb", r.symb),
                     member("_mref", r.mref));
}

inline auto print_form(const FutOptItems& r) {
  return record_form("FutOptItems", member("market_type", r.market_type),
                     member("mark", r.mark));
}

inline auto print_form(const RecoverEvent&) { return record_form("RecoverEvent"); }

inline auto print_form(const EquityRequest& r) {
  return record_form("EquityRequest", member("qcategory", r.qcategory), member("bkma", r.bkma),
                     member("qlookup", r.qlookup));
}

inline auto print_form(const InventoryRequest& r) {
  return record_form("InventoryRequest", member("date", r.date), member("date1", r.date1),
                     member("qcategory", r.qcategory), member("dwel", r.dwel),
                     member("qlookup", r.qlookup));
}

inline auto print_form(const HybridPositionRequest& r) {
  return record_form("HybridPositionRequest", member("qcategory", r.qcategory));
}

inline auto print_form(const SinglePositionRequest& r) {
  return record_form("SinglePositionRequest", member("qcategory", r.qcategory),
                     member("lino", r.lino), member("polt", r.polt), member("polt1", r.polt1),
                     member("dwel", r.dwel), member("qlookup", r.qlookup));
}

inline auto print_form(const EstimateMarginRequest& r) {
  return record_form(
      "EstimateMarginRequest", member("oxtp", r.oxtp), member("market_type", r.market_type),
      member("buy_sell", r.buy_sell), member("symbol", r.symbol), member("market", r.market),
      member("expired_date", r.expired_date), member("lot", r.lot),
      member("call_put", r.call_put), member("exercise_price", r.exercise_price),
      member("second_symbol", r.second_symbol), member("second_call_put", r.second_call_put),
      member("second_exercise_price", r.second_exercise_price),
      member("second_expired_date", r.second_expired_date),
      member("second_buy_sell", r.second_buy_sell));
}

}  // namespace zelto::wire
