#include "core/wire/futopt_payloads.h"

#include "core/wire/flat_payload.h"
#include "core/wire/stock_payloads.h"

namespace zelto::wire {


FutOptCancelData FutOptCancelData::make(std::string seq_no, std::string order_no,
                                        std::string date, std::string symbol) {
  FutOptCancelData c;
  c.txse = std::move(seq_no);
  c.comm = std::move(order_no);
  c.date = std::move(date);
  c.symb = std::move(symbol);
  return c;
}

FutOptModifyPrice FutOptModifyPrice::make(std::string seq_no, std::string order_no,
                                          std::string date, std::string symbol,
                                          FutOptMarketType market_type,
                                          wire::FutOptPriceType price_type,
                                          std::optional<std::string> new_price,
                                          std::optional<wire::FutOptPriceType> new_price_type) {
  FutOptModifyPrice m;
  m.txse = std::move(seq_no);
  m.order_no = std::move(order_no);
  m.date = std::move(date);
  m.market_type = market_type;
  m.price_type = price_type;
  m.symbol = std::move(symbol);
  if (!new_price_type && new_price) new_price_type = wire::FutOptPriceType::Limit;
  m.new_price = std::move(new_price);
  m.new_price_type = new_price_type;
  return m;
}

FutOptModifyLot FutOptModifyLot::make(std::string seq_no, std::string order_no,
                                      std::string date, FutOptMarketType market_type,
                                      std::string symbol, std::int64_t new_quantity) {
  FutOptModifyLot m;
  m.txse = std::move(seq_no);
  m.order_no = std::move(order_no);
  m.date = std::move(date);
  m.market_type = market_type;
  m.symbol = std::move(symbol);
  m.new_quantity = new_quantity;
  return m;
}

std::string_view change_batch_market_text(FutOptMarketType market_type) {
  switch (market_type) {
    case FutOptMarketType::Future: return "1";
    case FutOptMarketType::Option: return "2";
    case FutOptMarketType::FutureNight: return "31";
    case FutOptMarketType::OptionNight: return "32";
    case FutOptMarketType::UnSupported:
    case FutOptMarketType::UnDefined: break;
  }
  return "";
}

namespace {

template <class P>
void write_order_keys(P& p, const wire::FutOptOrderRequest& o,
                      const std::string& suffix) {
  auto key = [&](const char* stem) { return stem + suffix; };
  p[key("lino")] = wire_value(o.market_type);
  p[key("losh")] = wire_value(o.buy_sell);
  p[key("symb")] = o.symbol;
  p[key("mark")] = o.market;
  p[key("exdt")] = o.expiry_date;
  p[key("txpt")] = wire_value(o.price_type);
  p[key("txpr")] = or_null(o.price);
  p[key("txsh")] = or_null(o.lot);
  p[key("txcn")] = wire_value(o.time_in_force);
  p[key("txtr")] = wire_value(o.order_type);
  put_if(p, key("capu"), o.call_put);
  put_if(p, key("stpr"), o.strike_price);
  put_if(p, key("sesy"), o.symbol2);
  put_if(p, key("secp"), o.call_put2);
  put_if(p, key("sesp"), o.strike_price2);
  put_if(p, key("seed"), o.expiry_date2);
  put_if(p, key("sels"), o.buy_sell2);
  put_if(p, key("clor"), o.user_def);
}

template <class P>
void write_change_batch_keys(P& p, const char* oxtp, const WriteContext& ctx) {
  p["_oxtp"] = oxtp;
  p["date"] = local_date_text(ctx.now);
}

}  // namespace

template <class P>
void write_keys(P& p, const wire::FutOptOrderRequest& order, const WriteContext&) {
  p["_oxtp"] = wire_value(order.oxtp);
  write_order_keys(p, order, "");
}

template <class P>
void write_keys(P& p, const FutOptCancelData& c, const WriteContext&) {
  p["_oxtp"] = wire_value(c.oxtp);
  p["txse"] = c.txse;
  p["comm"] = c.comm;
  p["date"] = c.date;
  p["symb"] = c.symb;
}

template <class P>
void write_keys(P& p, const FutOptModifyPrice& m, const WriteContext&) {
  write_price_change_keys(p, m, m.symbol);
}

template <class P>
void write_keys(P& p, const FutOptModifyLot& m, const WriteContext&) {
  write_quantity_change_keys(p, m, m.symbol);
}

template <class P>
void write_keys(P& p, const FutOptBatchPlace& batch, const WriteContext&) {
  p["_oxtp"] = "10";
  std::size_t n = 0;
  for (const auto& order : batch.orders) write_order_keys(p, order, std::to_string(++n));
}

template <class P>
void write_keys(P& p, const FutOptBatchCancel& batch, const WriteContext& ctx) {
  write_change_batch_keys(p, "30", ctx);
  std::size_t n = 0;
  for (const auto& item : batch.items) {
    ++n;
    p[numbered("lino", n)] = change_batch_market_text(item.market_type);
    p[numbered("comm", n)] = or_null(item.order_no);
  }
}

template <class P>
base::Result<void> write_keys(P& p, const FutOptBatchModifyPrice& batch,
                                   const WriteContext& ctx) {
  write_change_batch_keys(p, "15", ctx);
  std::size_t n = 0;
  for (const auto& m : batch.items) {
    ++n;
    p[numbered("lino", n)] = change_batch_market_text(m.market_type);
    auto written = write_numbered_price_change(p, n, m);
    if (!written) return written;
  }
  return {};
}

template <class P>
void write_keys(P& p, const FutOptBatchModifyLot& batch, const WriteContext& ctx) {
  write_change_batch_keys(p, "20", ctx);
  std::size_t n = 0;
  for (const auto& m : batch.items) {
    ++n;
    p[numbered("lino", n)] = change_batch_market_text(m.market_type);
    p[numbered("txse", n)] = m.txse;
    p[numbered("ttva", n)] = m.new_quantity;
  }
}

#define ZELTO_FUTOPT_WRITERS(P)                                                            \
  template void write_keys(P&, const wire::FutOptOrderRequest&, const WriteContext&);      \
  template void write_keys(P&, const FutOptCancelData&, const WriteContext&);              \
  template void write_keys(P&, const FutOptModifyPrice&, const WriteContext&);             \
  template void write_keys(P&, const FutOptModifyLot&, const WriteContext&);               \
  template void write_keys(P&, const FutOptBatchPlace&, const WriteContext&);              \
  template void write_keys(P&, const FutOptBatchCancel&, const WriteContext&);             \
  template base::Result<void> write_keys(P&, const FutOptBatchModifyPrice&,                \
                                         const WriteContext&);                             \
  template void write_keys(P&, const FutOptBatchModifyLot&, const WriteContext&);
ZELTO_FUTOPT_WRITERS(Payload)
ZELTO_FUTOPT_WRITERS(FlatPayload)
#undef ZELTO_FUTOPT_WRITERS

}  // namespace zelto::wire
