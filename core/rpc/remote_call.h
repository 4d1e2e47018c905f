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

#include "core/connector/errors.h"
#include "core/connector/ws_connector.h"
#include "core/transport/waiting_call_registry.h"

namespace zelto::rpc {

enum class Form { Waiting, SendOnly };

// The constants of one catalogued remote call.
struct Operation {
  std::string_view name;  // e.g. "send_place_order"
  std::string_view oprn;  // "_oprn"
  std::string_view intf;  // "_intf"; empty: no "_intf" member
  bool sign;
  Form form;
};

// The reply channel of a sent call; moved, never copied.
struct PendingReply {
  transport::ReplyReceiver receiver;
};

// The waiting form. `payload` is the payload object its writer produced.
connector::Result<nlohmann::json> method_call(connector::WsConnector& connector,
                                              const Operation& operation,
                                              nlohmann::json payload);

// The send-only form.
connector::Result<PendingReply> send_method_call(connector::WsConnector& connector,
                                                 const Operation& operation,
                                                 nlohmann::json payload);

// Waits for a pending reply (no lock of the SDK held) and checks its status:
// the reply, ConnectionClosed, Timeout or the status's ResponseError.
connector::Result<nlohmann::json> await_reply(PendingReply& pending,
                                              transport::WaitLimits limits =
                                                  transport::kPendingWaitLimits);

}  // namespace zelto::rpc
