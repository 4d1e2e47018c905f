#pragma once
// Open futures/options positions: the single-position wire record
// PositionInner (29 keys) with its result record Position, and the
// hybrid-position wire record HybridPositionInner (32 keys; its errors name it
// "PositionInner" too) with its result records HybridPosition and
// SpreadPosition (one leg of a spread, read from the element's "OBBPOSIT"
// list).
//
// Lots are 64-bit. Money is the difference of a debit and a credit amount
// under one journal code, an absent amount counting as 0.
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

struct PositionInner {
  std::string date;
  std::string comp;  // the number's decimal text
  std::string sett;  // the number's decimal text
  std::int32_t coli = 0;
  std::string comm;
  std::string symb;
  std::string exdt;  // the number's decimal text
  std::optional<double> stpr;  // tenths of the wire number
  std::optional<CallPut> capu;
  BSAction losh = BSAction::UnDefined;
  std::optional<double> pric;
  std::int64_t lots = 0;
  std::int64_t polt = 0;
  std::optional<FutOptOrderType> ortr;
  std::optional<std::string> curr500;
  std::optional<std::string> jocd360;
  std::optional<double> jodo360, joco360, jodo500, joco500, jocr500, jodr500, jocv500, jodv500,
      jodo1060, joco1060;
  std::optional<std::string> jocd1060;
  std::optional<double> jodo70, joco70;

  static const json::RecordReader<PositionInner>& reader();
  bool operator==(const PositionInner&) const = default;
};

struct HybridPositionInner {
  std::string date;
  std::string comp;
  std::string sett;
  std::int32_t lino = 0;
  std::int32_t coli = 0;
  std::string symb;
  std::string exdt;
  std::optional<double> stpr;
  std::optional<CallPut> capu;
  BSAction losh = BSAction::UnDefined;
  std::optional<double> pric;
  std::int64_t lots = 0;
  std::int64_t polt = 0;
  std::optional<FutOptOrderType> ortr;
  std::optional<std::string> curr;
  std::optional<double> joco;
  std::optional<std::string> jocd360;
  std::optional<double> jocr500, jodr500, jocv500, jodv500, joci500, jodi500, jodo1060, joco1060,
      jodo1070, joco1070;
  std::optional<std::string> jocd1060;
  std::optional<double> jodo1360, joco1360, jodo70, joco70;

  static const json::RecordReader<HybridPositionInner>& reader();
  bool operator==(const HybridPositionInner&) const = default;
};

struct Position {
  std::string date;
  std::string branch_no;
  std::string account;
  std::int32_t position_kind = 0;
  std::string order_no;
  std::string symbol;
  std::string expiry_date;
  std::optional<double> strike_price;
  std::optional<CallPut> call_put;
  BSAction buy_sell = BSAction::UnDefined;
  std::optional<double> price;
  std::int64_t orig_lots = 0;
  std::int64_t tradable_lot = 0;
  std::optional<FutOptOrderType> order_type;
  std::optional<std::string> currency;
  double profit_or_loss = 0;
  std::string market_price;
  double initial_margin = 0;
  double maintenance_margin = 0;
  double clearing_margin = 0;
  double premium = 0;

  static Position from_inner(PositionInner&& inner);
  bool operator==(const Position&) const = default;

  static constexpr auto fields =
      base::field_list("Position", base::ro("date", &Position::date, ""),
                       base::ro("branch_no", &Position::branch_no, ""),
                       base::ro("account", &Position::account, ""),
                       base::ro("position_kind", &Position::position_kind, ""),
                       base::ro("order_no", &Position::order_no, ""),
                       base::ro("symbol", &Position::symbol, ""),
                       base::ro("expiry_date", &Position::expiry_date, ""),
                       base::ro("strike_price", &Position::strike_price, ""),
                       base::ro("call_put", &Position::call_put, ""),
                       base::ro("buy_sell", &Position::buy_sell, ""),
                       base::ro("price", &Position::price, ""),
                       base::ro("orig_lots", &Position::orig_lots, ""),
                       base::ro("tradable_lot", &Position::tradable_lot, ""),
                       base::ro("order_type", &Position::order_type, ""),
                       base::ro("currency", &Position::currency, ""),
                       base::ro("profit_or_loss", &Position::profit_or_loss, ""),
                       base::ro("market_price", &Position::market_price, ""),
                       base::ro("initial_margin", &Position::initial_margin, ""),
                       base::ro("maintenance_margin", &Position::maintenance_margin, ""),
                       base::ro("clearing_margin", &Position::clearing_margin, ""),
                       base::ro("premium", &Position::premium, ""))
          .bare_optionals();
};

// The attribute entries SpreadPosition and HybridPosition share, in their order.
#define ZELTO_LEG_ACCOUNT_FIELDS(R)                                                               \
  base::ro("date", &R::date, ""), base::ro("branch_no", &R::branch_no, ""),                       \
      base::ro("account", &R::account, "")
#define ZELTO_LEG_FIELDS(R)                                                                       \
  base::ro("position_kind", &R::position_kind, ""), base::ro("symbol", &R::symbol, ""),           \
      base::ro("expiry_date", &R::expiry_date, ""),                                               \
      base::ro("strike_price", &R::strike_price, ""),                                             \
      base::ro("call_put", &R::call_put, ""), base::ro("buy_sell", &R::buy_sell, ""),             \
      base::ro("price", &R::price, ""), base::ro("orig_lots", &R::orig_lots, ""),                 \
      base::ro("tradable_lot", &R::tradable_lot, ""),                                             \
      base::ro("order_type", &R::order_type, ""), base::ro("currency", &R::currency, ""),         \
      base::ro("market_price", &R::market_price, ""),                                             \
      base::ro("initial_margin", &R::initial_margin, ""),                                         \
      base::ro("maintenance_margin", &R::maintenance_margin, ""),                                 \
      base::ro("clearing_margin", &R::clearing_margin, ""),                                       \
      base::ro("initial_margin_all_single", &R::initial_margin_all_single, ""),                   \
      base::ro("opt_value", &R::opt_value, ""),                                                   \
      base::ro("opt_long_value", &R::opt_long_value, ""),                                         \
      base::ro("opt_short_value", &R::opt_short_value, ""),                                       \
      base::ro("profit_or_loss", &R::profit_or_loss, ""), base::ro("premium", &R::premium, "")

struct SpreadPosition {
  std::string date;
  std::string branch_no;
  std::string account;
  std::int32_t position_kind = 0;
  std::string symbol;
  std::string expiry_date;
  std::optional<double> strike_price;
  std::optional<CallPut> call_put;
  BSAction buy_sell = BSAction::UnDefined;
  std::optional<double> price;
  std::int64_t orig_lots = 0;
  std::int64_t tradable_lot = 0;
  std::optional<FutOptOrderType> order_type;
  std::optional<std::string> currency;
  std::string market_price;
  double initial_margin = 0;
  double maintenance_margin = 0;
  double clearing_margin = 0;
  double initial_margin_all_single = 0;
  double opt_value = 0;
  double opt_long_value = 0;
  double opt_short_value = 0;
  double profit_or_loss = 0;
  double premium = 0;

  static SpreadPosition from_inner(HybridPositionInner&& inner);
  bool operator==(const SpreadPosition&) const = default;

  static constexpr auto fields =
      base::field_list("SpreadPosition", ZELTO_LEG_ACCOUNT_FIELDS(SpreadPosition),
                       ZELTO_LEG_FIELDS(SpreadPosition))
          .bare_optionals();
};

// A position of the hybrid query: the attributes of SpreadPosition, with
// is_spread (lino 20) after the account and the spread's legs last.
struct HybridPosition {
  std::string date;
  std::string branch_no;
  std::string account;
  bool is_spread = false;
  std::int32_t position_kind = 0;
  std::string symbol;
  std::string expiry_date;
  std::optional<double> strike_price;
  std::optional<CallPut> call_put;
  BSAction buy_sell = BSAction::UnDefined;
  std::optional<double> price;
  std::int64_t orig_lots = 0;
  std::int64_t tradable_lot = 0;
  std::optional<FutOptOrderType> order_type;
  std::optional<std::string> currency;
  std::string market_price;
  double initial_margin = 0;
  double maintenance_margin = 0;
  double clearing_margin = 0;
  double initial_margin_all_single = 0;
  double opt_value = 0;
  double opt_long_value = 0;
  double opt_short_value = 0;
  double profit_or_loss = 0;
  double premium = 0;
  std::optional<std::vector<SpreadPosition>> spreads;  // none: no "OBBPOSIT" list

  // spreads stays none.
  static HybridPosition from_inner(HybridPositionInner&& inner);
  bool operator==(const HybridPosition&) const = default;

  static constexpr auto fields =
      base::field_list("HybridPosition", ZELTO_LEG_ACCOUNT_FIELDS(HybridPosition),
                       base::ro("is_spread", &HybridPosition::is_spread, ""),
                       ZELTO_LEG_FIELDS(HybridPosition),
                       base::ro("spreads", &HybridPosition::spreads, ""))
          .bare_optionals();
};
#undef ZELTO_LEG_ACCOUNT_FIELDS
#undef ZELTO_LEG_FIELDS

// The single-position reply: the list at "/OBBPOSITS/OBBPOSITS" in reply
// order. Nothing there: EmptyTargetResponseError; a value there that is not
// an array, or an element that does not read: OtherError with the reader's
// text.
ReplyResult<std::vector<Position>> read_single_positions(const json::Value& reply);

// The hybrid-position reply, the same list read as HybridPositionInner; an
// element's "OBBPOSIT" list (when present; it must be an array) gives its
// spreads, the legs read before the element itself. The first leg or element
// that fails ends the read with OtherError.
ReplyResult<std::vector<HybridPosition>> read_hybrid_positions(const json::Value& reply);

}  // namespace zelto::wire
