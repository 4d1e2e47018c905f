#include "core/wire/login_payloads.h"

namespace zelto::wire {


DMAAuthenticate DMAAuthenticate::make(std::string personal_id, std::string password,
                                      std::string_view version) {
  DMAAuthenticate r;
  r.personal_id = std::move(personal_id);
  r.auin = std::move(password);
  r.version = wire::client_tag(version);
  return r;
}

namespace {
// The keys both password-and-certificate login requests write alike.
template <class Request>
Payload login_request_keys(const Request& r) {
  Payload p = Payload::object();
  p["domn"] = r.domn;
  p["mode"] = r.mode;
  p["auca"] = r.auca;
  p["ptid"] = r.personal_id;
  p["auno"] = r.auno;
  p["clerk"] = r.clerk;
  p["_json"] = r.is_json;
  return p;
}
}  // namespace

Payload serialize(const wire::AuthenticatePhase1& r) {
  Payload p = login_request_keys(r);
  p["auin"] = r.password;
  p["_clid"] = r.version;
  return p;
}

Payload serialize(const wire::AuthenticatePhase2& r) {
  Payload p = login_request_keys(r);
  p["auin"] = r.plaintext;
  p["auth"] = r.signature;
  p["ause"] = r.serial;
  return p;
}

Payload serialize(const DMAAuthenticate& r) {
  Payload p = Payload::object();
  p["ptid"] = r.personal_id;
  p["auno"] = r.auno;
  p["auin"] = r.auin;
  p["clerk"] = r.clerk;
  p["_clid"] = r.version;
  p["_json"] = r.is_json;
  return p;
}

Payload serialize(const AuthEncrypt& r) {
  Payload p = Payload::object();
  p["auau"] = r.code;
  p["_json"] = r.is_json;
  return p;
}

bool is_trade_account(const AccountInner& a) {
  if (a.mode == 10000) return false;
  if (a.domn != 1 && a.domn != 2) return false;
  return a.chst_25 && *a.chst_25 == 0;
}

std::vector<Account> select_login_accounts(const std::vector<AccountInner>& accounts) {
  std::vector<Account> out;
  for (const auto& a : accounts) {
    if (is_trade_account(a)) out.push_back(Account::from_account_inner(a));
  }
  return out;
}

std::vector<Account> select_dma_accounts(const std::vector<AccountInner>& accounts,
                                         std::string_view login_ip) {
  std::vector<Account> out;
  for (const auto& a : accounts) {
    if (!is_trade_account(a)) continue;
    const bool ip_matches = (a.chmm_21 && *a.chmm_21 == login_ip) ||
                            (a.chmm_30 && *a.chmm_30 == login_ip);
    if (ip_matches) out.push_back(Account::from_account_inner(a));
  }
  return out;
}

base::Expected<std::string, base::SdkError> login_ip_address(const PersonalInfo& info) {
  const std::size_t at = info.lmor ? info.lmor->rfind("//") : std::string::npos;
  if (at == std::string::npos) {
    return base::unexpected(base::SdkError(base::SdkError::Kind::LoginError2,
                                           "您的登入IP不符，請聯絡營業員"));
  }
  return info.lmor->substr(at + 2);
}

}  // namespace zelto::wire
