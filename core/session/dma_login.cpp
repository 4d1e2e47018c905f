/*
 * Logs a person in with one unsigned request and returns the accounts usable from the address the
 * reply names. The settings file is checked before anything touches the network, then the
 * connection is made and the call answered, and the reply is narrowed to accounts. Core state such
 * as the personal record and the session flag changes only after that narrowing succeeds. The link
 * obtained at connect time is carried to the end, where the session start checks that it is still
 * the live one.
 */
#include "core/session/dma_login.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/base/lossy_utf8.h"
#include "core/json/parse_failure.h"
#include "core/log/log.h"
#include "core/session/login.h"
#include "core/session/remote_call.h"
#include "core/wire/login_payloads.h"

namespace zelto::session {

using base::DmaError;
using base::SdkError;
using wire::Account;

namespace {

// A failed send is only logged, so an event that cannot be delivered never changes the outcome of
// the login.
void send_event(session::SdkCore& core, EventKind event, const char* failure_text) {
  if (!core.send_event(std::move(event))) ZLOG_ERROR(kDmaAuthTarget, "{}", failure_text);
}

}  // namespace

base::Result<void> check_dma_settings_file(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return base::unexpected(SdkError(DmaError{DmaError::Kind::FileOpenFail, path}));
  std::string text;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  // The error flag has to be read before fclose, after which the stream may no longer be used.
  // fread returns 0 both at the end of the file and on an error, so the loop alone cannot tell
  // them apart.
  const bool read_failed = std::ferror(file) != 0;
  std::fclose(file);
  // The lossy conversion changes text that is not valid UTF-8, so any difference from the input
  // means the file held bad bytes. An empty file gets past this test and is left to the JSON
  // check.
  if (read_failed || base::lossy_utf8(text) != text) {
    return base::unexpected(SdkError(DmaError{DmaError::Kind::DmaFileReadError}));
  }
  if (auto failure = json::parse_failure(text)) {
    return base::unexpected(base::Error::service(base::ServiceError::Kind::Json, *failure));
  }
  return {};
}

base::Expected<std::vector<Account>, SdkError> read_dma_accounts(
    const wire::AccountResponse& response) {
  auto login_ip = wire::login_ip_address(response.personal_info);
  if (!login_ip) return base::unexpected(std::move(login_ip).error());
  auto inner = wire::collect_accounts(response);
  if (!inner) return base::unexpected(std::move(inner).error());
  // Tested before the address selection so that the caller can tell a person with no trade account
  // at all from one whose accounts are not registered for this address.
  if (std::none_of(inner->begin(), inner->end(), wire::is_trade_account)) {
    return base::unexpected(SdkError(SdkError::Kind::NoTradeAccountError));
  }
  auto accounts = wire::select_dma_accounts(*inner, *login_ip);
  if (accounts.empty()) return base::unexpected(SdkError(SdkError::Kind::NoDmaIpError));
  return accounts;
}

base::Result<std::vector<Account>> dma_login(session::SdkCore& core,
                                             const std::string& personal_id,
                                             const std::string& password) {
  ZLOG_INFO(log::targets::kClient, "[dma_login] personal_id={}", personal_id);
  if (auto settings = check_dma_settings_file(kDmaSettingsPath); !settings) {
    return base::unexpected(std::move(settings).error());
  }

  // The connection is made under the connector's lock; the call waits for its
  // reply without it.
  std::shared_ptr<Link> link;
  auto reply = [&]() -> base::Result<json::Value> {
    // The null identity makes connect_for_login leave the connector's signing identity as it is. A
    // connect that fails returns its own error and sends no LoginFailed event, unlike a refused
    // call below.
    auto connected = connect_for_login(core, nullptr);
    if (!connected) return base::unexpected(std::move(connected).error());
    link = std::move(*connected);
    auto answered = session::call(
        core, protocol::operations::call_dma_login,
        wire::serialize(wire::DMAAuthenticate::make(personal_id, password, core.version())));
    if (!answered) {
      send_event(core, EventKind{EventKind::Kind::LoginFailed}, "send login failed error");
      return base::unexpected(SdkError(SdkError::Kind::LoginError2, answered.error().display()));
    }
    return answered;
  }();
  if (!reply) return base::unexpected(std::move(reply).error());

  auto response = wire::read_account_response(std::move(*reply));
  if (!response) return base::unexpected(SdkError(SdkError::Kind::LoginError));
  // Comes before the account check, so the person sees the notice even when the login then fails
  // for want of a suitable account.
  report_password_notice(core, response->personal_info, kDmaAuthTarget);
  auto accounts = read_dma_accounts(*response);
  if (!accounts) return base::unexpected(std::move(accounts).error());

  // The session begins only with an account registered for this address.
  core.set_personal_info(response->personal_info);
  if (auto begun = begin_login_session(core, wire::kDmaClerk, link, kDmaAuthTarget); !begun) {
    return base::unexpected(std::move(begun).error());
  }
  return std::move(*accounts);
}

}  // namespace zelto::session
