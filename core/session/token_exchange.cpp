#include "core/session/token_exchange.h"

#include <fmt/format.h>

#include <utility>

#include "core/base/deployment.h"
#include "core/json/json.h"
#include "core/json/parse_failure.h"
#include "core/json/read_error.h"
#include "core/log/log.h"
#include "core/session/login.h"
#include "core/session/remote_call.h"
#include "core/wire/login_payloads.h"
#include "core/wire/reply.h"

namespace zelto::session {

using base::SdkError;

namespace {

SdkError realtime_error(std::string text) {
  return SdkError(SdkError::Kind::RealtimeError, std::move(text));
}

// The authorization text of the trading server's reply.
base::Result<std::string> authorization_text(const json::Value& reply) {
  const json::Value* auth = wire::find_pointer(reply, "/XPSAUTHN/auth");
  if (auth == nullptr) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  if (!auth->is_string()) {
    return base::unexpected(SdkError(SdkError::Kind::ResponseParseError,
                                     json::invalid_type(*auth, "a string").text));
  }
  return auth->get<std::string>();
}

}  // namespace

base::Result<std::string> exchange_realtime_token(session::SdkCore& core,
                                                  const net::HttpsLimits& limits) {
  ZLOG_INFO(kAuthTarget, "[login] exchange_realtime_token");
  auto reply = session::call(core, protocol::operations::call_exchange_realtime_token,
                             wire::serialize(wire::AuthEncrypt{}));
  if (!reply) {
    return base::unexpected(SdkError(SdkError::Kind::LoginError2, reply.error().display()));
  }
  auto text = authorization_text(*reply);
  if (!text) return base::unexpected(std::move(text).error());

  const std::string base_url = base::marketdata_rest_url();
  ZLOG_INFO(kAuthTarget, "[realtime] url= {}", base_url);
  const std::string body = json::dump(json::Value{{"payload", std::move(*text)}});
  auto answer = net::https_post_json(base_url + std::string(kTokenPath), body, limits);
  if (!answer) return base::unexpected(realtime_error(answer.error().display()));
  if (answer->status >= 400) {
    return base::unexpected(
        realtime_error(fmt::format("HTTP status {} {}", answer->status, answer->reason)));
  }
  if (auto failure = json::parse_failure(answer->body)) {
    return base::unexpected(base::Error::service(base::ServiceError::Kind::Json, *failure));
  }
  auto parsed = json::parse(answer->body);
  const json::Value* token =
      parsed && parsed->is_object() ? wire::find_pointer(*parsed, "/token") : nullptr;
  if (token == nullptr || !token->is_string()) {
    return base::unexpected(realtime_error("the answer holds no token"));
  }
  return token->get<std::string>();
}

}  // namespace zelto::session
