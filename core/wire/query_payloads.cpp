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

// ---- key tables -------------------------------------------------------

const KeyTable<OrderResultRequest>& OrderResultRequest::keys() {
  using R = OrderResultRequest;
  static const KeyTable<R> t{
      key("date", &R::date),
      key("date1", &R::date1),
      key("txse", &R::txse),
      key("symb", &R::symbol),
      key("_verb", &R::verb),
      key("lino", &R::market_type),
      key("_zero", &R::zero),
  };
  return t;
}

const KeyTable<OrderHistoryRequest>& OrderHistoryRequest::keys() {
  using R = OrderHistoryRequest;
  static const KeyTable<R> t{
      key("date", &R::date),
      key("date1", &R::date1),
      key("_verb", &R::verb),
      key("_zero", &R::zero),
  };
  return t;
}

const KeyTable<DealtHistoryRequest>& DealtHistoryRequest::keys() {
  using R = DealtHistoryRequest;
  static const KeyTable<R> t{
      key("date", &R::date),
      key("date1", &R::date1),
      key("_zero", &R::zero),
  };
  return t;
}

const KeyTable<FutOptDealtHistoryRequest>& FutOptDealtHistoryRequest::keys() {
  using R = FutOptDealtHistoryRequest;
  static const KeyTable<R> t{
      key("lino", &R::market_type),
      key("date", &R::date),
      key("date1", &R::date1),
      key("_zero", &R::zero),
  };
  return t;
}

const KeyTable<FutOptOrderResultRequest>& FutOptOrderResultRequest::keys() {
  using R = FutOptOrderResultRequest;
  static const KeyTable<R> t{
      key("date", &R::date),
      key("date1", &R::date1),
      key("txse", &R::txse),
      key("symb", &R::symbol),
      key("_verb", &R::verb),
      key("lino", &R::market_type),
      key("lino", &R::market_type2),
      key("_zero", &R::zero),
  };
  return t;
}

const KeyTable<BatchOrderListRequest>& BatchOrderListRequest::keys() {
  using R = BatchOrderListRequest;
  static const KeyTable<R> t{
      key("_oxtp", &R::oxtp),
      key("date", &R::date),
  };
  return t;
}

const KeyTable<BatchOrderDetailRequest>& BatchOrderDetailRequest::keys() {
  using R = BatchOrderDetailRequest;
  static const KeyTable<R> t{
      key("_oxtp", &R::oxtp),
      key("date", &R::date),
      key("txse", &R::batch_seq_no),
  };
  return t;
}

const KeyTable<MarginLoanQuota>& MarginLoanQuota::keys() {
  using R = MarginLoanQuota;
  static const KeyTable<R> t{
      key("lino", &R::lino),
      key("symb", &R::symb),
      key("_mref", &R::mref),
  };
  return t;
}

const KeyTable<InventoryQuery>& InventoryQuery::keys() {
  using R = InventoryQuery;
  static const KeyTable<R> t{
      key("lino", &R::lino),
      key("sess", &R::sess),
      key("txcp", &R::txcp),
  };
  return t;
}

const KeyTable<BankRemainQuery>& BankRemainQuery::keys() {
  using R = BankRemainQuery;
  static const KeyTable<R> t{
      key("asac", &R::asac),
      key("txcp", &R::txcp),
  };
  return t;
}

const KeyTable<UnrealizedProfit>& UnrealizedProfit::keys() {
  using R = UnrealizedProfit;
  static const KeyTable<R> t{
      key("_oxtp", &R::oxtp),
      key("asac", &R::asac),
  };
  return t;
}

const KeyTable<RealizedProfit>& RealizedProfit::keys() {
  using R = RealizedProfit;
  static const KeyTable<R> t{
      key("_oxtp", &R::oxtp),
      key("asac", &R::asac),
      key("peri", &R::peri),
      key("agld", &R::date),
      key("date", &R::date1),
  };
  return t;
}

const KeyTable<QuerySettlementsRequest>& QuerySettlementsRequest::keys() {
  using R = QuerySettlementsRequest;
  static const KeyTable<R> t{
      key("_oxtp", &R::oxtp),
      key("asac", &R::asac),
      key("peri", &R::peri),
  };
  return t;
}

const KeyTable<MaintenanceNew>& MaintenanceNew::keys() {
  using R = MaintenanceNew;
  static const KeyTable<R> t{
      key("mode", &R::mode),
      key("txcp", &R::txcp),
      key("asac", &R::asac),
      key("ptid", &R::ptid),
  };
  return t;
}

const KeyTable<RecoverEvent>& RecoverEvent::keys() {
  static const KeyTable<RecoverEvent> t{};
  return t;
}

const KeyTable<EstimateMarginRequest>& EstimateMarginRequest::keys() {
  using R = EstimateMarginRequest;
  static const KeyTable<R> t{
      key("_oxtp", &R::oxtp),
      key("lino", &R::market_type),
      key("losh", &R::buy_sell),
      key("symb", &R::symbol),
      key("mark", &R::market),
      key("exdt", &R::expired_date),
      key_or_null("txsh", &R::lot),
      key("capu", &R::call_put),
      key("stpr", &R::exercise_price),
      key("sesy", &R::second_symbol),
      key("secp", &R::second_call_put),
      key("sesp", &R::second_exercise_price),
      key("seed", &R::second_expired_date),
      key("sels", &R::second_buy_sell),
  };
  return t;
}

const KeyTable<EquityRequest>& EquityRequest::keys() {
  using R = EquityRequest;
  static const KeyTable<R> t{
      key("qcategory", &R::qcategory),
      key("bkma", &R::bkma),
      key("qlookup", &R::qlookup),
  };
  return t;
}

const KeyTable<InventoryRequest>& InventoryRequest::keys() {
  using R = InventoryRequest;
  static const KeyTable<R> t{
      key("date", &R::date),
      key("date1", &R::date1),
      key("qcategory", &R::qcategory),
      key("dwel", &R::dwel),
      key("qlookup", &R::qlookup),
  };
  return t;
}

const KeyTable<HybridPositionRequest>& HybridPositionRequest::keys() {
  using R = HybridPositionRequest;
  static const KeyTable<R> t{
      key("qcategory", &R::qcategory),
  };
  return t;
}

const KeyTable<SinglePositionRequest>& SinglePositionRequest::keys() {
  using R = SinglePositionRequest;
  static const KeyTable<R> t{
      key("qcategory", &R::qcategory),
      key("lino", &R::lino),
      key("polt", &R::polt),
      key("polt1", &R::polt1),
      key("dwel", &R::dwel),
      key("qlookup", &R::qlookup),
  };
  return t;
}

const KeyTable<FutOptItems>& FutOptItems::keys() {
  using R = FutOptItems;
  static const KeyTable<R> t{
      key("lino", &R::market_type),
      key("mark", &R::mark),
  };
  return t;
}

}  // namespace zelto::wire
