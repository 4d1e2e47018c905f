#pragma once
// Printed forms of the order records, login requests and accounts: the
// one-line form written into log lines and the multi-line (pretty) form that
// Python's repr gives. Fields print in declared order; enumerations as their
// bare variant names; texts quoted and escaped.
//
// The stock Order prints a present optional value as Some(...); FutOptOrder
// prints it bare (None when absent, the value alone otherwise).
// AuthenticatePhase1 never prints its password.
#include <string>

#include "core/models/auth/account.h"
#include "core/vocab/futopt_order.h"
#include "core/vocab/login_request.h"
#include "core/vocab/order.h"

namespace zelto::vocab {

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
