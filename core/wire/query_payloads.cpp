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

}  // namespace zelto::wire
