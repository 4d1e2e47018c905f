#pragma once
// The payloads of the login family, written alone (no account keys, no common
// block) after a header without "_intf":
//   AuthenticatePhase1  "AthMFAAUTHN"  first login request
//   AuthenticatePhase2  "AthMFAAUTHN"  second login request, after the certificate loads
//   DMAAuthenticate     "AthPWDAUTHN"  direct-market-access login
//   AuthEncrypt         "Ath3rdAUTHN"  market-data token exchange
// Every field is written every time, integers as JSON integers, texts as JSON
// strings, under its wire key (personal ID "ptid", password or signed text
// "auin", version "_clid", signature "auth", serial "ause", code "auau").
//
// Also here: the choice of the accounts of a login reply that are handed to
// the user.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/wire/account.h"
#include "core/wire/login_request.h"
#include "core/wire/payload.h"

namespace zelto::wire {

inline constexpr const char* kLoginOprn = "AthMFAAUTHN";
inline constexpr const char* kDmaLoginOprn = "AthPWDAUTHN";
inline constexpr const char* kTokenExchangeOprn = "Ath3rdAUTHN";

// The clerk code of the direct-market-access login.
inline constexpr const char* kDmaClerk = "32801";

struct DMAAuthenticate {
  std::string personal_id;
  std::int32_t auno = 0;
  std::string auin;  // the password; never printed
  std::string clerk = kDmaClerk;
  std::string version;  // the client tag
  std::int32_t is_json = 1;

  // The client tag is built from the SDK version as for the first login request.
  static DMAAuthenticate make(std::string personal_id, std::string password,
                              std::string_view version);
  bool operator==(const DMAAuthenticate&) const = default;
};

struct AuthEncrypt {
  std::string code = "VARNU";
  std::int32_t is_json = 1;
  bool operator==(const AuthEncrypt&) const = default;
};

Payload serialize(const wire::AuthenticatePhase1& r);
Payload serialize(const wire::AuthenticatePhase2& r);
Payload serialize(const DMAAuthenticate& r);
Payload serialize(const AuthEncrypt& r);

// The accounts of a login reply that are handed to the user, in reply order:
// mode not 10000, domain 1 or 2, chst_25 present and 0.
std::vector<wire::Account> select_login_accounts(
    const std::vector<wire::AccountInner>& accounts);

// The same, for the direct-market-access login, keeping further only the
// accounts whose chmm_21 or chmm_30 equals the login IP text byte for byte.
std::vector<wire::Account> select_dma_accounts(
    const std::vector<wire::AccountInner>& accounts, std::string_view login_ip);

// Whether an account passes the tests both logins make (the first three).
bool is_trade_account(const wire::AccountInner& account);

// The login IP text: the part of the personal record's lmor after its last
// "//". LoginError2 "您的登入IP不符，請聯絡營業員" when lmor is absent or holds
// no "//".
base::Expected<std::string, base::SdkError> login_ip_address(const wire::PersonalInfo& info);

}  // namespace zelto::wire
