#pragma once
// Closed futures/options positions: the wire record of one close-position
// line (15 keys; its errors name it "InventoryInner", like the stock
// inventory line, which is a different record), the journal cells under its
// "CAFJOURNS" value (InventoryCell, 11 keys), and the result record
// CloseRecord, whose fee and tax come from the cells coded 10 and 20.
//
// Lots are read as 64-bit, so no lot count the server sends is refused for its
// size.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/fields.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/reply.h"
#include "core/wire/trading_enums.h"

namespace zelto::wire {

struct FutOptInventoryInner {
  std::string date;
  std::string comp;  // the number's decimal text
  std::string sett;  // the number's decimal text
  std::int32_t coli = 0;
  std::string comm;
  FutOptOrderType ortr = FutOptOrderType::UnDefined;
  std::string mark;
  std::string symb;
  std::string exdt;  // the number's decimal text
  std::optional<double> stpr;  // tenths of the wire number
  std::optional<CallPut> capu;  // UnDefined for a code other than 1 and 2
  BSAction losh = BSAction::UnDefined;
  double pric = 0;
  std::int64_t lots = 0;
  std::optional<json::Value> CAFJOURNS;

  static const json::RecordReader<FutOptInventoryInner>& reader();
  bool operator==(const FutOptInventoryInner&) const = default;
};

struct InventoryCell {
  std::int64_t jono = 0;  // 10: transaction fee, 20: tax
  std::string curr;
  std::string acco;
  double joco = 0, jocr = 0, jocv = 0, joci = 0, jodo = 0, jodr = 0, jodv = 0, jodi = 0;

  static const json::RecordReader<InventoryCell>& reader();
  bool operator==(const InventoryCell&) const = default;
};

struct CloseRecord {
  std::string date;
  std::string branch_no;
  std::string account;
  std::int32_t position_kind = 0;
  std::string order_no;
  FutOptOrderType order_type = FutOptOrderType::UnDefined;
  std::string market;
  std::string symbol;
  std::string expiry_date;
  std::optional<double> strike_price;
  std::optional<CallPut> call_put;
  BSAction buy_sell = BSAction::UnDefined;
  double price = 0;
  std::int64_t orig_lots = 0;
  std::optional<double> transaction_fee;
  std::optional<double> tax;

  bool operator==(const CloseRecord&) const = default;

  static constexpr auto fields =
      base::field_list("CloseRecord", base::ro("date", &CloseRecord::date, ""),
                       base::ro("branch_no", &CloseRecord::branch_no, ""),
                       base::ro("account", &CloseRecord::account, ""),
                       base::ro("position_kind", &CloseRecord::position_kind, ""),
                       base::ro("order_no", &CloseRecord::order_no, ""),
                       base::ro("order_type", &CloseRecord::order_type, ""),
                       base::ro("market", &CloseRecord::market, ""),
                       base::ro("symbol", &CloseRecord::symbol, ""),
                       base::ro("expiry_date", &CloseRecord::expiry_date, ""),
                       base::ro("strike_price", &CloseRecord::strike_price, ""),
                       base::ro("call_put", &CloseRecord::call_put, ""),
                       base::ro("buy_sell", &CloseRecord::buy_sell, ""),
                       base::ro("price", &CloseRecord::price, ""),
                       base::ro("orig_lots", &CloseRecord::orig_lots, ""),
                       base::ro("transaction_fee", &CloseRecord::transaction_fee, ""),
                       base::ro("tax", &CloseRecord::tax, ""))
          .bare_optionals();
};

// One close-position line with its cells: the fee and the tax are joco - jodo
// of the last cell coded 10 and 20 (none without one). The cells stand at
// "/CAFJOURNS" inside the line's CAFJOURNS value and must be an array; a cell
// that does not read fails with the reader's text.
json::ReadResult<CloseRecord> close_record_from_inventory(FutOptInventoryInner&& inner);

// The close-position reply: the list at "/OBBINVOIS/OBBINVOIS" in reply
// order; lines without CAFJOURNS (absent or null) are left out. Nothing
// there: EmptyTargetResponseError; a value there that is not an array, a line
// or a cell that does not read: OtherError with the reader's text (the query
// fails; nothing is passed over).
ReplyResult<std::vector<CloseRecord>> read_close_records(const json::Value& reply);

}  // namespace zelto::wire
