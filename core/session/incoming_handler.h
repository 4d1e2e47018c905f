#pragma once
// The incoming-message thread of one connection: the only reader of the
// connection's transport channel. It hands each reply to the call waiting for
// its call id, turns pushed order and fill reports into SDK events, logs and
// drops everything else, reports missed pongs, and when the connection ends
// cancels the connection's waiting calls and reports the disconnect.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/session/link.h"
#include "core/session/push_converter.h"
#include "core/session/sdk_event.h"
#include "core/net/transport_message.h"
#include "core/base/channel.h"

namespace zelto::session {

// The connector's request to end the incoming-message thread.
struct StopRequest {};
using ControlSender = base::Sender<StopRequest>;
using ControlReceiver = base::Receiver<StopRequest>;
inline constexpr std::size_t kControlCapacity = 100;
// Frames read from the connection and not yet handled: at most this many. When
// the incoming-message thread falls behind, the I/O thread waits for room and
// the server's further frames stay in the socket, so memory does not grow with
// what the server sends. The incoming-message thread never waits for the I/O
// thread while it handles frames, so the wait always ends.
inline constexpr std::size_t kTransportCapacity = 1024;
// How long the thread waits for the next transport message: in effect without
// limit (an idle connection is healthy; the heartbeat watches it), and apart
// from the call timeout, which bounds the calls, not the connection.
inline constexpr std::chrono::nanoseconds kTransportWaitLimit = std::chrono::seconds(100'000'000);

struct IncomingContext {
  ControlReceiver control;
  net::TransportReceiver transport;
  InternalEventSender internal_events;
  SdkEventSender sdk_events;
  std::optional<std::uint32_t> sdk_id;
  std::chrono::nanoseconds timeout;
  std::shared_ptr<Link> link;
  PushConverter converter;  // empty: default_push_converter()
  // The number of the connector's current connection (see WsConnector).
  std::shared_ptr<const std::atomic<std::uint64_t>> current_link;
};

// The thread body. Never throws; every frame, readable or not, leaves the
// loop running. The end sequence runs exactly once.
void handle_incoming_messages(IncomingContext context);

}  // namespace zelto::session
