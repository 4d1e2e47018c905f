#pragma once
// The trading account returned by the logins and passed to every trading call,
// and the account entries of a login reply it is made from.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zelto::models::auth {

// One account of a login reply.
struct AccountInner {
  std::string comp;
  std::string ptid;
  std::string name;
  std::int32_t domn = 0;
  std::int32_t mode = 0;
  std::optional<std::int32_t> chst_25;
  std::optional<std::string> chmm_21;
  std::optional<std::string> chmm_30;
  bool operator==(const AccountInner&) const = default;
};

struct Account {
  std::string branch_no;
  std::string account;
  std::string account_type;  // "stock" or "futopt"
  std::string name;

  // branch_no from comp, account from ptid, account_type "stock" for domain 1,
  // "futopt" for domain 2, empty otherwise.
  static Account from_account_inner(const AccountInner& inner);

  // Adds the account block of a request payload: "comp" and "sett".
  void serialize_flat(nlohmann::json& payload) const;

  bool operator==(const Account&) const = default;
};

}  // namespace zelto::models::auth
