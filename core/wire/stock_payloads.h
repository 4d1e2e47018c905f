#pragma once
// The records of the stock order requests and their payload keys: place,
// cancel, price and quantity changes, and the four batch forms.
//
// Single requests travel as "SetXBFTXOrd" and batches as "BatXBFTXOrd", both on
// "ICPXBF", with the caller's account and the stock common part.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/fields.h"
#include "core/wire/order.h"
#include "core/wire/trading_enums.h"
#include "core/wire/payload.h"

namespace zelto::wire {

// The cancel of one order.
struct CancelData {
  std::string txse;  // sequence number
  std::string comm;  // order number, empty when the order has none
  std::string date;
  std::string asty = "1";
  std::string symb;
  wire::Oxtp oxtp = wire::Oxtp::CancelOrder;

  static CancelData make(std::string seq_no, std::string order_no, std::string date,
                         std::string symbol);
  bool operator==(const CancelData&) const = default;
};

// A price change of one stock order.
struct ModifyPrice {
  std::string txse;
  std::string order_no;
  std::string date;
  std::string asty = "1";
  wire::PriceType price_type = wire::PriceType::Limit;  // the order's current one, not sent
  std::string stock_no;
  std::optional<std::string> new_price;
  std::optional<wire::PriceType> new_price_type;
  bool operator==(const ModifyPrice&) const = default;

  // Every attribute writable; printed (log lines) with present optional
  // values as Some(...).
  static constexpr auto fields =
      base::field_list("ModifyPrice", base::rw("txse", &ModifyPrice::txse, "委託單號"),
                       base::rw("order_no", &ModifyPrice::order_no, "委託書號"),
                       base::rw("date", &ModifyPrice::date, "日期"),
                       base::rw("asty", &ModifyPrice::asty, "資產類別"),
                       base::rw("price_type", &ModifyPrice::price_type, ""),
                       base::rw("stock_no", &ModifyPrice::stock_no, "商品代碼"),
                       base::rw("new_price", &ModifyPrice::new_price, "異動後有效價格"),
                       base::rw("new_price_type", &ModifyPrice::new_price_type, "價格別異動"));
};

// A quantity change of one stock order.
struct ModifyQuantity {
  std::string txse;
  std::string order_no;
  std::string date;
  std::string asty = "1";
  wire::MarketType market_type = wire::MarketType::Common;  // not sent
  std::string stock_no;
  std::int64_t new_quantity = 0;

  static ModifyQuantity make(std::string seq_no, std::string order_no, std::string date,
                             wire::MarketType market_type, std::string symbol,
                             std::int64_t new_quantity);
  bool operator==(const ModifyQuantity&) const = default;

  // Every attribute writable; printed in log lines.
  static constexpr auto fields =
      base::field_list("ModifyQuantity", base::rw("txse", &ModifyQuantity::txse, "委託單號"),
                       base::rw("order_no", &ModifyQuantity::order_no, "委託書號"),
                       base::rw("date", &ModifyQuantity::date, "日期"),
                       base::rw("asty", &ModifyQuantity::asty, "資產類別"),
                       base::rw("market_type", &ModifyQuantity::market_type, ""),
                       base::rw("stock_no", &ModifyQuantity::stock_no, "商品代碼"),
                       base::rw("new_quantity", &ModifyQuantity::new_quantity, "異動後有效總量"));
};

// The batch requests. Each item's keys carry its position from 1 (lino1,
// txse2 ...); no list is written and no count.
struct StockBatchPlace {
  std::vector<wire::Order> orders;
};
struct StockBatchCancel {
  std::vector<std::string> seq_nos;  // the seq_no of each order result, in list order
};
struct StockBatchModifyQuantity {
  std::vector<ModifyQuantity> items;
};
struct StockBatchModifyPrice {
  std::vector<ModifyPrice> items;
};

// The message of a price change that has neither a new price nor a new price type.
inline constexpr const char* kModifyPriceNeedsPrice = "modify price must use new_price";

// Helpers the stock and the futures/options change writers share.
// The keys that name the order of a single cancel or change: "txse", "comm",
// "date", "asty", "symb".
template <class P>
void write_change_identity(P& p, const std::string& txse, const std::string& order_no,
                           const std::string& date, const std::string& asty,
                           const std::string& symbol) {
  p["txse"] = txse;
  p["comm"] = order_no;
  p["date"] = date;
  p["asty"] = asty;
  p["symb"] = symbol;
}

// The keys of a single price or quantity change, stock or futures/options:
// the order's identity under its symbol, then the new price ("ttra", "ttpt",
// each when set) or the new quantity ("ttva").
template <class P, class Change>
void write_price_change_keys(P& p, const Change& m, const std::string& symbol) {
  write_change_identity(p, m.txse, m.order_no, m.date, m.asty, symbol);
  put_if(p, "ttra", m.new_price);
  put_if(p, "ttpt", m.new_price_type);
}
template <class P, class Change>
void write_quantity_change_keys(P& p, const Change& m, const std::string& symbol) {
  write_change_identity(p, m.txse, m.order_no, m.date, m.asty, symbol);
  p["ttva"] = m.new_quantity;
}
// The keys of the price change at `position` in a change batch: "txseN", then
// "ttraN" and "ttptN" when set. Fails on a change with neither, with
// kModifyPriceNeedsPrice, and writes nothing then.
template <class P, class Change>
base::Result<void> write_numbered_price_change(P& p, std::size_t position,
                                                    const Change& m) {
  if (!m.new_price && !m.new_price_type) {
    return base::unexpected(base::Error(
        base::SdkError(base::SdkError::Kind::OtherError, kModifyPriceNeedsPrice)));
  }
  p[numbered("txse", position)] = m.txse;
  put_if(p, numbered("ttra", position), m.new_price);
  put_if(p, numbered("ttpt", position), m.new_price_type);
  return {};
}

// Each writer below writes into a Payload object or a FlatPayload (both
// instantiated in stock_payloads.cpp).
// Place: "_oxtp", "lino", "sess" (when set), "losh", "symb", "txpt", "txpr"
// (null without price), "txsh" (integer), "txcn", "txtr", "clor" (when set).
template <class P>
void write_keys(P& p, const wire::Order& order, const WriteContext& ctx);
// "_oxtp" "30", "txse", "comm", "date", "asty", "symb".
template <class P>
void write_keys(P& p, const CancelData& cancel, const WriteContext& ctx);
// "txse", "comm", "date", "asty", "symb", "ttra" and "ttpt" when set; no "_oxtp".
template <class P>
void write_keys(P& p, const ModifyPrice& change, const WriteContext& ctx);
// "txse", "comm", "date", "asty", "symb", "ttva" (integer); no "_oxtp".
template <class P>
void write_keys(P& p, const ModifyQuantity& change, const WriteContext& ctx);

// "_oxtp" "10", then per order the place keys without "_oxtp", "sess" always
// ("0" when the order has none).
template <class P>
void write_keys(P& p, const StockBatchPlace& batch, const WriteContext& ctx);
// "_oxtp" "30", "domn" "1", "sbdm" "0", "lino" "0", "sess" "0", then "txseN".
template <class P>
void write_keys(P& p, const StockBatchCancel& batch, const WriteContext& ctx);
// "_oxtp" "20" and the same fixed keys, then "txseN", "ttvaN".
template <class P>
void write_keys(P& p, const StockBatchModifyQuantity& batch, const WriteContext& ctx);
// "_oxtp" "15" and the same fixed keys, then "txseN", "ttraN" and "ttptN" when
// set. Fails on an item with neither, with kModifyPriceNeedsPrice.
template <class P>
base::Result<void> write_keys(P& p, const StockBatchModifyPrice& batch, const WriteContext& ctx);

}  // namespace zelto::wire
