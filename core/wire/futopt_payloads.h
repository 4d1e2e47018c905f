#pragma once
// The records of the futures/options order requests and their payload keys:
// place, cancel, price and lot changes, and the four batch forms.
//
// Single requests travel as "SetXBFTXOrd" and batches as "BatXBFTXOrd", both on
// "ICPXBF", with the caller's account and the futures/options common part.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/fields.h"
#include "core/wire/futopt_order.h"
#include "core/wire/trading_enums.h"
#include "core/wire/payload.h"

namespace zelto::wire {

// The cancel of one futures/options order (no "asty", unlike the stock cancel).
struct FutOptCancelData {
  wire::Oxtp oxtp = wire::Oxtp::CancelOrder;
  std::string txse;
  std::string comm;  // order number, empty when the order has none
  std::string date;
  std::string symb;

  static FutOptCancelData make(std::string seq_no, std::string order_no, std::string date,
                               std::string symbol);
  bool operator==(const FutOptCancelData&) const = default;
};

struct FutOptModifyPrice {
  std::string txse;
  std::string order_no;
  std::string date;
  std::string asty = "1";
  wire::FutOptMarketType market_type = wire::FutOptMarketType::Future;
  wire::FutOptPriceType price_type = wire::FutOptPriceType::Limit;  // current one, not sent
  std::string symbol;
  std::optional<std::string> new_price;
  std::optional<wire::FutOptPriceType> new_price_type;

  // The new price type is the given one, else Limit when a new price is
  // given, else absent.
  static FutOptModifyPrice make(std::string seq_no, std::string order_no, std::string date,
                                std::string symbol, wire::FutOptMarketType market_type,
                                wire::FutOptPriceType price_type,
                                std::optional<std::string> new_price,
                                std::optional<wire::FutOptPriceType> new_price_type);
  bool operator==(const FutOptModifyPrice&) const = default;

  // Every attribute writable; the symbol is the attribute `stock_no`.
  static constexpr auto fields = base::field_list(
      "FutOptModifyPrice", base::rw("txse", &FutOptModifyPrice::txse, "委託單號"),
      base::rw("order_no", &FutOptModifyPrice::order_no, "委託書號"),
      base::rw("date", &FutOptModifyPrice::date, "日期"),
      base::rw("asty", &FutOptModifyPrice::asty, "資產類別"),
      base::rw("market_type", &FutOptModifyPrice::market_type, ""),
      base::rw("price_type", &FutOptModifyPrice::price_type, ""),
      base::rw("stock_no", &FutOptModifyPrice::symbol, "商品代碼"),
      base::rw("new_price", &FutOptModifyPrice::new_price, "異動後有效價格"),
      base::rw("new_price_type", &FutOptModifyPrice::new_price_type, "價格別異動"));
};

struct FutOptModifyLot {
  std::string txse;
  std::string order_no;
  std::string date;
  std::string asty = "1";
  wire::FutOptMarketType market_type = wire::FutOptMarketType::Future;
  std::string symbol;
  std::int64_t new_quantity = 0;

  static FutOptModifyLot make(std::string seq_no, std::string order_no, std::string date,
                              wire::FutOptMarketType market_type, std::string symbol,
                              std::int64_t new_quantity);
  bool operator==(const FutOptModifyLot&) const = default;

  // Every attribute writable.
  static constexpr auto fields = base::field_list(
      "FutOptModifyLot", base::rw("txse", &FutOptModifyLot::txse, "委託單號"),
      base::rw("order_no", &FutOptModifyLot::order_no, "委託書號"),
      base::rw("date", &FutOptModifyLot::date, "日期"),
      base::rw("asty", &FutOptModifyLot::asty, "資產類別"),
      base::rw("market_type", &FutOptModifyLot::market_type, ""),
      base::rw("symbol", &FutOptModifyLot::symbol, "商品代碼"),
      base::rw("new_quantity", &FutOptModifyLot::new_quantity, "異動後有效總量"));
};

// What a batch cancel takes of each order result.
struct FutOptCancelItem {
  wire::FutOptMarketType market_type = wire::FutOptMarketType::Future;
  std::optional<std::string> order_no;
  bool operator==(const FutOptCancelItem&) const = default;
};

struct FutOptBatchPlace {
  std::vector<wire::FutOptOrderRequest> orders;
};
struct FutOptBatchCancel {
  std::vector<FutOptCancelItem> items;
};
struct FutOptBatchModifyPrice {
  std::vector<FutOptModifyPrice> items;
};
struct FutOptBatchModifyLot {
  std::vector<FutOptModifyLot> items;
};

// The market-type text of the numbered "lino" of the change batches: "1", "2",
// "31", "32", and the empty text for UnSupported and UnDefined.
std::string_view change_batch_market_text(wire::FutOptMarketType market_type);

// Place: "_oxtp", "lino", "losh", "symb", "mark", "exdt", "txpt", "txpr" and
// "txsh" (null when absent), "txcn", "txtr", then only when set "capu",
// "stpr", "sesy", "secp", "sesp", "seed", "sels", "clor".
// Each writer below writes into a Payload object or a FlatPayload (both
// instantiated in futopt_payloads.cpp).
template <class P>
void write_keys(P& p, const wire::FutOptOrderRequest& order, const WriteContext& ctx);
// "_oxtp" "30", "txse", "comm", "date", "symb".
template <class P>
void write_keys(P& p, const FutOptCancelData& cancel, const WriteContext& ctx);
// "txse", "comm", "date", "asty", "symb", "ttra" and "ttpt" when set; no "_oxtp".
template <class P>
void write_keys(P& p, const FutOptModifyPrice& change, const WriteContext& ctx);
// "txse", "comm", "date", "asty", "symb", "ttva" (integer); no "_oxtp".
template <class P>
void write_keys(P& p, const FutOptModifyLot& change, const WriteContext& ctx);

// "_oxtp" "10", then per order the place keys without "_oxtp".
template <class P>
void write_keys(P& p, const FutOptBatchPlace& batch, const WriteContext& ctx);
// The change batches: "_oxtp" ("30", "15", "20"), "date" (the local date at
// ctx.now), then per item "linoN" (change_batch_market_text) and the item's
// keys: cancel "commN" (null without order number); price "txseN", "ttraN" and
// "ttptN" when set (fails on an item with neither); lot "txseN", "ttvaN".
template <class P>
void write_keys(P& p, const FutOptBatchCancel& batch, const WriteContext& ctx);
template <class P>
base::Result<void> write_keys(P& p, const FutOptBatchModifyPrice& batch, const WriteContext& ctx);
template <class P>
void write_keys(P& p, const FutOptBatchModifyLot& batch, const WriteContext& ctx);

}  // namespace zelto::wire
