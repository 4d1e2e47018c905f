#pragma once
// Printed forms of the order records, login requests and accounts: the
// one-line form written into log lines and the multi-line (pretty) form that
// Python's repr gives. Each record declares its printed name and fields once,
// as a `print_form` for the printer of core/base/printed.h; fields print in
// declared order, enumerations as their bare variant names, texts quoted and
// escaped.
//
// The stock Order prints a present optional value as Some(...); FutOptOrder
// prints it bare (None when absent, the value alone otherwise).
// AuthenticatePhase1 never prints its password; AuthenticatePhase2 prints its
// signature masked. The account's form comes from its field list
// (core/wire/account.h); only its printed / pretty functions are here.
#include <string>
#include <string_view>

#include "core/wire/account.h"
#include "core/wire/futopt_order.h"
#include "core/wire/login_request.h"
#include "core/wire/order.h"
#include "core/base/printed.h"

namespace zelto::wire {

inline auto print_form(const Order& o) {
  using base::member;
  return base::record_form(
      "Order", base::member("oxtp", o.oxtp), base::member("market_type", o.market_type),
      base::member("sess", o.sess), base::member("date", o.date), base::member("buy_sell", o.buy_sell),
      base::member("stock_no", o.stock_no), base::member("price_type", o.price_type),
      base::member("price", o.price), base::member("quantity", o.quantity),
      base::member("time_in_force", o.time_in_force), base::member("order_type", o.order_type),
      base::member("user_def", o.user_def));
}

// The password is never printed.
inline auto print_form(const AuthenticatePhase1& r) {
  using base::member;
  return base::record_form("AuthenticatePhase1", base::member("domn", r.domn), base::member("mode", r.mode),
                           base::member("auca", r.auca), base::member("personal_id", r.personal_id),
                           base::member("auno", r.auno), base::member("version", r.version),
                           base::member("clerk", r.clerk), base::member("is_json", r.is_json));
}

// The signature is a login secret: it prints masked, never as it is.
inline constexpr const char* kMaskedSecret = "***";

inline auto print_form(const AuthenticatePhase2& r) {
  using base::member;
  return base::record_form("AuthenticatePhase2", base::member("domn", r.domn), base::member("mode", r.mode),
                           base::member("auca", r.auca), base::member("personal_id", r.personal_id),
                           base::member("auno", r.auno), base::member("plaintext", r.plaintext),
                           base::member("signature", std::string_view(kMaskedSecret)),
                           base::member("clerk", r.clerk),
                           base::member("serial", r.serial), base::member("is_json", r.is_json));
}

std::string printed(const Order& order);
std::string pretty(const Order& order);

std::string printed(const FutOptOrder& order);
std::string pretty(const FutOptOrder& order);

std::string printed(const AuthenticatePhase1& request);
std::string pretty(const AuthenticatePhase1& request);

std::string printed(const AuthenticatePhase2& request);
std::string pretty(const AuthenticatePhase2& request);

std::string printed(const wire::Account& account);
std::string pretty(const wire::Account& account);

}  // namespace zelto::wire
