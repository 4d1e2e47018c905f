/*
 * Runs the certificate login, the logout, and the connection and session steps that the
 * direct-market-access login also uses. A login loads the signing identity, sends the password,
 * checks the certificate, sends the signed personal id, and then picks the accounts from the
 * second reply. The connector's lock is taken for short steps only, so the connection can end or
 * be replaced between them. For that reason the link from the connect step is kept and compared
 * with the connector's current one before the login is reported as successful.
 */
#include "core/session/login.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "core/log/log.h"
#include "core/session/remote_call.h"
#include "core/session/signing_identity.h"
#include "core/session/symbol_tables.h"
#include "core/wire/login_payloads.h"
#include "core/wire/login_request.h"

namespace zelto::session {

using base::SdkError;
using wire::Account;
using wire::AccountResponse;

namespace {

void send_event(session::SdkCore& core, EventKind event, const char* failure_text,
                std::string_view target = kAuthTarget) {
  if (!core.send_event(std::move(event))) ZLOG_ERROR(target, "{}", failure_text);
}

// Keeps just the display text of the cause: callers see LoginError2 whatever kind of error the
// call ended with.
base::Error login_error2(const base::Error& e) {
  return SdkError(SdkError::Kind::LoginError2, e.display());
}

}  // namespace

void report_password_notice(session::SdkCore& core, const wire::PersonalInfo& info,
                            std::string_view target) {
  // `auec` alone decides whether there is a notice; an `auea` without it is ignored. With `auec`
  // "A" and no `auea`, the text is "A，", since the separator is added regardless.
  if (!info.auec) return;
  std::string text = *info.auec + "\xEF\xBC\x8C" + info.auea.value_or("");  // "，"
  if (!core.send_event(EventKind::message(text))) {
    ZLOG_ERROR(target, "{}", "ChangePass event send error");
  }
  // Added after the event was sent, so only the printed copy ends in a newline. The flush makes
  // the line appear at once even when stdout is buffered.
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

base::Expected<std::vector<Account>, SdkError> read_login_accounts(
    const AccountResponse& response) {
  auto inner = wire::collect_accounts(response);
  if (!inner) return base::unexpected(std::move(inner).error());
  auto accounts = wire::select_login_accounts(*inner);
  // An empty selection is turned into an error here, so a successful result holds at least one
  // account.
  if (accounts.empty()) return base::unexpected(SdkError(SdkError::Kind::NoTradeAccountError));
  return accounts;
}

base::Result<std::vector<Account>> login(session::SdkCore& core, const std::string& personal_id,
                                         const std::string& password, const std::string& cert_path,
                                         const std::optional<std::string>& cert_pass) {
  ZLOG_INFO(log::targets::kClient, "[login] personal_id={}", personal_id);

  // Without a certificate password the personal id is tried as the password. Loading comes first,
  // so a bad path or password fails before any connection is made.
  auto identity =
      session::load_signing_identity(cert_path, cert_pass.value_or(personal_id), personal_id);
  if (!identity) return base::unexpected(std::move(identity).error());
  core.set_signing_identity(*identity);

  // First request: the password. The connection is made under the
  // connector's lock; the call waits for its reply without it.
  std::shared_ptr<Link> link;
  // Fills `link` as a side effect; it is set whenever this returns a reply, and
  // begin_login_session relies on it later.
  auto first = [&]() -> base::Result<json::Value> {
    auto connected = connect_for_login(core, *identity);
    if (!connected) return base::unexpected(std::move(connected).error());
    link = std::move(*connected);
    auto reply = session::call(
        core, protocol::operations::call_login_authn,
        wire::serialize(wire::AuthenticatePhase1::make(personal_id, password, core.version())));
    // A refused password request returns its error without a LoginFailed event; only the second
    // request sends one.
    if (!reply) return base::unexpected(login_error2(reply.error()));
    return reply;
  }();
  if (!first) return base::unexpected(std::move(first).error());
  auto first_reply = wire::read_account_response(std::move(*first));
  if (!first_reply) return base::unexpected(SdkError(SdkError::Kind::LoginError));
  report_password_notice(core, first_reply->personal_info, kAuthTarget);
  ZLOG_INFO(log::targets::kClient, "this account require 2fa");

  const session::SigningIdentity& id = **identity;
  // The certificate is judged after the password was accepted and its notice reported. A
  // certificate whose end time equals the current time already counts as expired.
  if (id.not_after() <= std::chrono::system_clock::now()) {
    return base::unexpected(SdkError(base::CertError{base::CertError::Kind::CertExpiredError}));
  }
  if (!id.subject_matches(personal_id)) {
    return base::unexpected(SdkError(base::CertError{base::CertError::Kind::SubjectNotMatchError}));
  }

  // Second request: the personal id signed with the certificate's key.
  auto second = [&]() -> base::Result<json::Value> {
    // The personal id is passed as plain text and is also the exact text that gets signed, so the
    // two must stay the same string.
    auto reply =
        session::call(core, protocol::operations::call_login_signed_authn,
                      wire::serialize(wire::AuthenticatePhase2::make(
                          personal_id, personal_id, id.sign(personal_id), id.serial_text())));
    if (!reply) {
      send_event(core, EventKind{EventKind::Kind::LoginFailed}, "send login failed error");
      return base::unexpected(login_error2(reply.error()));
    }
    return reply;
  }();
  if (!second) return base::unexpected(std::move(second).error());

  // The personal record comes from the first reply, not the second, and is stored before the
  // second reply is read.
  core.set_personal_info(first_reply->personal_info);
  auto second_reply = wire::read_account_response(std::move(*second));
  if (!second_reply) return base::unexpected(SdkError(SdkError::Kind::LoginError));
  auto accounts = read_login_accounts(*second_reply);
  if (!accounts) return base::unexpected(std::move(accounts).error());

  // The session begins only with a usable account.
  if (auto begun = begin_login_session(core, wire::kLoginClerk, link, kAuthTarget); !begun) {
    return base::unexpected(std::move(begun).error());
  }
  return std::move(*accounts);
}

// Returns the link to use for a login, reusing a connection that is already up. One lock covers
// the check, the connect and the reading of the link, so no other holder of that lock can swap the
// connection in between. A given identity is set before connecting; a null one is skipped.
base::Result<std::shared_ptr<Link>> connect_for_login(session::SdkCore& core,
                                                      const IdentityRef& identity) {
  auto lock = core.lock_connector();
  if (identity) lock->set_signing_identity(identity);
  if (!lock->connected()) {
    auto connected = lock->connect();
    if (!connected) return base::unexpected(std::move(connected).error());
  }
  return lock->link();
}

// The session flag and the clerk are set before the LoggedIn event goes out, so a listener that
// reacts to it finds them in place. The connection is confirmed last, so one that ended while the
// product tables were loading still fails the login, even though LoggedIn was already sent.
base::Result<void> begin_login_session(session::SdkCore& core, const char* clerk,
                                       const std::shared_ptr<Link>& link,
                                       std::string_view target) {
  core.session_alive().store(true);
  core.set_clerk(clerk);
  send_event(core, EventKind{EventKind::Kind::LoggedIn}, "send ws connected info error", target);
  // The product lists: their failures never fail the login.
  (void)load_option_mapping(core);
  (void)load_future_mapping(core);
  return confirm_login_connection(core, link);
}

// Succeeds only if `link` is still the connector's current link and is alive. A null link, a dead
// one or one replaced by a newer connection gives LoginError2 with the connection-closed text.
base::Result<void> confirm_login_connection(session::SdkCore& core,
                                            const std::shared_ptr<Link>& link) {
  bool current = false;
  {
    auto lock = core.lock_connector();
    current = link != nullptr && lock->link() == link;
    if (current && link->alive.load()) return {};
  }
  // Its end may reach the event listener only later: the session of this
  // login is cleared here, unless a newer connection has taken over.
  if (current) core.session_alive().store(false);
  ZLOG_WARN(kAuthTarget, "the connection ended before the login finished");
  return base::unexpected(
      login_error2(base::Error(base::TransportError::ConnectionClosed)));
}

// Ends the session and stops the connector; the result is true on every path. The attempt is
// announced first, and a failed send does not hold up the rest.
bool logout(session::SdkCore& core) {
  ZLOG_INFO(log::targets::kClient, "[logout] user manually logout");
  send_event(core, EventKind{EventKind::Kind::LogoutAttempt}, "send logout info error");
  // Cleared before the connector is stopped, so the session already reads as over by the time the
  // connection goes down.
  core.session_alive().store(false);
  core.set_personal_info(std::nullopt);
  {
    // The inner scope releases the connector before the log is flushed, so other threads do not
    // wait on file writes.
    auto lock = core.lock_connector();
    lock->stop();
  }
  log::flush();  // the session's lines are in the files when logout returns
  return true;
}

}  // namespace zelto::session
