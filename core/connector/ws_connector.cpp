#include "core/connector/ws_connector.h"

#include <system_error>
#include <thread>
#include <utility>

#include "core/log/log.h"

namespace zelto::connector {

namespace {
constexpr std::string_view kTarget = "sdk_core::zelto::ws_connector";
}

WsConnector::WsConnector(ConnectorSettings settings) : settings_(std::move(settings)) {}

WsConnector::~WsConnector() {
  stop();
  ZLOG_INFO(kTarget, "dropping zelto websocket connector");
}

Result<void> WsConnector::connect() {
  auto [transport_sender, transport_receiver] = util::make_channel<transport::TransportMessage>();
  auto [control_sender, control_receiver] = util::make_channel<StopRequest>(kControlCapacity);

  auto ws = transport::WebSocketConnection::connect(settings_.url, settings_.sdk_id,
                                                    std::move(transport_sender),
                                                    settings_.heartbeat);
  if (!ws) return unexpected(std::move(ws).error());

  auto link = std::make_shared<Link>(++links_made_, std::move(*ws));

  if (!settings_.internal_events.send(InternalEvent{EventKind{EventKind::Kind::Connected}})) {
    ZLOG_ERROR(kTarget, "send ws connected info error");
  }

  // One connection at a time: a previous one still open is ended as by stop.
  // Its incoming-message thread also sees its control channel released.
  if (link_ && link_->alive.load()) {
    link_->stopped.store(true);
    link_->alive.store(false);
    link_->ws->shutdown();
  }
  link_ = link;
  current_link_->store(link->number);
  {
    std::lock_guard lock(control_mutex_);
    control_sender_ = std::move(control_sender);
  }

  // Frames that arrive meanwhile wait in the transport channel.
  std::this_thread::sleep_for(settings_.settle_pause);

  ZLOG_TRACE(kTarget, "Starting handle_incoming_messages");
  IncomingContext context{std::move(control_receiver), std::move(transport_receiver),
                          settings_.internal_events,   settings_.sdk_events,
                          settings_.sdk_id,            settings_.timeout,
                          link,                        settings_.converter};
  try {
    std::thread(handle_incoming_messages, std::move(context)).detach();
  } catch (const std::system_error& e) {
    // No thread: the connection cannot be served, so it is ended here.
    ZLOG_ERROR(kTarget, "cannot start the incoming-message thread: {}", e.what());
    link->alive.store(false);
    link->ws->shutdown();
    return unexpected(Error::message(std::string("cannot start the incoming-message thread: ") +
                                     e.what()));
  }
  return {};
}

void WsConnector::stop() {
  if (link_) {
    link_->stopped.store(true);
    link_->alive.store(false);
    link_->ws->shutdown();
  }
  std::lock_guard lock(control_mutex_);
  if (!control_sender_) return;
  // Fails at once when the incoming-message thread has already ended.
  (void)control_sender_.try_send(StopRequest{});
}

bool WsConnector::connected() const { return link_ && link_->alive.load(); }

}  // namespace zelto::connector
