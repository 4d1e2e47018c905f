#pragma once
// What every stock operation does first: the account must be a stock account
// ("帳號類別錯誤" otherwise), then a session must be open ("Not Login Error").
// And the stock common part of its requests: the SDK core's stock defaults
// with the clerk of the last login.
#include <utility>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/payload.h"

namespace zelto::trade {

inline base::Result<void> check_stock_session(session::SdkCore& core,
                                              const wire::Account& account) {
  using base::SdkError;
  if (account.account_type != "stock") {
    return base::unexpected(SdkError(SdkError::Kind::AccountTypeError));
  }
  if (!core.session_alive().load()) {
    return base::unexpected(SdkError(SdkError::Kind::NotLoginError));
  }
  return {};
}

inline wire::StockCommon stock_common(session::SdkCore& core) { return core.stock_common(); }

}  // namespace zelto::trade
