#pragma once
// Printed forms of the order records, login requests and accounts: the
// one-line form written into log lines and the multi-line (pretty) form that
// Python's repr gives. Each record declares its printed name and fields once,
// as a `print_form` for the printer of core/wire/printed.h; fields print in
// declared order, enumerations as their bare variant names, texts quoted and
// escaped.
//
// The stock Order prints a present optional value as Some(...); FutOptOrder
// prints it bare (None when absent, the value alone otherwise).
// AuthenticatePhase1 never prints its password; AuthenticatePhase2 prints its
// signature masked.
#include <string>
#include <string_view>

#include "core/models/auth/account.h"
#include "core/vocab/futopt_order.h"
#include "core/vocab/login_request.h"
#include "core/vocab/order.h"
#include "core/wire/printed.h"

namespace zelto::vocab {

inline auto print_form(const Order& o) {
  using wire::member;
  return wire::record_form(
      "Order", member("oxtp", o.oxtp), member("market_type", o.market_type),
      member("sess", o.sess), member("date", o.date), member("buy_sell", o.buy_sell),
      member("stock_no", o.stock_no), member("price_type", o.price_type),
      member("price", o.price), member("quantity", o.quantity),
      member("time_in_force", o.time_in_force), member("order_type", o.order_type),
      member("user_def", o.user_def));
}

inline auto print_form(const FutOptOrder& o) {
  using wire::bare;
  using wire::member;
  return wire::record_form(
      "FutOptOrder", member("oxtp", o.oxtp), member("market_type", o.market_type),
      member("date", o.date), member("buy_sell", o.buy_sell), member("symbol", o.symbol),
      member("market", o.market), member("price_type", o.price_type),
      member("price", bare(o.price)), member("lot", bare(o.lot)),
      member("time_in_force", o.time_in_force), member("order_type", o.order_type),
      member("symbol2", bare(o.symbol2)), member("buy_sell2", bare(o.buy_sell2)),
      member("user_def", bare(o.user_def)));
}

// The password is never printed.
inline auto print_form(const AuthenticatePhase1& r) {
  using wire::member;
  return wire::record_form("AuthenticatePhase1", member("domn", r.domn), member("mode", r.mode),
                           member("auca", r.auca), member("personal_id", r.personal_id),
                           member("auno", r.auno), member("version", r.version),
                           member("clerk", r.clerk), member("is_json", r.is_json));
}

// The signature is a login secret: it prints masked, never as it is.
inline constexpr const char* kMaskedSecret = "***";

inline auto print_form(const AuthenticatePhase2& r) {
  using wire::member;
  return wire::record_form("AuthenticatePhase2", member("domn", r.domn), member("mode", r.mode),
                           member("auca", r.auca), member("personal_id", r.personal_id),
                           member("auno", r.auno), member("plaintext", r.plaintext),
                           member("signature", std::string_view(kMaskedSecret)),
                           member("clerk", r.clerk),
                           member("serial", r.serial), member("is_json", r.is_json));
}

std::string printed(const Order& order);
std::string pretty(const Order& order);

std::string printed(const FutOptOrder& order);
std::string pretty(const FutOptOrder& order);

std::string printed(const AuthenticatePhase1& request);
std::string pretty(const AuthenticatePhase1& request);

std::string printed(const AuthenticatePhase2& request);
std::string pretty(const AuthenticatePhase2& request);

std::string printed(const models::auth::Account& account);
std::string pretty(const models::auth::Account& account);

}  // namespace zelto::vocab

namespace zelto::models::auth {

// The log form of an account; its Python repr orders the fields differently.
inline auto print_form(const Account& a) {
  using wire::member;
  return wire::record_form("Account", member("branch_no", a.branch_no),
                           member("account", a.account), member("account_type", a.account_type),
                           member("name", a.name));
}

}  // namespace zelto::models::auth
