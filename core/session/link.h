#pragma once
// One connection of the connector and what belongs to it alone: the WebSocket,
// the calls waiting for replies on it, and whether calls may still be made on
// it. Each connect makes a new Link, so the end of an old connection can only
// cancel its own calls and clear its own flag, never a newer connection's.
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/session/waiting_call_registry.h"
#include "core/net/websocket_connection.h"

namespace zelto::session {

struct Link {
  Link(std::uint64_t n, std::shared_ptr<net::WebSocketConnection> c,
       std::shared_ptr<session::WaitingCallRegistry> calls)
      : number(n), ws(std::move(c)), registry_owner(std::move(calls)), registry(*registry_owner) {}

  const std::uint64_t number;  // 1 for a connector's first connection, then 2, ...
  const std::shared_ptr<net::WebSocketConnection> ws;
  // Shared with the connection's I/O thread, which hands replies to their calls.
  const std::shared_ptr<session::WaitingCallRegistry> registry_owner;
  session::WaitingCallRegistry& registry;
  // True from connect until the connector stops the link or its
  // incoming-message thread ends; remote calls are refused once it is false.
  std::atomic<bool> alive{true};
  // Set by the connector's stop: the link was ended on purpose.
  std::atomic<bool> stopped{false};
};

}  // namespace zelto::session
