#pragma once
// Remote method calls. Every form refuses at once when the connector is not
// connected, takes the next call id, frames the request (header + payload,
// signed when the operation signs and an identity is loaded), registers the
// call id and sends the frame.
//
// The SDK operations use `call` and `send_call` (at the end of this file),
// which take the connector's lock themselves and never hold it while waiting.
// The connector forms below take a connector whose lock the caller holds, for
// callers that keep the connection in hand across several steps:
//   method_call       then waits for the reply (the caller keeps the lock)
//                     and returns it after the reply status check;
//   send_method_call  returns the PendingReply at once; the caller releases
//                     the lock and then waits with await_reply.
// Log lines show the frame with secrets masked.
#include <chrono>
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/protocol/catalogue.h"
#include "core/session/sdk_core.h"
#include "core/session/waiting_call_registry.h"
#include "core/session/ws_connector.h"
#include "core/wire/flat_payload.h"

namespace zelto::session {

using protocol::Operation;

// The reply channel of a sent call and how long await_reply waits for it
// (the connector's call timeout); moved, never copied.
struct PendingReply {
  session::ReplyReceiver receiver;
  std::chrono::nanoseconds timeout = session::kCallTimeout;
  std::string call_id;  // for log lines
};

// The waiting form. `payload` is the payload object its writer produced.
base::Result<nlohmann::json> method_call(session::WsConnector& connector,
                                         const Operation& operation, nlohmann::json payload);

// The send-only form.
base::Result<PendingReply> send_method_call(session::WsConnector& connector,
                                            const Operation& operation, nlohmann::json payload);

// Waits for a pending reply (no lock of the SDK held) and checks its status:
// the reply, ConnectionClosed, Timeout (after the pending reply's timeout, or
// `limits`), Interrupted, or the status's ResponseError.
base::Result<nlohmann::json> await_reply(PendingReply& pending);
base::Result<nlohmann::json> await_reply(PendingReply& pending, session::WaitLimits limits);
// The same wait, with the reply as it came and its status not yet checked,
// for a caller that reads it on the fast value backend.
base::Result<Raw> await_raw_reply(PendingReply& pending);
base::Result<Raw> await_raw_reply(PendingReply& pending, session::WaitLimits limits);

// The calls of the SDK operations, on the SDK core. Both sign the payload
// (when the operation signs) before they take the connector's lock, hold it
// only for the call id, the registration and the send, and never while
// waiting, so a slow reply delays no other call on the same core.
//   call       waits for the reply and returns it after the status check;
//   send_call  returns the pending reply for await_reply.
// Every wait ends: with the reply, the connection's end, the connector's call
// timeout, or the thread's interrupt check (core/base/wait_interrupt.h); a
// thread already interrupted sends nothing more (Interrupted).
base::Result<nlohmann::json> call(SdkCore& core, const Operation& operation,
                                  nlohmann::json payload);
base::Result<PendingReply> send_call(SdkCore& core, const Operation& operation,
                                     nlohmann::json payload);
// The same for a payload written as text, the form of the order-changing calls:
// signed, written and framed with no object built.
base::Result<PendingReply> send_call(SdkCore& core, const Operation& operation,
                                     wire::FlatPayload payload);
// As call, with the reply as it came and its status not yet checked, for a
// caller that reads it on the fast value backend (protocol/status.h checks it).
base::Result<Raw> call_unchecked(SdkCore& core, const Operation& operation,
                                 nlohmann::json payload);

// A reply frame read on the caller's thread: its body, or why the call fails
// (a "text/html" reply, a body that does not read).
base::Result<nlohmann::json> reply_body(const Raw& reply);

// Writes the time since `start` as "<prefix><elapsed>" under "client": the
// elapsed-time line of a call, written whatever its outcome.
void log_elapsed(std::string_view prefix, std::chrono::steady_clock::time_point start);

}  // namespace zelto::session
