#pragma once
// The direct-market-access login: the personal id and the password in one
// request ("AthPWDAUTHN", never signed), for the accounts registered for
// direct market access from the address the person logs in from.
//
// It needs "./dma_setting.json" (any JSON text; nothing in it is used) and
// connects when the connection is down. A refused request sends the
// login-failed event, so the end of that connection is reported as "303". The
// personal record, the session flag, the request clerk "32801" and the
// logged-in event ("200") follow only a reply whose accounts pass the address
// check; a password-change notice in a readable reply is reported either way.
// After a successful login the futures/options product tables are loaded
// (their failures never fail the login).
//
// Runs without the interpreter lock; the connector's lock is taken only
// around the connect and the send, never while the reply is awaited.
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"

namespace zelto::session {

inline constexpr std::string_view kDmaAuthTarget = "sdk_core::zelto::zelto_sdk::auth::dma_auth";
inline constexpr const char* kDmaSettingsPath = "./dma_setting.json";

base::Result<std::vector<wire::Account>> dma_login(session::SdkCore& core,
                                                   const std::string& personal_id,
                                                   const std::string& password);

// The settings file must open (DmaError FileOpenFail with the path), read to
// its end as UTF-8 text (DmaError DmaFileReadError) and hold one JSON value
// (the JSON reader's message).
base::Result<void> check_dma_settings_file(const std::string& path);

// The accounts a direct-market-access reply offers, in reply order: first
// the login IP text (LoginError2 without one), then the account list
// (EmptyTargetResponseError, ResponseParseError), NoTradeAccountError when no
// account is usable, NoDmaIpError when no usable one is registered for the
// login IP text.
base::Expected<std::vector<wire::Account>, base::SdkError> read_dma_accounts(
    const wire::AccountResponse& response);

}  // namespace zelto::session
