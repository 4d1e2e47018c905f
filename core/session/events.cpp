/*
 * Turns an EventKind into its code text and its display text. The code table is indexed by
 * enumerator order with one gap, so adding or reordering kinds means changing the table and the
 * index arithmetic together.
 */
#include "core/session/events.h"

#include <array>

namespace zelto::session {

namespace {
// Event codes of every kind but LogoutAttempt, which has none.
constexpr std::array<std::uint32_t, 9> kCodes = {200, 303, 100, 300, 302, 301, 500, 201, 400};
}  // namespace

std::string EventKind::code_text() const {
  const auto n = static_cast<std::size_t>(kind);
  if (kind == Kind::LogoutAttempt) return {};
  // LogoutAttempt has position 2 and no entry, so later kinds shift down by one: LoginFailed (1)
  // reads index 1, "303"; Connected (3) reads index 2, "100"; UserDefWarning (9) reads index 8,
  // "400".
  return std::to_string(kCodes[n < 2 ? n : n - 1]);
}

std::string EventKind::display() const {
  switch (kind) {
    case Kind::LoggedIn: return "logged in";
    case Kind::LoginFailed: return "login failed";
    case Kind::LogoutAttempt: return "logout attempt";
    case Kind::Connected: return "connected";
    case Kind::Disconnect: return "disconnect";
    case Kind::ManualDisconnect: return "manual disconnect";
    case Kind::PongMissed: return "pong missed";
    case Kind::Error: return "error";
    case Kind::Message: return text;
    case Kind::UserDefWarning:
      return "[委託單資訊] 自訂欄位長度超過10位元，您的文字[" + text +
             "]，系統將進行自動截取；請檢視自訂欄位的長度。";
  }
  return {};
}

}  // namespace zelto::session
