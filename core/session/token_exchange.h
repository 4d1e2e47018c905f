#pragma once
// The market-data token exchange: the trading server hands out an
// authorization text for the market-data service ("Ath3rdAUTHN", answered at
// "/XPSAUTHN/auth"), which is posted as {"payload": text} to the market-data
// REST endpoint (the deployment setting) + "/v1.0/zelto/auth/sdk-token"; the
// answer's "token" is returned. Neither text reaches a log line, and nothing
// is kept: each call gets a new text and a new token.
//
// Runs without the interpreter lock and with no lock held across the round
// trip on the trading connection or the HTTPS request.
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/net/https_post.h"
#include "core/session/sdk_core.h"

namespace zelto::session {

inline constexpr std::string_view kTokenPath = "/v1.0/zelto/auth/sdk-token";

// Failures: the "Ath3rdAUTHN" call's as LoginError2; no text at
// "/XPSAUTHN/auth" as EmptyTargetResponseError (a value there that is no
// text as ResponseParseError); the HTTPS request's, or a status of 400 and
// above, as RealtimeError; an answer that is not JSON with the JSON reader's
// message; an answer without a text under "token" as RealtimeError.
base::Result<std::string> exchange_realtime_token(session::SdkCore& core,
                                                  const net::HttpsLimits& limits);
inline base::Result<std::string> exchange_realtime_token(session::SdkCore& core) {
  return exchange_realtime_token(core, net::HttpsLimits{});
}

}  // namespace zelto::session
