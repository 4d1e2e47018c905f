#pragma once
// The single futures/options order calls: place an order, cancel it, change
// its price, change its lot. Each checks the account type ("futopt"), then
// the session, then its own input; writes the request ("SetXBFTXOrd" on
// "ICPXBF", signed) with the account, the futures/options common part (clerk
// of the login; "_oxtp" 15 / 20 for the price / lot changes; "_asyn" 2 when
// `unblock`) and "_json" 1; sends it, waits for the reply with no lock held,
// writes the elapsed time under "client" and reads the order record at
// "/XBFTXORD". The first failure is returned; a failed check sends nothing.
//
// Symbols go through the SDK core's product tables, loaded at login: an
// order's symbols are rewritten for the wire (map_order_symbols), and
// convert_symbol builds an order symbol from a product symbol.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/futopt_info.h"
#include "core/wire/futopt_order.h"
#include "core/wire/futopt_order_result.h"
#include "core/wire/futopt_payloads.h"
#include "core/wire/trading_enums.h"

namespace zelto::trade::futopt {

inline constexpr std::string_view kFutOptOrderTarget = "sdk_core::zelto::zelto_sdk::futopt::order";

// The order is checked (check_futopt_order); a user-defined field over 10
// bytes is cut and the uncut text reported as the "400" event; its symbols
// are split and mapped through the product tables.
base::Result<wire::FutOptOrderResult> place_order(session::SdkCore& core,
                                                  const wire::Account& account,
                                                  wire::FutOptOrder order, bool unblock);

// CanNotModifyError when the order result has no symbol.
base::Result<wire::FutOptOrderResult> cancel_order(session::SdkCore& core,
                                                   const wire::Account& account,
                                                   const wire::FutOptOrderResult& order,
                                                   bool unblock);

// The price change is checked (validate_futopt_modify_price).
base::Result<wire::FutOptOrderResult> modify_price(session::SdkCore& core,
                                                   const wire::Account& account,
                                                   const wire::FutOptModifyPrice& change,
                                                   bool unblock);

// The new lot is checked (validate_futopt_modify_lot): a negative lot is
// refused, any other goes to the server.
base::Result<wire::FutOptOrderResult> modify_lot(session::SdkCore& core,
                                                 const wire::Account& account,
                                                 const wire::FutOptModifyLot& change,
                                                 bool unblock);

// Rewrites the wire order's symbols by its market type: a futures leg's
// trading code becomes its product symbol (future_symbol_by_code); an option
// leg keeps its symbol and gets its strike text, strike ÷ scale × 10 in
// single precision (option_strike_scale_by_symbol). A symbol missing from
// its table fails with SymbolNameError. A strike scale of 0 leaves the
// strike out rather than sending "inf".
base::Result<void> map_order_symbols(const session::SdkCore& core,
                                     wire::FutOptOrderRequest& order);
base::Result<void> map_order_symbols(const wire::FutOptSymbolTables& tables,
                                     wire::FutOptOrderRequest& order);

// The order symbol of a product: product code, (option: the strike, at
// least five digits), month letter ("A".."L"; "M".."X" for puts), the last
// digit of the year. `expiry_date` is "YYYYMM", of this year or the next in
// UTC+8 at `now`. An option needs both strike_price and call_put.
base::Result<std::string> convert_symbol(
    const session::SdkCore& core, const std::string& stock_symbol, const std::string& expiry_date,
    std::optional<double> strike_price, std::optional<wire::CallPut> call_put,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
base::Result<std::string> convert_symbol(const wire::FutOptSymbolTables& tables,
                                         const std::string& stock_symbol,
                                         const std::string& expiry_date,
                                         std::optional<double> strike_price,
                                         std::optional<wire::CallPut> call_put,
                                         std::chrono::system_clock::time_point now);

}  // namespace zelto::trade::futopt
