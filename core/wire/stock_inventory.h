#pragma once
// Stock inventories: the reply envelope InventoryResponse {XBFTXACC}, the
// inventory line as the server sends it (an object only: five keys of its
// own and the nine keys of each of its flattened regular-lot and odd-lot
// groups; it names itself "InventoryInner" in read errors) and the Inventory
// record handed to Python, with its odd-lot part InventoryOdd.
//
// The eighteen counts are read as 64-bit integers, so no count or value is
// refused for its size.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/fields.h"
#include "core/base/printed.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/reply.h"
#include "core/wire/trading_enums.h"

namespace zelto::wire {

// The odd-lot counts of an inventory line (keys fsde, fsdb, fsdv, fsdn, fsdw,
// fsce, fscb, fscv, fscn), also the Python class of Inventory.odd.
struct InventoryOdd {
  std::int64_t lastday_qty = 0;
  std::int64_t buy_qty = 0;
  std::int64_t buy_filled_qty = 0;
  std::int64_t buy_value = 0;
  std::int64_t today_qty = 0;
  std::int64_t tradable_qty = 0;
  std::int64_t sell_qty = 0;
  std::int64_t sell_filled_qty = 0;
  std::int64_t sell_value = 0;

  static const json::RecordReader<InventoryOdd>& reader();
  bool operator==(const InventoryOdd&) const = default;

  static constexpr auto fields = base::field_list(
      "InventoryOdd", base::ro("lastday_qty", &InventoryOdd::lastday_qty, ""),
      base::ro("buy_qty", &InventoryOdd::buy_qty, ""),
      base::ro("buy_filled_qty", &InventoryOdd::buy_filled_qty, ""),
      base::ro("buy_value", &InventoryOdd::buy_value, ""),
      base::ro("today_qty", &InventoryOdd::today_qty, ""),
      base::ro("tradable_qty", &InventoryOdd::tradable_qty, ""),
      base::ro("sell_qty", &InventoryOdd::sell_qty, ""),
      base::ro("sell_filled_qty", &InventoryOdd::sell_filled_qty, ""),
      base::ro("sell_value", &InventoryOdd::sell_value, ""));
};

// The regular-lot counts of an inventory line (keys fsda, fsdo, fsdr, fsdm,
// fsdz, fsca, fsco, fscr, fscm).
struct InventoryStock {
  std::int64_t lastday_qty = 0;
  std::int64_t buy_qty = 0;
  std::int64_t buy_filled_qty = 0;
  std::int64_t buy_value = 0;
  std::int64_t today_qty = 0;
  std::int64_t tradable_qty = 0;
  std::int64_t sell_qty = 0;
  std::int64_t sell_filled_qty = 0;
  std::int64_t sell_value = 0;

  static const json::RecordReader<InventoryStock>& reader();
};

// One inventory line as sent: date, ptid, comp (a number, kept as its text),
// symb, fsno, then the two groups. A wrong own value comes before a missing
// own key, which comes before any error of the regular-lot group, which comes
// before any error of the odd-lot group.
struct StockInventoryInner {
  std::string date;
  std::string ptid;
  std::string comp;
  std::string symb;
  wire::OrderType fsno = wire::OrderType::UnDefined;
  InventoryStock stock;
  InventoryOdd odd;

  static const json::RecordReader<StockInventoryInner>& reader();
};

struct Inventory {
  std::string date;
  std::string account;
  std::string branch_no;
  std::string stock_no;
  wire::OrderType order_type = wire::OrderType::UnDefined;
  std::int64_t lastday_qty = 0;
  std::int64_t buy_qty = 0;
  std::int64_t buy_filled_qty = 0;
  std::int64_t buy_value = 0;
  std::int64_t today_qty = 0;
  std::int64_t tradable_qty = 0;
  std::int64_t sell_qty = 0;
  std::int64_t sell_filled_qty = 0;
  std::int64_t sell_value = 0;
  InventoryOdd odd;

  // The line's fields moved over; the odd-lot counts are kept only for a
  // Stock line (every other order type gets zeros).
  static Inventory from_inner(StockInventoryInner&& inner);
  bool operator==(const Inventory&) const = default;

  static constexpr auto fields = base::field_list(
      "Inventory", base::ro("date", &Inventory::date, ""),
      base::ro("account", &Inventory::account, ""),
      base::ro("branch_no", &Inventory::branch_no, ""),
      base::ro("stock_no", &Inventory::stock_no, ""),
      base::ro("order_type", &Inventory::order_type, ""),
      base::ro("lastday_qty", &Inventory::lastday_qty, ""),
      base::ro("buy_qty", &Inventory::buy_qty, ""),
      base::ro("buy_filled_qty", &Inventory::buy_filled_qty, ""),
      base::ro("buy_value", &Inventory::buy_value, ""),
      base::ro("today_qty", &Inventory::today_qty, ""),
      base::ro("tradable_qty", &Inventory::tradable_qty, ""),
      base::ro("sell_qty", &Inventory::sell_qty, ""),
      base::ro("sell_filled_qty", &Inventory::sell_filled_qty, ""),
      base::ro("sell_value", &Inventory::sell_value, ""), base::ro("odd", &Inventory::odd, ""));
};

// The inventory reply's envelope: the value under XBFTXACC kept whole.
struct InventoryResponse {
  std::optional<json::Value> XBFTXACC;

  static const json::RecordReader<InventoryResponse>& reader();
};

// The inventory reply:
// - not readable as InventoryResponse: ResponseParseError with the read text;
// - no XBFTXACC (or null), or nothing at "/XBBACCFSS/XBBACCFSS" in it: an
//   empty list;
// - otherwise every line in reply order; a value there that is not an array,
//   or a line that does not read, fails with ResponseParseError.
ReplyResult<std::vector<Inventory>> read_inventories(const json::Value& reply);

}  // namespace zelto::wire
