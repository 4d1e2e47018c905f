#include "core/session/ws_connector.h"

#include <system_error>
#include <thread>
#include <utility>

#include "core/json/secret_mask.h"
#include "core/log/log.h"
#include "core/protocol/incoming.h"
#include "core/base/thread_census.h"

namespace zelto::session {

namespace {
constexpr std::string_view kTarget = "sdk_core::zelto::ws_connector";

// What the I/O thread does with each received message before the transport
// channel: logs it (so the log keeps the order of arrival), and hands a reply
// whose call waits for it straight to that call, as text; the call reads it on
// its own thread. Everything else goes on to the incoming-message thread.
net::FrameRoute reply_route(std::shared_ptr<WaitingCallRegistry> registry) {
  return [registry = std::move(registry)](std::string& text) {
    // Masked by the log's writer: the I/O thread only copies the text once.
    log::write_later(log::Level::Debug, kTarget, "[ws response body]", text,
                     &json::frame_text_for_log);
    auto call_id = protocol::reply_call_id(text);
    if (!call_id) return false;
    switch (registry->deliver(*call_id, text)) {
      case WaitingCallRegistry::Delivery::Delivered:
        return true;
      case WaitingCallRegistry::Delivery::ReceiverGone:
        // The waiter has gone (it timed out): the reply is dropped.
        ZLOG_WARN(kTarget,
                  "The zelto caller registered a call but then closed its receiving channel");
        return true;
      case WaitingCallRegistry::Delivery::NoEntry:
        break;
    }
    return false;
  };
}
}  // namespace

WsConnector::WsConnector(ConnectorSettings settings) : settings_(std::move(settings)) {}

WsConnector::~WsConnector() {
  stop();
  ZLOG_INFO(kTarget, "dropping zelto websocket connector");
}

base::Result<void> WsConnector::connect() {
  if (closed_for_exit_.load()) return unexpected(base::Error(base::TransportError::ConnectionClosed));
  auto [transport_sender, transport_receiver] =
      base::make_channel<net::TransportMessage>(kTransportCapacity);
  auto [control_sender, control_receiver] = base::make_channel<StopRequest>(kControlCapacity);

  auto registry = std::make_shared<WaitingCallRegistry>();
  auto ws = net::WebSocketConnection::connect(settings_.url, settings_.sdk_id,
                                              std::move(transport_sender), settings_.heartbeat,
                                              settings_.connect_timeout, reply_route(registry));
  if (!ws) return unexpected(std::move(ws).error());

  auto link = std::make_shared<Link>(++links_made_, std::move(*ws), std::move(registry));

  if (!settings_.internal_events.send(InternalEvent{EventKind{EventKind::Kind::Connected}})) {
    ZLOG_ERROR(kTarget, "send ws connected info error");
  }

  std::shared_ptr<Link> previous;
  {
    std::lock_guard lock(link_mutex_);
    if (closed_for_exit_.load()) {
      // The exit stopped the connector while this connection was opened.
      link->alive.store(false);
      link->ws->shutdown();
      return unexpected(base::Error(base::TransportError::ConnectionClosed));
    }
    previous = std::exchange(link_, link);
  }
  // The new connection is the current one before the previous one is ended, so
  // the previous one's disconnect always reads as an older connection's and
  // leaves the new session alone.
  current_link_->store(link->number);

  // One connection at a time: a previous one still open is ended as by stop.
  // Its incoming-message thread also sees its control channel released.
  if (previous && previous->alive.load()) {
    previous->stopped.store(true);
    previous->alive.store(false);
    previous->ws->shutdown();
  }
  {
    std::lock_guard lock(control_mutex_);
    control_sender_ = std::move(control_sender);
  }

  // Frames that arrive meanwhile wait in the transport channel.
  std::this_thread::sleep_for(settings_.settle_pause);

  ZLOG_TRACE(kTarget, "Starting handle_incoming_messages");
  IncomingContext context{std::move(control_receiver), std::move(transport_receiver),
                          settings_.internal_events,   settings_.sdk_events,
                          settings_.sdk_id,            kTransportWaitLimit,
                          link,                        settings_.converter,
                          current_link_};
  settings_.disconnects_owed->fetch_add(1);
  try {
    std::thread([mark = base::ThreadMark(), ctx = std::move(context)]() mutable {
      handle_incoming_messages(std::move(ctx));
    }).detach();
  } catch (const std::system_error& e) {
    // No thread: the connection cannot be served, so it is ended here.
    settings_.disconnects_owed->fetch_sub(1);
    ZLOG_ERROR(kTarget, "cannot start the incoming-message thread: {}", e.what());
    link->alive.store(false);
    link->ws->shutdown();
    return unexpected(base::Error::message(std::string("cannot start the incoming-message thread: ") +
                                     e.what()));
  }
  return {};
}

void WsConnector::stop() { stop_link(link_); }

void WsConnector::close_for_exit() {
  std::shared_ptr<Link> link;
  {
    std::lock_guard lock(link_mutex_);
    closed_for_exit_.store(true);
    link = link_;
  }
  stop_link(link);
}

void WsConnector::stop_link(const std::shared_ptr<Link>& link) {
  if (link) {
    link->stopped.store(true);
    link->alive.store(false);
    link->ws->shutdown();
  }
  std::lock_guard lock(control_mutex_);
  if (!control_sender_) return;
  // Fails at once when the incoming-message thread has already ended.
  (void)control_sender_.try_send(StopRequest{});
}

bool WsConnector::connected() const { return link_ && link_->alive.load(); }

}  // namespace zelto::session
