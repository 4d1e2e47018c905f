#include "core/session/remote_call.h"

#include <memory>
#include <string>
#include <utility>

#include "core/base/debug_text.h"
#include "core/base/duration_text.h"
#include "core/base/wait_interrupt.h"
#include "core/json/secret_mask.h"
#include "core/log/log.h"
#include "core/protocol/incoming.h"
#include "core/protocol/request_frame.h"
#include "core/protocol/status.h"
#include "core/session/request_signer.h"
#include "core/wire/flat_payload.h"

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

// The payload as it is sent and, when a log line shows it, as it is shown
// (secrets masked): written before any lock is taken.
struct PayloadText {
  std::string sent;
  std::string shown;
};

bool shows_frame(bool waiting) {
  return log::enabled(log::Level::Debug) || (waiting && log::enabled(log::Level::Trace));
}

PayloadText write_payload(const nlohmann::json& payload, bool waiting) {
  PayloadText text{protocol::compact_json(payload), {}};
  if (shows_frame(waiting)) text.shown = protocol::printable_frame({}, payload, text.sent);
  return text;
}

PayloadText write_payload(const wire::FlatPayload& payload, bool waiting) {
  PayloadText text{payload.text(), {}};
  if (shows_frame(waiting)) text.shown = protocol::printable_frame({}, payload, text.sent);
  return text;
}

// A call registered on a connection, its frame handed to the I/O thread.
struct Posted {
  std::shared_ptr<Link> link;
  std::string call_id;
  session::ReplyReceiver receiver;
};

// What must be serial, under the connector's lock: the connected check, the
// call id, the registration (so a reply can never beat it), the header and the
// hand-off of the frame to the I/O thread, so call ids reach the socket (and
// their "[method call]" lines the log) in the order they were taken. Nothing
// here waits, not even for the write: a frame that is not written answers its
// call through the call's own reply channel, with the write's error, and takes
// the call's registry entry away (as a refused send does here).
Result<Posted> register_and_post(session::WsConnector& connector, const Operation& op,
                                 const PayloadText& text) {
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
  std::string frame = protocol::build_header(op.oprn, call_id, op.intf);
  if (!text.shown.empty()) ZLOG_DEBUG(kTarget, "[method call] = {}{}", frame, text.shown);
  frame += text.sent;
  auto posted = link->ws->post_text(
      std::move(frame), [registry = link->registry_owner, call_id](base::Error error) {
        registry->fail_call(call_id, std::move(error));
      });
  if (!posted) {
    link->registry.deregister_call(call_id);
    return unexpected(std::move(posted).error());
  }
  return Posted{std::move(link), std::move(call_id), std::move(receiver)};
}

// The rest needs no lock: the waiting form's Trace lines.
Result<Sent> finish_send(Posted posted, PayloadText& text, bool waiting) {
  Sent out{std::move(posted.call_id), std::move(posted.receiver), {}};
  if (waiting && log::enabled(log::Level::Trace)) {
    ZLOG_TRACE(kTarget, "sent method call to browser via websocket");
    out.debug_text = std::move(text.shown);
    ZLOG_TRACE(kTarget, "waiting for response from call registry: {} {}", out.call_id,
               base::debug_quoted(first_chars(out.debug_text, kDebugChars)));
  }
  return out;
}

// Both steps, for a caller that holds the connector's lock.
Result<Sent> send_request(session::WsConnector& connector, const Operation& op,
                          const nlohmann::json& payload, bool waiting) {
  auto text = write_payload(payload, waiting);
  auto posted = register_and_post(connector, op, text);
  if (!posted) return unexpected(std::move(posted).error());
  return finish_send(std::move(*posted), text, waiting);
}

}  // namespace

Result<nlohmann::json> reply_body(const session::Raw& reply) {
  auto frame = protocol::decode_incoming_frame(reply.frame);
  if (frame.kind == protocol::IncomingMessage::Kind::MethodReply) return std::move(frame.body);
  if (frame.kind == protocol::IncomingMessage::Kind::FailedReply && frame.error) {
    if (frame.error->kind == base::SdkError::Kind::ResponseParseError) {
      ZLOG_ERROR(kTarget, "Incoming reply for call {} could not be read ({}), the call fails: {}",
                 frame.call_id, frame.error->err, json::frame_text_for_log(reply.frame));
    }
    return unexpected(Error(std::move(*frame.error)));
  }
  // Not reached: only frames with a reply header are handed to calls.
  return unexpected(Error(base::SdkError(base::SdkError::Kind::ResponseParseError,
                                         "not a reply: " + frame.reason)));
}

namespace {

Result<nlohmann::json> checked(Result<session::Raw> item) {
  if (!item) return unexpected(std::move(item).error());
  auto body = reply_body(*item);
  if (!body) return unexpected(std::move(body).error());
  auto status = protocol::check_reply_status(std::move(*body));
  if (!status) return unexpected(Error(std::move(status).error()));
  return std::move(*status);
}

template <class Payload>
void sign_for(const Operation& op, const IdentityRef& identity, Payload& payload) {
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
  return checked(await_raw_reply(pending, limits));
}

Result<session::Raw> await_raw_reply(PendingReply& pending) {
  return await_raw_reply(pending, session::WaitLimits{pending.timeout});
}

Result<session::Raw> await_raw_reply(PendingReply& pending, session::WaitLimits limits) {
  auto item = session::await_pending_reply(limits, pending.receiver);
  (void)abandoned(item, pending.call_id);
  return item;
}

// The SDK core's forms: the payload text is written before the connector's
// lock is taken, and the write is waited for after it is released.
template <class Payload>
Result<Sent> send_on_core(SdkCore& core, const Operation& operation, Payload& payload,
                          bool waiting, std::chrono::nanoseconds& timeout) {
  auto text = write_payload(payload, waiting);
  auto posted = [&] {
    auto lock = core.lock_connector();
    timeout = lock->timeout();
    return register_and_post(*lock, operation, text);
  }();
  if (!posted) return unexpected(std::move(posted).error());
  return finish_send(std::move(*posted), text, waiting);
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

namespace {
template <class Payload>
Result<PendingReply> send_without_waiting(SdkCore& core, const Operation& operation,
                                          Payload& payload) {
  if (base::interrupted()) return unexpected(Error(TransportError::Interrupted));
  sign_for(operation, core.signing_identity(), payload);
  std::chrono::nanoseconds timeout{};
  auto sent = send_on_core(core, operation, payload, false, timeout);
  if (!sent) return unexpected(std::move(sent).error());
  return PendingReply{std::move(sent->receiver), timeout, std::move(sent->call_id)};
}
}  // namespace

Result<PendingReply> send_call(SdkCore& core, const Operation& operation, nlohmann::json payload) {
  return send_without_waiting(core, operation, payload);
}

Result<PendingReply> send_call(SdkCore& core, const Operation& operation,
                               wire::FlatPayload payload) {
  return send_without_waiting(core, operation, payload);
}

void log_elapsed(std::string_view prefix, std::chrono::steady_clock::time_point start) {
  ZLOG_INFO(log::targets::kClient, "{}{}", prefix,
            base::duration_text(std::chrono::steady_clock::now() - start));
}

}  // namespace zelto::session
