/*
 * Reads an inventory reply into Inventory records in two stages. Each line is first read as
 * StockInventoryInner, which mirrors the flat object the server sends, and from_inner then
 * reshapes it into the record handed out. The regular-lot and odd-lot tables fill fields of the
 * same names from different keys, which is how both groups can sit side by side in one line.
 */
#include "core/wire/stock_inventory.h"

#include <utility>

#include "core/wire/field_readers.h"

namespace zelto::wire {

using base::SdkError;
using json::field;

const json::RecordReader<InventoryOdd>& InventoryOdd::reader() {
  using F = InventoryOdd;
  static const json::RecordReader<F> r("InventoryOdd", {
      field("fsde", &F::lastday_qty),
      field("fsdb", &F::buy_qty),
      field("fsdv", &F::buy_filled_qty),
      field("fsdn", &F::buy_value),
      field("fsdw", &F::today_qty),
      field("fsce", &F::tradable_qty),
      field("fscb", &F::sell_qty),
      field("fscv", &F::sell_filled_qty),
      field("fscn", &F::sell_value),
  });
  return r;
}

const json::RecordReader<InventoryStock>& InventoryStock::reader() {
  using F = InventoryStock;
  static const json::RecordReader<F> r("InventoryStock", {
      field("fsda", &F::lastday_qty),
      field("fsdo", &F::buy_qty),
      field("fsdr", &F::buy_filled_qty),
      field("fsdm", &F::buy_value),
      field("fsdz", &F::today_qty),
      field("fsca", &F::tradable_qty),
      field("fsco", &F::sell_qty),
      field("fscr", &F::sell_filled_qty),
      field("fscm", &F::sell_value),
  });
  return r;
}

// The flattened groups take their keys from the line itself, not from nested objects, so one line
// holds 5 + 9 + 9 = 23 keys. The regular-lot group is listed first, and that order decides which
// group's error is reported.
const json::RecordReader<StockInventoryInner>& StockInventoryInner::reader() {
  using F = StockInventoryInner;
  static const json::RecordReader<F> r("InventoryInner",
                                       {
                                           field("date", &F::date),
                                           field("ptid", &F::ptid),
                                           field("comp", &F::comp, read_number_text),
                                           field("symb", &F::symb),
                                           field("fsno", &F::fsno, read_order_type),
                                       },
                                       {json::flatten(&F::stock), json::flatten(&F::odd)});
  return r;
}

// Regular-lot counts land directly on the record, while the odd-lot ones stay grouped under odd. A
// count added to InventoryStock must also be copied here, or it stays 0 in the result.
Inventory Inventory::from_inner(StockInventoryInner&& inner) {
  Inventory out;
  out.date = std::move(inner.date);
  out.account = std::move(inner.ptid);
  out.branch_no = std::move(inner.comp);
  out.stock_no = std::move(inner.symb);
  out.order_type = inner.fsno;
  const InventoryStock& s = inner.stock;
  out.lastday_qty = s.lastday_qty;
  out.buy_qty = s.buy_qty;
  out.buy_filled_qty = s.buy_filled_qty;
  out.buy_value = s.buy_value;
  out.today_qty = s.today_qty;
  out.tradable_qty = s.tradable_qty;
  out.sell_qty = s.sell_qty;
  out.sell_filled_qty = s.sell_filled_qty;
  out.sell_value = s.sell_value;
  // For any other order type the odd-lot counts are dropped even if the line carried some, and
  // out.odd keeps its zero defaults.
  if (inner.fsno == OrderType::Stock) out.odd = inner.odd;
  return out;
}

const json::RecordReader<InventoryResponse>& InventoryResponse::reader() {
  static const json::RecordReader<InventoryResponse> r(
      "InventoryResponse", {field("XBFTXACC", &InventoryResponse::XBFTXACC)});
  return r;
}

ReplyResult<std::vector<Inventory>> read_inventories(const json::Value& reply) {
  auto envelope = InventoryResponse::reader().read(reply);
  if (!envelope) {
    return base::unexpected(read_failure(SdkError::Kind::ResponseParseError, envelope.error()));
  }
  // A missing list means no holdings to report and is a success here, unlike in
  // read_filled_history, where it is an EmptyTargetResponseError.
  if (!envelope->XBFTXACC) return std::vector<Inventory>{};
  const json::Value* lines = find_pointer(*envelope->XBFTXACC, "/XBBACCFSS/XBBACCFSS");
  if (!lines) return std::vector<Inventory>{};
  // The converter is mandatory because the two record types differ: collect_reply_records then
  // calls it without testing it, and an empty std::function would throw. The empty filter lets
  // every line through.
  return collect_reply_records<StockInventoryInner, Inventory>(
      *lines, SdkError::Kind::ResponseParseError, {}, &Inventory::from_inner);
}

}  // namespace zelto::wire
