#pragma once
// The connector: the system's one link to the trading endpoint. It owns the
// call ids, the signing-identity slot and the current connection (a Link);
// connect opens a connection and starts its incoming-message thread, stop
// ends it. The SDK core keeps the connector behind a mutex, the connector's
// lock: connect, stop, the signing-identity slot and every remote call run
// with it held. The incoming-message threads never take it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/session/signing_identity.h"
#include "core/base/errors.h"
#include "core/session/incoming_handler.h"
#include "core/session/link.h"
#include "core/session/push_converter.h"
#include "core/session/sdk_event.h"
#include "core/session/waiting_call_registry.h"
#include "core/net/websocket_connection.h"

namespace zelto::session {

// The pause between opening a connection and starting its incoming-message thread.
inline constexpr std::chrono::milliseconds kSettlePause{500};

struct ConnectorSettings {
  std::string url;  // normalised endpoint URL ("wss://host:port/path")
  std::optional<std::uint32_t> sdk_id;
  std::chrono::nanoseconds timeout = kCallTimeout;  // every reply wait of a call
  // Each opening step (resolve, TCP, TLS, upgrade), per URL of a redirect chain.
  std::chrono::milliseconds connect_timeout = net::kOpenTimeout;
  SdkEventSender sdk_events;
  InternalEventSender internal_events;
  PushConverter converter = default_push_converter();
  net::HeartbeatTiming heartbeat{};
  std::chrono::milliseconds settle_pause = kSettlePause;
  // The Disconnect events that incoming-message threads still owe the event
  // listener: one more for each thread started, one less for each Disconnect
  // the listener takes. A stopped listener ends only when none is owed.
  std::shared_ptr<std::atomic<int>> disconnects_owed = std::make_shared<std::atomic<int>>(0);
};

class WsConnector {
 public:
  explicit WsConnector(ConnectorSettings settings);
  ~WsConnector();  // stop, then "dropping zelto websocket connector"
  WsConnector(const WsConnector&) = delete;
  WsConnector& operator=(const WsConnector&) = delete;

  // Opens a new connection, reports "connected", waits the settle pause and
  // starts the connection's incoming-message thread. On failure the
  // connector is unchanged and the connection's error is returned.
  base::Result<void> connect();

  // Ends the current connection: it counts as disconnected at once (calls are
  // refused, connected() is false), its closing handshake starts and its
  // incoming-message thread is asked to end. Never fails; repeatable.
  void stop();

  // For the exit of the process: the same without the connector's lock, from
  // any thread (calls may hold the lock for their wait), and every later
  // connect fails with ConnectionClosed before it opens anything, so no
  // connection outlives the exit.
  void close_for_exit();

  // Whether remote calls may be made: a connection exists, it was not
  // stopped and its incoming-message thread has not ended.
  bool connected() const;

  // The next call id: 0 first, one more per call, 0 again after 4294967295.
  std::uint32_t next_call_id() { return request_counter_.fetch_add(1); }

  // The current connection (null before the first successful connect).
  std::shared_ptr<Link> link() const { return link_; }

  const session::IdentityRef& signing_identity() const { return signing_identity_; }
  void set_signing_identity(session::IdentityRef identity) {
    signing_identity_ = std::move(identity);
  }

  std::chrono::nanoseconds timeout() const { return settings_.timeout; }
  const std::string& url() const { return settings_.url; }

 private:
  ConnectorSettings settings_;
  session::IdentityRef signing_identity_;
  void stop_link(const std::shared_ptr<Link>& link);

  // link_ is replaced with both the connector's lock and link_mutex_ held, so
  // readers holding either see a whole pointer.
  std::shared_ptr<Link> link_;
  std::mutex link_mutex_;
  // Set by close_for_exit under link_mutex_; connect checks it before it opens
  // a connection and again, under link_mutex_, before it installs one.
  std::atomic<bool> closed_for_exit_{false};
  std::atomic<std::uint32_t> request_counter_{0};
  std::mutex control_mutex_;
  ControlSender control_sender_;
  // The number of the current connection (0 before the first connect), shared
  // with the incoming-message threads: one whose connection ends after a newer
  // connection became current marks its disconnect as an older connection's.
  std::shared_ptr<std::atomic<std::uint64_t>> current_link_ =
      std::make_shared<std::atomic<std::uint64_t>>(0);
  std::uint64_t links_made_ = 0;
};

}  // namespace zelto::session
