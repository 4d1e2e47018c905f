#pragma once
// The remote method call in its two forms. Both take the connector (its lock
// held by the caller), the operation's constants and the payload object,
// refuse at once when the connector is not connected, take the next call id,
// frame the request (header + payload, signed when the operation signs and an
// identity is loaded), register the call id and send the frame.
//   method_call       then waits for the reply (the caller keeps the lock)
//                     and returns it after the reply status check;
//   send_method_call  returns the PendingReply at once; the caller releases
//                     the locks and then waits with await_reply.
// Log lines show the frame with secrets masked.
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/base/errors.h"
#include "core/session/ws_connector.h"
#include "core/protocol/catalogue.h"
#include "core/session/waiting_call_registry.h"

namespace zelto::session {

using protocol::Operation;

// The reply channel of a sent call; moved, never copied.
struct PendingReply {
  session::ReplyReceiver receiver;
};

// The waiting form. `payload` is the payload object its writer produced.
base::Result<nlohmann::json> method_call(session::WsConnector& connector,
                                              const Operation& operation,
                                              nlohmann::json payload);

// The send-only form.
base::Result<PendingReply> send_method_call(session::WsConnector& connector,
                                                 const Operation& operation,
                                                 nlohmann::json payload);

// Waits for a pending reply (no lock of the SDK held) and checks its status:
// the reply, ConnectionClosed, Timeout or the status's ResponseError.
base::Result<nlohmann::json> await_reply(PendingReply& pending,
                                              session::WaitLimits limits =
                                                  session::WaitLimits{session::kCallTimeout});

}  // namespace zelto::session
