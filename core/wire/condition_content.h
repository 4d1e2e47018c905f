#pragma once
// What a condition order sends: the trigger texts of its conditions, the
// order contents of the orders it places (the user's order, a day-trade
// close-out, a take-profit or stop-loss leg), the JSON objects of contents
// and subscriptions, and the ConditionSet payload that carries them.
//
// Prices travel in hundredths, scaled exactly from their decimal text
// ("19.99" gives 1999, "580.5" gives 58050): a price that is not a finite
// number, or whose hundredths do not fit 32 bits, is refused with
// ContractError PriceFormatError carrying the text; nothing is clamped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/json/json.h"
#include "core/wire/child_order.h"
#include "core/wire/condition.h"
#include "core/wire/key_table.h"
#include "core/wire/order_content.h"
#include "core/wire/trading_enums.h"

namespace zelto::wire {

// ---- hundredths ----------------------------------------------------------------

// The price of an order content: the text times 100 rounded to nearest
// (halves away from zero).
base::Result<std::int32_t> price_hundredths(std::string_view text);
// The value of a price trigger: the text times 100 rounded to nearest (halves
// to even), as a decimal integer text.
base::Result<std::string> trigger_hundredths(std::string_view text);

// ---- futures/options symbols of the condition-order interface ---------------------

// Shorter than 8 characters: the futures symbol split into product and
// "YYYYMM" (the product replaced by its product id when it has one), or, when
// it does not parse, the product id of all but the last two characters
// followed by those two. 8 characters or more: the product id of all but the
// last seven followed by those seven. Never fails. `current_year` decides the
// expiry year.
std::string convert_futopt_symbol(std::string_view symbol, int current_year);

// The ticketID of a futures/options condition order: options (day or night)
// as the 8-or-more rule above whatever the length (a symbol of seven
// characters or fewer stays as it is); futures by the short-symbol rule.
std::string futopt_content_symbol(const FutOptConditionOrder& order, int current_year);

// ---- trigger texts --------------------------------------------------------------------

// "letter,symbol,trigger,value,comparison". Scheduled: "N,TIME,<code>,<value
// unchanged>,<op>". Otherwise a price trigger (BidPrice, AskPrice,
// MatchedPrice) carries its value in hundredths, other triggers unchanged;
// Index conditions have the letter "I", Reference conditions "T" for a
// Common / Fixing order and "S" for an odd-lot one (stock), and "F"/"G" (symbol
// shorter than 8 characters) or "O"/"P" (longer), day / night market, for
// futures/options, whose symbols are converted as above.
base::Result<std::string> trigger_text(const Condition& condition, const ConditionOrder& order);
base::Result<std::string> trigger_text(const Condition& condition,
                                       const FutOptConditionOrder& order, int current_year);

// ---- order contents (identity fields empty) ------------------------------------------

// Fails with ContractError UnsupportedUndefinedError for a side or time in
// force that is UnSupported / UnDefined; the price of a Limit order in
// hundredths (its refusal), else 0.
base::Result<OrderContent> to_order_content(const ConditionOrder& order);
// As above, and OtherError "need lot value" without a lot.
base::Result<OrderContent> to_order_content(const FutOptConditionOrder& order, int current_year);

// The order that closes a day trade: the opposite side, offsetType "0",
// priceMark the close-out's price type, price its hundredths for Limit ("0"
// when it has none) else 0, orderKind by the opened order's type (Stock "0",
// Margin "2", Short "1", DayTrade "0").
base::Result<OrderContent> day_trade_close_content(OrderContent content,
                                                   const ConditionDayTrade& day_trade,
                                                   const ConditionOrder& order);

// A take-profit or stop-loss leg's content, from the parent's content: the
// leg's price (hundredths for Limit, "0" when it has none; else 0), its time
// in force, price type and (stock) order type, the opposite side, and the
// settlement flags of the account type ("stock": offsetType "0" without an
// end date, else "2" intraday and "1" otherwise; "futopt": openOffsetKind "1",
// offsetType "2"). The futures/options leg has no orderKind.
base::Result<OrderContent> tpsl_leg_content(OrderContent content, const TPSLOrder& leg,
                                            const std::optional<std::string>& end_date,
                                            std::optional<bool> intraday,
                                            std::string_view account_type, BSAction side);
base::Result<OrderContent> tpsl_leg_content(OrderContent content, const FutOptTPSLOrder& leg,
                                            const std::optional<std::string>& end_date,
                                            std::optional<bool> intraday,
                                            std::string_view account_type, BSAction side);

// ---- JSON ------------------------------------------------------------------------------

// The objects of the request text (keys in byte order; optional keys left out
// or null as the wire wants).
json::Value order_content_json(const OrderContent& content);
json::Value subscription_json(const ConditionSubscription& subscription);

// The payload record of every condition-order placement: the web method, the
// request as JSON text, and "31" / "32" for the night futures / options market.
struct ConditionSet {
  std::string webapi;
  std::string request;
  std::optional<std::string> lino;
  bool operator==(const ConditionSet&) const = default;

  static constexpr auto keys =
      key_table(key("webapi", &ConditionSet::webapi), key("request", &ConditionSet::request),
                key("lino", &ConditionSet::lino));
};

// The line of a futures/options condition order's market: "31" FutureNight,
// "32" OptionNight, none for the day markets.
std::optional<std::string> condition_line(FutOptConditionMarketType market_type);

}  // namespace zelto::wire
