#pragma once
// What every futures/options operation does first: the account must be a
// futures/options account ("帳號類別錯誤" otherwise), then a session must be
// open ("Not Login Error").
#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/trade/common/account_gate.h"
#include "core/wire/account.h"

namespace zelto::trade::futopt {

inline base::Result<void> check_futopt_session(session::SdkCore& core,
                                               const wire::Account& account) {
  return check_account_session(core, account, "futopt");
}

}  // namespace zelto::trade::futopt
