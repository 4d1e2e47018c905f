#pragma once
// Unrealized gains and losses: the reply envelope UnrealizedResponse
// {XBBASLDRS} and the position line UnrealizedData (named "Unrealized" in
// read errors), also the Python result record.
//
// Array form, in wire order: date, sett, comp, symb, losh, astr, aspr, asvs,
// assh, jodo30060, joco30060. The profit and the loss are read as 64-bit
// integers, so no amount is refused for its size.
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

struct UnrealizedData {
  std::string date;
  std::string branch_no;  // comp, the number's decimal text
  std::string account;    // sett
  std::string stock_no;
  wire::BSAction buy_sell = wire::BSAction::UnDefined;
  wire::OrderType order_type = wire::OrderType::UnDefined;
  double cost_price = 0;
  std::int64_t tradable_qty = 0;
  std::int64_t today_qty = 0;
  std::int64_t unrealized_profit = 0;
  std::int64_t unrealized_loss = 0;

  static const json::RecordReader<UnrealizedData>& reader();
  bool operator==(const UnrealizedData&) const = default;

  // The attributes have the account before the branch; the printed form has
  // the branch first.
  static constexpr auto fields = base::field_list(
      "UnrealizedData", base::ro("date", &UnrealizedData::date, ""),
      base::ro("account", &UnrealizedData::account, ""),
      base::ro("branch_no", &UnrealizedData::branch_no, ""),
      base::ro("stock_no", &UnrealizedData::stock_no, ""),
      base::ro("buy_sell", &UnrealizedData::buy_sell, ""),
      base::ro("order_type", &UnrealizedData::order_type, ""),
      base::ro("cost_price", &UnrealizedData::cost_price, ""),
      base::ro("tradable_qty", &UnrealizedData::tradable_qty, ""),
      base::ro("today_qty", &UnrealizedData::today_qty, ""),
      base::ro("unrealized_profit", &UnrealizedData::unrealized_profit, ""),
      base::ro("unrealized_loss", &UnrealizedData::unrealized_loss, ""));
  static constexpr auto printed_fields =
      fields.pick("date", "branch_no", "account", "stock_no", "buy_sell", "order_type",
                  "cost_price", "tradable_qty", "today_qty", "unrealized_profit",
                  "unrealized_loss");
};

// The unrealized reply's envelope: the value under XBBASLDRS kept whole.
struct UnrealizedResponse {
  std::optional<json::Value> XBBASLDRS;

  static const json::RecordReader<UnrealizedResponse>& reader();
};

// The unrealized reply:
// - not readable as UnrealizedResponse: ResponseParseError with the read text;
// - no XBBASLDRS (or null), or nothing at "/XBBASLDRS/0/XBBASSETS/XBBASSETS"
//   in it: an empty list;
// - otherwise every line in reply order; a value there that is not an array,
//   or a line that does not read, fails with ResponseParseError.
ReplyResult<std::vector<UnrealizedData>> read_unrealized(const json::Value& reply);

}  // namespace zelto::wire
