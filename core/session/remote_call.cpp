#include "core/session/remote_call.h"

#include <memory>
#include <string>
#include <utility>

#include "core/base/debug_text.h"
#include "core/base/duration_text.h"
#include "core/base/wait_interrupt.h"
#include "core/log/log.h"
#include "core/protocol/request_frame.h"
#include "core/protocol/status.h"
#include "core/session/request_signer.h"

namespace zelto::session {

using base::Error;
using base::Result;
using base::TransportError;
using base::unexpected;

namespace {
constexpr std::string_view kTarget = "sdk_core::zelto::ws_connector";
constexpr std::size_t kDebugChars = 400;

// The first `n` characters (not bytes) of a UTF-8 text.
std::string_view first_chars(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t chars = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (chars == n) break;
      ++chars;
    }
  }
  return text.substr(0, i);
}

struct Sent {
  std::string call_id;
  session::ReplyReceiver receiver;
  std::string debug_text;  // the masked payload, for the waiting form's Trace lines
};

// A call registered on a connection, not yet sent.
struct Registered {
  std::shared_ptr<Link> link;
  std::string call_id;
  session::ReplyReceiver receiver;
};

// What must be serial, under the connector's lock: the connected check, the
// call id and the registration, so a reply can never beat its registration.
Result<Registered> register_request(session::WsConnector& connector) {
  auto link = connector.link();
  if (!link || !link->alive.load()) return unexpected(Error(TransportError::ConnectionClosed));
  std::string call_id = protocol::request_id_text(connector.next_call_id());
  auto receiver = link->registry.register_call(call_id);
  // The connection's end clears `alive` before it cancels the registered
  // calls: a call registered too late for the cancel sees the flag here.
  if (!link->alive.load()) {
    link->registry.deregister_call(call_id);
    return unexpected(Error(TransportError::ConnectionClosed));
  }
  return Registered{std::move(link), std::move(call_id), std::move(receiver)};
}

// The rest needs no lock: header, frame, its log line and the send, which
// waits for the I/O thread's write.
// The payload comes signed when the operation signs (the signature covers
// payload values only, so it is made before the connector's lock is taken).
Result<Sent> send_registered(Registered registered, const Operation& op,
                             const nlohmann::json& payload, bool waiting) {
  auto& [link, call_id, receiver] = registered;
  const std::string header = protocol::build_header(op.oprn, call_id, op.intf);
  const std::string frame = protocol::compose_frame(header, payload);
  std::string shown;
  if (log::enabled(log::Level::Debug) || (waiting && log::enabled(log::Level::Trace))) {
    shown = protocol::printable_frame(header, payload, frame);
    ZLOG_DEBUG(kTarget, "[method call] = {}", shown);
  }
  if (auto sent = link->ws->send_text(frame); !sent) {
    link->registry.deregister_call(call_id);
    return unexpected(std::move(sent).error());
  }
  Sent out{std::move(call_id), std::move(receiver), {}};
  if (waiting && log::enabled(log::Level::Trace)) {
    ZLOG_TRACE(kTarget, "sent method call to browser via websocket");
    out.debug_text = shown.substr(header.size());
    ZLOG_TRACE(kTarget, "waiting for response from call registry: {} {}", out.call_id,
               base::debug_quoted(first_chars(out.debug_text, kDebugChars)));
  }
  return out;
}

// Both steps, for a caller that holds the connector's lock.
Result<Sent> send_request(session::WsConnector& connector, const Operation& op,
                          const nlohmann::json& payload, bool waiting) {
  auto registered = register_request(connector);
  if (!registered) return unexpected(std::move(registered).error());
  return send_registered(std::move(*registered), op, payload, waiting);
}

Result<nlohmann::json> checked(Result<session::Raw> item) {
  if (!item) return unexpected(std::move(item).error());
  auto status = protocol::check_reply_status(std::move(session::reply_value(*item)));
  if (!status) return unexpected(Error(std::move(status).error()));
  return std::move(*status);
}

void sign_for(const Operation& op, const IdentityRef& identity, nlohmann::json& payload) {
  if (op.sign && identity) session::sign_request(identity, payload);
}

// A wait that ended without an answer: the call is abandoned (its late
// reply, if any, is logged and dropped by the incoming-message thread).
bool abandoned(const Result<session::Raw>& item, std::string_view call_id) {
  if (item) return false;
  if (item.error() == Error(TransportError::Timeout)) {
    ZLOG_WARN(kTarget, "call {} got no reply in time: {}", call_id, item.error().display());
    return true;
  }
  if (item.error() == Error(TransportError::Interrupted)) {
    ZLOG_INFO(kTarget, "call {} stopped waiting: {}", call_id, item.error().display());
    return true;
  }
  return false;
}

// The waiting form's wait: no lock of the SDK held.
Result<session::Raw> wait_raw(Sent& sent, std::chrono::nanoseconds timeout) {
  auto item = session::wait_for_call_reply(session::WaitLimits{timeout}, sent.receiver);
  if (!abandoned(item, sent.call_id)) {
    ZLOG_TRACE(kTarget, "received response for: {} {}", sent.call_id,
               base::debug_quoted(sent.debug_text));
  }
  return item;
}

Result<nlohmann::json> wait_checked(Sent& sent, std::chrono::nanoseconds timeout) {
  return checked(wait_raw(sent, timeout));
}
}  // namespace

Result<nlohmann::json> method_call(session::WsConnector& connector, const Operation& operation,
                                   nlohmann::json payload) {
  sign_for(operation, connector.signing_identity(), payload);
  auto sent = send_request(connector, operation, payload, true);
  if (!sent) return unexpected(std::move(sent).error());
  return wait_checked(*sent, connector.timeout());
}

Result<PendingReply> send_method_call(session::WsConnector& connector, const Operation& operation,
                                      nlohmann::json payload) {
  sign_for(operation, connector.signing_identity(), payload);
  auto sent = send_request(connector, operation, payload, false);
  if (!sent) return unexpected(std::move(sent).error());
  return PendingReply{std::move(sent->receiver), connector.timeout(), std::move(sent->call_id)};
}

Result<nlohmann::json> await_reply(PendingReply& pending) {
  return await_reply(pending, session::WaitLimits{pending.timeout});
}

Result<nlohmann::json> await_reply(PendingReply& pending, session::WaitLimits limits) {
  auto item = session::await_pending_reply(limits, pending.receiver);
  (void)abandoned(item, pending.call_id);
  return checked(std::move(item));
}

// The SDK core's forms: only the registration under the connector's lock.
Result<Sent> send_on_core(SdkCore& core, const Operation& operation, const nlohmann::json& payload,
                          bool waiting, std::chrono::nanoseconds& timeout) {
  auto registered = [&] {
    auto lock = core.lock_connector();
    timeout = lock->timeout();
    return register_request(*lock);
  }();
  if (!registered) return unexpected(std::move(registered).error());
  return send_registered(std::move(*registered), operation, payload, waiting);
}

Result<nlohmann::json> call(SdkCore& core, const Operation& operation, nlohmann::json payload) {
  return checked(call_unchecked(core, operation, std::move(payload)));
}

Result<session::Raw> call_unchecked(SdkCore& core, const Operation& operation,
                                    nlohmann::json payload) {
  if (base::interrupted()) return unexpected(Error(TransportError::Interrupted));
  sign_for(operation, core.signing_identity(), payload);
  std::chrono::nanoseconds timeout{};
  auto sent = send_on_core(core, operation, payload, true, timeout);
  if (!sent) return unexpected(std::move(sent).error());
  return wait_raw(*sent, timeout);
}

Result<PendingReply> send_call(SdkCore& core, const Operation& operation, nlohmann::json payload) {
  if (base::interrupted()) return unexpected(Error(TransportError::Interrupted));
  sign_for(operation, core.signing_identity(), payload);
  std::chrono::nanoseconds timeout{};
  auto sent = send_on_core(core, operation, payload, false, timeout);
  if (!sent) return unexpected(std::move(sent).error());
  return PendingReply{std::move(sent->receiver), timeout, std::move(sent->call_id)};
}

void log_elapsed(std::string_view prefix, std::chrono::steady_clock::time_point start) {
  ZLOG_INFO(log::targets::kClient, "{}{}", prefix,
            base::duration_text(std::chrono::steady_clock::now() - start));
}

}  // namespace zelto::session
