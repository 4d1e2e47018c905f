#pragma once
// The trading account returned by the logins and passed to every trading call,
// and the login reply records it is made from.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/errors.h"
#include "core/base/fields.h"
#include "core/json/record.h"
#include "core/wire/personal_info.h"
#include "core/base/expected.h"

namespace zelto::wire {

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

  // Wire order: comp (a number, kept as its decimal text), ptid, domn, mode,
  // chmm_21, chmm_30, chst_25, name.
  static const json::RecordReader<AccountInner>& reader();
};

// The body of an authentication reply: the account list holder (any value, the
// list itself sits at "/XPPPARTYS" inside it) and the person's record.
struct AccountResponse {
  std::optional<json::Value> accounts;  // "XPPPARTYS"; null reads as absent
  PersonalInfo personal_info;           // "XPSAUTHN"

  static const json::RecordReader<AccountResponse>& reader();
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
  // `payload`: a payload object or a FlatPayload.
  template <class P>
  void serialize_flat(P& payload) const {
    payload["comp"] = branch_no;
    payload["sett"] = account;
  }

  bool operator==(const Account&) const = default;

  // Read-only attributes, in this order, without docstrings. Log lines print
  // the fields in the order of the struct; the Python repr name first.
  static constexpr auto fields = base::field_list(
      "Account", base::ro("name", &Account::name), base::ro("account", &Account::account),
      base::ro("branch_no", &Account::branch_no), base::ro("account_type", &Account::account_type));
  static constexpr auto printed_fields =
      fields.pick("branch_no", "account", "account_type", "name");
  static constexpr auto repr_fields = fields.pick("name", "branch_no", "account", "account_type");
};

// Reads an authentication reply's body. Failures are the reader's text.
json::ReadResult<AccountResponse> read_account_response(json::Value reply);

// Every account element of the reply's list, in reply order: no list holder or
// nothing at "/XPPPARTYS" gives EmptyTargetResponseError; a value there that
// is not an array, or an element that does not read, gives ResponseParseError
// with the reader's text.
base::Expected<std::vector<AccountInner>, base::SdkError> collect_accounts(
    const AccountResponse& response);

}  // namespace zelto::wire
