#pragma once
// Login with password and certificate, and logout.
//
// login: loads the certificate (the personal id opens it when no certificate
// password is given), installs it in the SDK core and the connector,
// connects when the connection is down, sends the two authentication
// requests ("AthMFAAUTHN"; the second carries the signature of the personal
// id and the certificate serial) and returns the usable accounts. The
// session flag, the request clerk "32800" and the logged-in event are set
// only once the accounts are read and one is usable; the first reply's
// personal record is kept as soon as that reply is read.
//
// logout: reports the attempt to the event listener, clears the session and
// the personal record and stops the connection; no request is sent.
//
// After a successful login the futures/options product tables are loaded
// (see symbol_tables.h); their failures never fail the login, but a login
// whose connection ended before it returns fails (confirm_login_connection).
//
// Both run without the interpreter lock and without any SDK lock held by the
// caller; the connector's lock is taken only around the connect, stop and
// each send, never while a reply is awaited.

#include "core/base/errors.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"

namespace zelto::session {

inline constexpr std::string_view kAuthTarget = "sdk_core::zelto::zelto_sdk::auth::auth";

base::Result<std::vector<wire::Account>> login(session::SdkCore& core,
                                               const std::string& personal_id,
                                               const std::string& password,
                                               const std::string& cert_path,
                                               const std::optional<std::string>& cert_pass);

bool logout(session::SdkCore& core);

// The password-change notice of an authentication reply, when it holds one
// (auec, then "，", then auea): a free-message event ("201") and a line on
// standard output. A failed event send is logged under `target`.
void report_password_notice(session::SdkCore& core, const wire::PersonalInfo& info,
                            std::string_view target);

// Connects when the connection is down and gives the link a login's
// requests go over, all under the connector's lock; `identity`, when not null,
// is installed in the connector first.
base::Result<std::shared_ptr<Link>> connect_for_login(session::SdkCore& core,
                                                      const IdentityRef& identity);

// The end of a login whose accounts are read: the session flag, the request
// clerk and the logged-in event (a failed send logged under `target`), the
// futures/options product tables (their failures never fail the login), then
// confirm_login_connection on `link`.
base::Result<void> begin_login_session(session::SdkCore& core, const char* clerk,
                                       const std::shared_ptr<Link>& link,
                                       std::string_view target);

// The last step of a login on `link`, the connection its requests went over:
// a login whose connection has ended (or been replaced) by now has no session
// to offer, so it fails with LoginError2 and the ConnectionClosed text, and
// clears the session flag it set (unless a newer connection is current).
base::Result<void> confirm_login_connection(session::SdkCore& core,
                                            const std::shared_ptr<Link>& link);

// The accounts a login reply offers, in reply order (the login account
// selection); EmptyTargetResponseError without a list, ResponseParseError for
// an unreadable entry, NoTradeAccountError when none is usable.
base::Expected<std::vector<wire::Account>, base::SdkError> read_login_accounts(
    const wire::AccountResponse& response);

}  // namespace zelto::session
