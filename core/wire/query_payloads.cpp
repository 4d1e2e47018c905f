#include "core/wire/query_payloads.h"

#include <chrono>
#include <cstdio>

namespace zelto::wire {


std::string exchange_date_text(std::optional<FutOptMarketType> market_type,
                               Clock::time_point now) {
  using namespace std::chrono;
  const auto local = time_point_cast<seconds>(now) + seconds(kExchangeUtcOffsetSeconds);
  auto day = floor<days>(local);
  const bool night = market_type == FutOptMarketType::FutureNight ||
                     market_type == FutOptMarketType::OptionNight;
  if (night && local - day < hours(5)) day -= days(1);
  const year_month_day ymd{day};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return buf;
}

OrderResultRequest OrderResultRequest::today(bool detail, Clock::time_point now) {
  OrderResultRequest r;
  r.date = local_date_text(now);
  if (detail) r.verb = "1";
  return r;
}

OrderHistoryRequest OrderHistoryRequest::make(std::string start, std::optional<std::string> end) {
  OrderHistoryRequest r;
  r.date = std::move(start);
  r.date1 = std::move(end);
  return r;
}

DealtHistoryRequest DealtHistoryRequest::make(std::optional<std::string> start,
                                              std::optional<std::string> end,
                                              Clock::time_point now) {
  DealtHistoryRequest r;
  r.date = start ? std::move(*start) : local_date_text(now);
  r.date1 = std::move(end);
  return r;
}

std::vector<std::int32_t> all_futopt_market_codes() { return {1, 2, 31, 32}; }

namespace {
void select_market(FutOptOrderResultRequest& r, std::optional<FutOptMarketType> market_type) {
  if (market_type) {
    r.market_type = market_type;
  } else {
    r.market_type2 = all_futopt_market_codes();
  }
}
}  // namespace

FutOptOrderResultRequest FutOptOrderResultRequest::results(
    std::optional<FutOptMarketType> market_type, bool detail, Clock::time_point now) {
  FutOptOrderResultRequest r;
  r.date = exchange_date_text(market_type, now);
  if (detail) r.verb = "1";
  select_market(r, market_type);
  return r;
}

FutOptOrderResultRequest FutOptOrderResultRequest::history(
    std::string start, std::optional<std::string> end,
    std::optional<FutOptMarketType> market_type) {
  FutOptOrderResultRequest r;
  r.date = std::move(start);
  r.date1 = std::move(end);
  r.verb = "1";
  select_market(r, market_type);
  return r;
}

BatchOrderListRequest BatchOrderListRequest::today(Clock::time_point now) {
  BatchOrderListRequest r;
  r.date = local_date_text(now);
  return r;
}

BatchOrderDetailRequest BatchOrderDetailRequest::make(std::string date,
                                                      std::string batch_seq_no) {
  BatchOrderDetailRequest r;
  r.date = std::move(date);
  r.batch_seq_no = std::move(batch_seq_no);
  return r;
}

MarginLoanQuota MarginLoanQuota::make(std::string symbol) {
  MarginLoanQuota r;
  r.symb = std::move(symbol);
  return r;
}

RealizedProfit new_realized_profit_request(std::string start, std::optional<std::string> end,
                                           Clock::time_point now) {
  RealizedProfit r;
  r.date = std::move(start);
  r.date1 = end ? std::move(*end) : local_date_text(now);
  return r;
}

QuerySettlementsRequest QuerySettlementsRequest::make(std::string peri) {
  QuerySettlementsRequest r;
  r.peri = std::move(peri);
  return r;
}

std::string settlement_period(std::string_view range) { return range == "3d" ? "5" : "0"; }

MaintenanceNew MaintenanceNew::make(std::string ptid) {
  MaintenanceNew r;
  r.ptid = std::move(ptid);
  return r;
}

EstimateMarginRequest EstimateMarginRequest::from_order(const wire::FutOptOrderRequest& o) {
  EstimateMarginRequest r;
  r.market_type = o.market_type == FutOptMarketType::FutureNight   ? FutOptMarketType::Future
                  : o.market_type == FutOptMarketType::OptionNight ? FutOptMarketType::Option
                                                                   : o.market_type;
  r.buy_sell = o.buy_sell;
  r.symbol = o.symbol;
  r.market = o.market;
  r.expired_date = o.expiry_date;
  r.lot = o.lot;
  r.call_put = o.call_put;
  r.exercise_price = o.strike_price;
  r.second_symbol = o.symbol2;
  r.second_call_put = o.call_put2;
  r.second_exercise_price = o.strike_price2;
  r.second_expired_date = o.expiry_date2;
  r.second_buy_sell = o.buy_sell2;
  return r;
}

InventoryRequest InventoryRequest::make(std::string start, std::optional<std::string> end) {
  InventoryRequest r;
  r.date = std::move(start);
  r.date1 = std::move(end);
  return r;
}

// ---- key writers -------------------------------------------------------

void write_keys(Payload& p, const OrderResultRequest& r, const WriteContext&) {
  p["date"] = r.date;
  put_if(p, "date1", r.date1);
  put_if(p, "txse", r.txse);
  put_if(p, "symb", r.symbol);
  put_if(p, "_verb", r.verb);
  put_if(p, "lino", r.market_type);
  p["_zero"] = r.zero;
}

void write_keys(Payload& p, const OrderHistoryRequest& r, const WriteContext&) {
  p["date"] = r.date;
  put_if(p, "date1", r.date1);
  p["_verb"] = r.verb;
  p["_zero"] = r.zero;
}

void write_keys(Payload& p, const DealtHistoryRequest& r, const WriteContext&) {
  p["date"] = r.date;
  put_if(p, "date1", r.date1);
  p["_zero"] = r.zero;
}

void write_keys(Payload& p, const FutOptDealtHistoryRequest& r, const WriteContext&) {
  p["lino"] = wire_value(r.market_type);
  p["date"] = r.date;
  put_if(p, "date1", r.date1);
  p["_zero"] = r.zero;
}

void write_keys(Payload& p, const FutOptOrderResultRequest& r, const WriteContext&) {
  put_if(p, "date", r.date);
  put_if(p, "date1", r.date1);
  put_if(p, "txse", r.txse);
  put_if(p, "symb", r.symbol);
  put_if(p, "_verb", r.verb);
  put_if(p, "lino", r.market_type);
  put_if(p, "lino", r.market_type2);  // written second: the list wins were both set
  p["_zero"] = r.zero;
}

void write_keys(Payload& p, const BatchOrderListRequest& r, const WriteContext&) {
  p["_oxtp"] = wire_value(r.oxtp);
  p["date"] = r.date;
}

void write_keys(Payload& p, const BatchOrderDetailRequest& r, const WriteContext&) {
  p["_oxtp"] = wire_value(r.oxtp);
  p["date"] = r.date;
  p["txse"] = r.batch_seq_no;
}

void write_keys(Payload& p, const MarginLoanQuota& r, const WriteContext&) {
  p["lino"] = r.lino;
  p["symb"] = r.symb;
  p["_mref"] = r.mref;
}

void write_keys(Payload& p, const InventoryQuery& r, const WriteContext&) {
  p["lino"] = r.lino;
  p["sess"] = r.sess;
  p["txcp"] = r.txcp;
}

void write_keys(Payload& p, const BankRemainQuery& r, const WriteContext&) {
  p["asac"] = r.asac;
  p["txcp"] = r.txcp;
}

void write_keys(Payload& p, const UnrealizedProfit& r, const WriteContext&) {
  p["_oxtp"] = r.oxtp;
  p["asac"] = r.asac;
}

void write_keys(Payload& p, const RealizedProfit& r, const WriteContext&) {
  p["_oxtp"] = r.oxtp;
  p["asac"] = r.asac;
  p["peri"] = r.peri;
  p["agld"] = r.date;
  p["date"] = r.date1;
}

void write_keys(Payload& p, const QuerySettlementsRequest& r, const WriteContext&) {
  p["_oxtp"] = r.oxtp;
  p["asac"] = r.asac;
  p["peri"] = r.peri;
}

void write_keys(Payload& p, const MaintenanceNew& r, const WriteContext&) {
  p["mode"] = r.mode;
  p["txcp"] = r.txcp;
  p["asac"] = r.asac;
  p["ptid"] = r.ptid;
}

void write_keys(Payload&, const RecoverEvent&, const WriteContext&) {}

void write_keys(Payload& p, const EstimateMarginRequest& r, const WriteContext&) {
  p["_oxtp"] = wire_value(r.oxtp);
  p["lino"] = wire_value(r.market_type);
  p["losh"] = wire_value(r.buy_sell);
  p["symb"] = r.symbol;
  p["mark"] = r.market;
  p["exdt"] = r.expired_date;
  p["txsh"] = or_null(r.lot);
  put_if(p, "capu", r.call_put);
  put_if(p, "stpr", r.exercise_price);
  put_if(p, "sesy", r.second_symbol);
  put_if(p, "secp", r.second_call_put);
  put_if(p, "sesp", r.second_exercise_price);
  put_if(p, "seed", r.second_expired_date);
  put_if(p, "sels", r.second_buy_sell);
}

void write_keys(Payload& p, const EquityRequest& r, const WriteContext&) {
  p["qcategory"] = r.qcategory;
  p["bkma"] = r.bkma;
  p["qlookup"] = r.qlookup;
}

void write_keys(Payload& p, const InventoryRequest& r, const WriteContext&) {
  p["date"] = r.date;
  put_if(p, "date1", r.date1);
  p["qcategory"] = r.qcategory;
  p["dwel"] = r.dwel;
  p["qlookup"] = r.qlookup;
}

void write_keys(Payload& p, const HybridPositionRequest& r, const WriteContext&) {
  p["qcategory"] = r.qcategory;
}

void write_keys(Payload& p, const SinglePositionRequest& r, const WriteContext&) {
  p["qcategory"] = r.qcategory;
  p["lino"] = r.lino;
  p["polt"] = r.polt;
  p["polt1"] = r.polt1;
  p["dwel"] = r.dwel;
  p["qlookup"] = r.qlookup;
}

void write_keys(Payload& p, const FutOptItems& r, const WriteContext&) {
  p["lino"] = wire_value(r.market_type);
  p["mark"] = r.mark;
}

}  // namespace zelto::wire
