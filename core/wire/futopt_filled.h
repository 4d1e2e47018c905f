#pragma once
// Futures/options fills: the 22-key record FutOptFilledData (also the Python
// result record), from the fill-history reply and from pushed fill reports.
//
// filled_lot (agsh) is read as a 64-bit integer so no lot is refused for its
// size.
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

struct FutOptFilledData {
  std::string date;
  std::string branch_no;  // comp, the number's decimal text
  std::string account;
  std::string order_no;
  std::string symbol;
  BSAction buy_sell = BSAction::UnDefined;
  FutOptOrderType order_type = FutOptOrderType::UnDefined;
  std::optional<std::string> seq_no;
  std::optional<std::string> user_def;
  std::string filled_no;
  double filled_avg_price = 0;
  std::int64_t filled_lot = 0;
  double filled_price = 0;
  std::string filled_time;
  std::optional<std::string> expiry_date;
  std::optional<double> strike_price;
  std::optional<CallPut> call_put;
  std::optional<std::string> symbol_leg2;
  std::optional<std::string> expiry_date_leg2;
  std::optional<double> strike_price_leg2;
  std::optional<CallPut> call_put_leg2;
  std::optional<BSAction> buy_sell_leg2;

  static const json::RecordReader<FutOptFilledData>& reader();
  // One fill from a value in array or object form; the read error unchanged.
  static json::ReadResult<FutOptFilledData> deserialize(json::Value&& v);
  static json::ReadResult<FutOptFilledData> deserialize(const json::Value& v);
  // On the fast value backend (core/json/fast.h).
  static json::ReadResult<FutOptFilledData> deserialize(const json::FastValue& v);

  bool operator==(const FutOptFilledData&) const = default;

  static constexpr auto fields =
      base::field_list(
          "FutOptFilledData", base::ro("date", &FutOptFilledData::date, ""),
          base::ro("branch_no", &FutOptFilledData::branch_no, ""),
          base::ro("account", &FutOptFilledData::account, ""),
          base::ro("order_no", &FutOptFilledData::order_no, ""),
          base::ro("symbol", &FutOptFilledData::symbol, ""),
          base::ro("buy_sell", &FutOptFilledData::buy_sell, ""),
          base::ro("order_type", &FutOptFilledData::order_type, ""),
          base::ro("seq_no", &FutOptFilledData::seq_no, ""),
          base::ro("user_def", &FutOptFilledData::user_def, ""),
          base::ro("filled_no", &FutOptFilledData::filled_no, ""),
          base::ro("filled_avg_price", &FutOptFilledData::filled_avg_price, ""),
          base::ro("filled_lot", &FutOptFilledData::filled_lot, ""),
          base::ro("filled_price", &FutOptFilledData::filled_price, ""),
          base::ro("filled_time", &FutOptFilledData::filled_time, ""),
          base::ro("expiry_date", &FutOptFilledData::expiry_date, "到期日"),
          base::ro("strike_price", &FutOptFilledData::strike_price, "履約價"),
          base::ro("call_put", &FutOptFilledData::call_put, ""),
          base::ro("symbol_leg2", &FutOptFilledData::symbol_leg2, "商品代碼2"),
          base::ro("expiry_date_leg2", &FutOptFilledData::expiry_date_leg2, "到期月份2"),
          base::ro("strike_price_leg2", &FutOptFilledData::strike_price_leg2, "履約價2"),
          base::ro("call_put_leg2", &FutOptFilledData::call_put_leg2, "買賣權2"),
          base::ro("buy_sell_leg2", &FutOptFilledData::buy_sell_leg2, "買賣別2"))
          .bare_optionals();
};

// The futures/options fill-history reply's envelope: the value under
// XBFTXFILS kept whole.
struct FilledDataResponse {
  std::optional<json::Value> XBFTXFILS;

  static const json::RecordReader<FilledDataResponse>& reader();
};

// The futures/options fill-history reply ({"XBFTXFILS": {"XBFTXFILS": [...]}}):
// - not readable as the envelope (neither object nor array, or a bad array
//   form): ResponseParseError with the read error's text;
// - no XBFTXFILS, or null, or no "/XBFTXFILS" inside it: EmptyTargetResponseError;
// - "/XBFTXFILS" not an array, or a fill that does not read: ResponseParseError
//   (no partial list).
ReplyResult<std::vector<FutOptFilledData>> read_futopt_filled_history(const json::Value& reply);

}  // namespace zelto::wire
