#pragma once
// The futures/options order a user builds, and the same order converted for
// the wire with its symbols split into product, expiry, strike and call/put.
#include <cstdint>
#include <optional>
#include <string>

#include "core/base/errors.h"
#include "core/base/fields.h"
#include "core/wire/trading_enums.h"

namespace zelto::wire {

struct FutOptOrder {
  Oxtp oxtp = Oxtp::NewOrder;
  FutOptMarketType market_type = FutOptMarketType::Future;
  std::string date;  // "%Y%m%d", the local date when the order was built
  BSAction buy_sell = BSAction::Buy;
  std::string symbol;
  std::string market = "TAIMEX";
  FutOptPriceType price_type = FutOptPriceType::Limit;
  std::optional<std::string> price;  // as typed; may carry one leading minus sign
  std::optional<std::int64_t> lot;
  TimeInForce time_in_force = TimeInForce::ROD;
  FutOptOrderType order_type = FutOptOrderType::New;
  std::optional<std::string> symbol2;
  std::optional<BSAction> buy_sell2;
  std::optional<std::string> user_def;

  // Builds the order with oxtp NewOrder, market "TAIMEX" and today's local date.
  static FutOptOrder make(BSAction buy_sell, std::string symbol, std::optional<BSAction> buy_sell2,
                          std::optional<std::string> symbol2, std::optional<std::string> price,
                          std::optional<std::int64_t> lot, FutOptMarketType market_type,
                          FutOptPriceType price_type, TimeInForce time_in_force,
                          FutOptOrderType order_type, std::optional<std::string> user_def);

  bool operator==(const FutOptOrder&) const = default;

  // Attributes (read-only) and printed form; present optionals print bare.
  static constexpr auto fields =
      base::field_list("FutOptOrder", base::ro("oxtp", &FutOptOrder::oxtp, "交易類別"),
                       base::ro("market_type", &FutOptOrder::market_type, "盤別"),
                       base::ro("date", &FutOptOrder::date, "日期"),
                       base::ro("buy_sell", &FutOptOrder::buy_sell, "買賣別"),
                       base::ro("symbol", &FutOptOrder::symbol, "商品代碼"),
                       base::ro("market", &FutOptOrder::market),
                       base::ro("price_type", &FutOptOrder::price_type, "價格別"),
                       base::ro("price", &FutOptOrder::price, "價格"),
                       base::ro("lot", &FutOptOrder::lot, "股/口數"),
                       base::ro("time_in_force", &FutOptOrder::time_in_force, "ROD/FOK/IOC"),
                       base::ro("order_type", &FutOptOrder::order_type, "交易別"),
                       base::ro("symbol2", &FutOptOrder::symbol2, "second callput"),
                       base::ro("buy_sell2", &FutOptOrder::buy_sell2, "second buy_sell"),
                       base::ro("user_def", &FutOptOrder::user_def, "用戶端編號"))
          .bare_optionals();
};

struct FutOptOrderRequest {
  std::optional<std::int64_t> lot;
  std::string date;
  std::string symbol;       // product code (the whole symbol for unsupported market types)
  std::string market;
  std::string expiry_date;  // "YYYYMM"; empty for unsupported market types
  std::optional<std::string> price;
  std::optional<std::string> strike_price;  // completed by the operation for options
  std::optional<std::string> symbol2;
  std::optional<std::string> strike_price2;
  std::optional<std::string> expiry_date2;
  std::optional<std::string> user_def;
  BSAction buy_sell = BSAction::Buy;
  TimeInForce time_in_force = TimeInForce::ROD;
  std::optional<BSAction> buy_sell2;
  FutOptMarketType market_type = FutOptMarketType::Future;
  FutOptPriceType price_type = FutOptPriceType::Limit;
  FutOptOrderType order_type = FutOptOrderType::New;
  std::int32_t strike = 0;   // strike digits of an option symbol (not sent)
  std::int32_t strike2 = 0;
  std::optional<CallPut> call_put;
  std::optional<CallPut> call_put2;
  Oxtp oxtp = Oxtp::NewOrder;

  bool operator==(const FutOptOrderRequest&) const = default;
};

// Checks the order before anything is sent; the first broken rule is the
// result, an SdkError holding an OrderCheckError. Only the symbol, the lot and
// the price are looked at. Changes nothing.
base::Result<void> check_futopt_order(const FutOptOrder& order);

// As truncate_user_def of the stock order.
std::optional<std::string> truncate_futopt_user_def(FutOptOrder& order);

// Converts the order for the wire, splitting its symbols by market type; a
// symbol that cannot be split fails with SdkError OtherError carrying the
// failure's text. `current_year` is the local year the year digits are read
// against.
base::Result<FutOptOrderRequest> to_wire_order(FutOptOrder order, int current_year);
base::Result<FutOptOrderRequest> to_wire_order(FutOptOrder order);

}  // namespace zelto::wire
