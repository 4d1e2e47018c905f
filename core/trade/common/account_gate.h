#pragma once
// What every account operation does first: the account must be of the
// operation's type ("帳號類別錯誤" otherwise), then a session must be open
// ("Not Login Error").
// And the stock common part of its requests: the SDK core's stock defaults
// with the clerk of the last login.
#include <string_view>
#include <utility>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/payload.h"

namespace zelto::trade {

// "帳號類別錯誤" unless the account has the given type ("stock", "futopt").
inline base::Result<void> check_account_type(const wire::Account& account,
                                             std::string_view account_type) {
  if (account.account_type != account_type) {
    return base::unexpected(base::SdkError(base::SdkError::Kind::AccountTypeError));
  }
  return {};
}

// The account's type, then an open session ("Not Login Error").
inline base::Result<void> check_account_session(session::SdkCore& core,
                                                const wire::Account& account,
                                                std::string_view account_type) {
  if (auto typed = check_account_type(account, account_type); !typed) return typed;
  if (!core.session_alive().load()) {
    return base::unexpected(base::SdkError(base::SdkError::Kind::NotLoginError));
  }
  return {};
}

inline base::Result<void> check_stock_session(session::SdkCore& core,
                                              const wire::Account& account) {
  return check_account_session(core, account, "stock");
}

inline wire::StockCommon stock_common(session::SdkCore& core) { return core.stock_common(); }

}  // namespace zelto::trade
