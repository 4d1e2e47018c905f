#include "core/wire/stock_payloads.h"

#include "core/wire/flat_payload.h"

namespace zelto::wire {

CancelData CancelData::make(std::string seq_no, std::string order_no, std::string date,
                            std::string symbol) {
  CancelData c;
  c.txse = std::move(seq_no);
  c.comm = std::move(order_no);
  c.date = std::move(date);
  c.symb = std::move(symbol);
  return c;
}

ModifyQuantity ModifyQuantity::make(std::string seq_no, std::string order_no, std::string date,
                                    wire::MarketType market_type, std::string symbol,
                                    std::int64_t new_quantity) {
  ModifyQuantity m;
  m.txse = std::move(seq_no);
  m.order_no = std::move(order_no);
  m.date = std::move(date);
  m.market_type = market_type;
  m.stock_no = std::move(symbol);
  m.new_quantity = new_quantity;
  return m;
}

namespace {

// The keys of one order, each under stem + suffix (an empty suffix for a
// single order). A batch writes "sess" always.
template <class P>
void write_order_keys(P& p, const wire::Order& o, const std::string& suffix,
                      bool batch) {
  auto key = [&](const char* stem) { return stem + suffix; };
  p[key("lino")] = wire_value(o.market_type);
  if (batch) {
    p[key("sess")] = o.sess.value_or("0");
  } else {
    put_if(p, key("sess"), o.sess);
  }
  p[key("losh")] = wire_value(o.buy_sell);
  p[key("symb")] = o.stock_no;
  p[key("txpt")] = wire_value(o.price_type);
  p[key("txpr")] = or_null(o.price);
  p[key("txsh")] = o.quantity;
  p[key("txcn")] = wire_value(o.time_in_force);
  p[key("txtr")] = wire_value(o.order_type);
  put_if(p, key("clor"), o.user_def);
}

// The fixed keys of the stock change batches.
template <class P>
void write_change_batch_keys(P& p, const char* oxtp) {
  p["_oxtp"] = oxtp;
  p["domn"] = "1";
  p["sbdm"] = "0";
  p["lino"] = "0";
  p["sess"] = "0";
}

}  // namespace

template <class P>
void write_keys(P& p, const wire::Order& order, const WriteContext&) {
  p["_oxtp"] = wire_value(order.oxtp);
  write_order_keys(p, order, "", false);
}

template <class P>
void write_keys(P& p, const CancelData& c, const WriteContext&) {
  p["_oxtp"] = wire_value(c.oxtp);
  write_change_identity(p, c.txse, c.comm, c.date, c.asty, c.symb);
}

template <class P>
void write_keys(P& p, const ModifyPrice& m, const WriteContext&) {
  write_price_change_keys(p, m, m.stock_no);
}

template <class P>
void write_keys(P& p, const ModifyQuantity& m, const WriteContext&) {
  write_quantity_change_keys(p, m, m.stock_no);
}

template <class P>
void write_keys(P& p, const StockBatchPlace& batch, const WriteContext&) {
  p["_oxtp"] = "10";
  std::size_t n = 0;
  for (const auto& order : batch.orders) {
    write_order_keys(p, order, std::to_string(++n), true);
  }
}

template <class P>
void write_keys(P& p, const StockBatchCancel& batch, const WriteContext&) {
  write_change_batch_keys(p, "30");
  std::size_t n = 0;
  for (const auto& seq_no : batch.seq_nos) p[numbered("txse", ++n)] = seq_no;
}

template <class P>
void write_keys(P& p, const StockBatchModifyQuantity& batch, const WriteContext&) {
  write_change_batch_keys(p, "20");
  std::size_t n = 0;
  for (const auto& m : batch.items) {
    ++n;
    p[numbered("txse", n)] = m.txse;
    p[numbered("ttva", n)] = m.new_quantity;
  }
}

template <class P>
base::Result<void> write_keys(P& p, const StockBatchModifyPrice& batch,
                                   const WriteContext&) {
  write_change_batch_keys(p, "15");
  std::size_t n = 0;
  for (const auto& m : batch.items) {
    ++n;
    auto written = write_numbered_price_change(p, n, m);
    if (!written) return written;
  }
  return {};
}

#define ZELTO_STOCK_WRITERS(P)                                                              \
  template void write_keys(P&, const wire::Order&, const WriteContext&);                    \
  template void write_keys(P&, const CancelData&, const WriteContext&);                     \
  template void write_keys(P&, const ModifyPrice&, const WriteContext&);                    \
  template void write_keys(P&, const ModifyQuantity&, const WriteContext&);                 \
  template void write_keys(P&, const StockBatchPlace&, const WriteContext&);                \
  template void write_keys(P&, const StockBatchCancel&, const WriteContext&);               \
  template void write_keys(P&, const StockBatchModifyQuantity&, const WriteContext&);       \
  template base::Result<void> write_keys(P&, const StockBatchModifyPrice&, const WriteContext&);
ZELTO_STOCK_WRITERS(Payload)
ZELTO_STOCK_WRITERS(FlatPayload)
#undef ZELTO_STOCK_WRITERS

}  // namespace zelto::wire
