#include "core/session/incoming_handler.h"

#include <exception>
#include <string>
#include <utility>

#include "core/json/json.h"
#include "core/json/secret_mask.h"
#include "core/log/log.h"
#include "core/protocol/incoming.h"

namespace zelto::session {

namespace {
constexpr std::string_view kTarget = "sdk_core::zelto::ws_connector";
using Kind = protocol::IncomingMessage::Kind;

// Where a pushed report goes, and the Info line that shows its body.
struct PushRoute {
  PushKind kind;
  const char* log_prefix;
};

PushRoute push_route(Kind kind) {
  switch (kind) {
    case Kind::StockOrderChangeReport:
      return {PushKind::StockOrderChange, "[notify order_change] body="};
    case Kind::StockFillReport:
      return {PushKind::StockFill, "[notify filled] body="};
    case Kind::FutOptOrderReport:
      return {PushKind::FutOptOrder, "[notify] body="};
    case Kind::FutOptOrderChangeReport:
      return {PushKind::FutOptOrderChange, "[notify order_change] body="};
    case Kind::FutOptFillReport:
      return {PushKind::FutOptFill, "[notify filled] body="};
    case Kind::StockOrderReport:
    default:
      return {PushKind::StockOrder, "[notify] body="};
  }
}

class Handler {
 public:
  explicit Handler(IncomingContext c)
      : ctx_(std::move(c)), fast_pushes_(is_default_push_converter(ctx_.converter)) {
    if (!ctx_.converter) ctx_.converter = default_push_converter();
  }

  void run() {
    ZLOG_TRACE(kTarget, "Inside handle_incoming_messages thread");
    while (step()) {
    }
    end();
  }

 private:
  // One turn of the loop; false ends it.
  bool step() {
    std::optional<StopRequest> stop;
    if (ctx_.control.try_recv(stop) != base::RecvStatus::Timeout) {
      // A stop request, or the connector let go of the control channel.
      ZLOG_INFO(kTarget, "Transport incoming message loop received shutdown message");
      return false;
    }
    std::optional<net::TransportMessage> message;
    switch (ctx_.transport.recv_for(ctx_.timeout, message)) {
      case base::RecvStatus::Disconnected:
        ZLOG_ERROR(kTarget, "Transport loop got disconnected from WS's sender (Chrome #{})",
                   net::sdk_id_debug(ctx_.sdk_id));
        return false;
      case base::RecvStatus::Timeout:
        ZLOG_ERROR(kTarget,
                   "Transport loop got a timeout while listening for messages (Chrome #{})",
                   net::sdk_id_debug(ctx_.sdk_id));
        return false;
      case base::RecvStatus::Item:
        break;
    }
    switch (message->kind) {
      case net::TransportMessage::Kind::Shutdown:
        ZLOG_INFO(kTarget, "Received shutdown message inner");
        return false;
      case net::TransportMessage::Kind::PongMissed:
        if (!ctx_.internal_events.send(InternalEvent{EventKind{EventKind::Kind::PongMissed}})) {
          ZLOG_ERROR(kTarget, "Pong missed event send error");
        }
        return true;
      case net::TransportMessage::Kind::Text:
        break;
    }
    // Its "[ws response body]" line was written when the I/O thread read it.
    try {
      if (!fast_frame(message->text)) {
        on_frame(protocol::decode_incoming_frame(message->text), message->text);
      }
    } catch (const std::exception& e) {
      // Nothing below is meant to throw; a frame must never end the thread.
      ZLOG_ERROR(kTarget, "Incoming message could not be handled ({}): {}", e.what(),
                 json::frame_text_for_log(message->text));
    }
    return true;
  }

  void on_frame(protocol::IncomingMessage frame, const std::string& text) {
    switch (frame.kind) {
      case Kind::MethodReply:
        // Only a reply that no call waited for when it was read comes this way.
        dispatch(std::move(frame.call_id), session::Raw{text});
        return;
      case Kind::FailedReply: {
        // A "text/html" reply, or a reply whose body does not read, fails its
        // call: the waiting call gets the error at once.
        if (frame.error && frame.error->kind == base::SdkError::Kind::ResponseParseError) {
          ZLOG_ERROR(kTarget, "Incoming reply for call {} could not be read ({}), the call fails: {}",
                     frame.call_id, frame.error->err, json::frame_text_for_log(text));
        }
        base::Error error = frame.error
                                ? base::Error(*frame.error)
                                : base::Error(base::SdkError(
                                      base::SdkError::Kind::ResponseProtocalError, frame.call_id));
        auto sent = ctx_.link->registry.dispatch_error(std::move(frame.call_id), std::move(error));
        if (!sent) warn_closed_receiver();
        return;
      }
      case Kind::StockOrderReport:
      case Kind::StockOrderChangeReport:
      case Kind::StockFillReport:
      case Kind::FutOptOrderReport:
      case Kind::FutOptOrderChangeReport:
      case Kind::FutOptFillReport: {
        const PushRoute route = push_route(frame.kind);
        return push(route.kind, std::move(frame.body), route.log_prefix);
      }
      case Kind::SystemNotice: {
        const std::string body = json::dump(frame.body);
        ZLOG_INFO(log::targets::kNotify, "[notify] systen body={}", body);
        ZLOG_WARN(kTarget, "[ws system body]{}", body);
        return;
      }
      case Kind::CalendarNotice:
        return;
      case Kind::OtherNotify:
        ZLOG_ERROR(kTarget, "notify else {}, need to handle", json::dump(frame.body));
        return;
      case Kind::Unrouted:
        ZLOG_ERROR(kTarget, "ws else body = {}", json::dump(frame.body));
        return;
      case Kind::Undecodable:
        ZLOG_ERROR(kTarget, "Incoming message isn't recognised as event or method response: {}",
                   json::frame_text_for_log(text));
        return;
    }
  }

  void dispatch(std::string call_id, session::Raw reply) {
    if (!ctx_.link->registry.dispatch_response(std::move(call_id), std::move(reply))) {
      warn_closed_receiver();
    }
  }

  // The reply's waiter has gone (it timed out): the reply is dropped and the
  // connection and the other calls go on.
  void warn_closed_receiver() {
    ZLOG_WARN(kTarget, "The zelto caller registered a call but then closed its receiving channel");
  }

  void push(PushKind kind, nlohmann::json body, std::string_view log_prefix) {
    ZLOG_INFO(log::targets::kNotify, "{}{}", log_prefix, json::dump(body));
    auto text = push_error_text(body);
    deliver(kind, ctx_.converter(kind, std::move(text), std::move(body)));
  }

  // Frames both fast routes take (protocol::decode_fast): a reply (one that no
  // call waited for when the I/O thread read it) goes to the registry as it
  // came; an order or fill report, with the SDK's own converter, gives the same
  // lines and event as push(), its notify line's body written by the log's
  // writer. False leaves the frame to on_frame.
  bool fast_frame(std::string& frame) {
    json::FastDocument body;
    auto decoded = protocol::decode_fast(frame, body);
    switch (decoded.route) {
      case protocol::FastFrame::Route::None:
        return false;
      case protocol::FastFrame::Route::Reply:
        // Only a reply that no call waited for when it was read comes this way.
        dispatch(std::move(decoded.call_id), session::Raw{frame});
        return true;
      case protocol::FastFrame::Route::Report:
        break;
    }
    if (!fast_pushes_) return false;
    const PushRoute route = push_route(decoded.kind);
    log::write_later(log::Level::Info, log::targets::kNotify, route.log_prefix,
                     std::string_view(frame).substr(decoded.body_at), &json::dump_text);
    auto text = push_error_text(body.root());
    std::optional<SdkEvent> event;
    {
      // The reader's lines of a fast read that fails are written by the
      // json::Value read that follows.
      json::detail::LogHold hold;
      event = convert_push_fast(route.kind, text, body.root());
      if (event) hold.commit();
    }
    if (event) {
      deliver(route.kind, std::move(*event));
      return true;
    }
    auto value = json::parse_prefix(frame, decoded.body_at);
    if (!value) return false;  // not met: the fast backend took this body
    deliver(route.kind, ctx_.converter(route.kind, std::move(text), std::move(value->value)));
    return true;
  }

  void deliver(PushKind kind, base::Result<SdkEvent> event) {
    if (!event) {
      ZLOG_ERROR(kTarget, "pushed {} report dropped, its record could not be read: {}",
                 push_kind_name(kind), event.error().display());
      return;
    }
    if (!ctx_.sdk_events.send(std::move(*event))) {
      const bool fill = kind == PushKind::StockFill || kind == PushKind::FutOptFill;
      ZLOG_ERROR(kTarget, "{}", fill ? "send filled response error" : "send order response error");
    }
  }

  void end() {
    ZLOG_INFO(kTarget, "Shutting down message handling loop, send event to handler");
    // Nothing reads the transport channel from here on: closing it first lets
    // an I/O thread that waits for room in it go on and complete the shutdown.
    ctx_.transport.close();
    ctx_.link->ws->shutdown();
    // Read before `alive` is cleared: a newer connection made after that (a
    // login that found this one disconnected) does not make this end an older
    // connection's, however late the listener reads the event.
    const bool superseded = ctx_.current_link && ctx_.current_link->load() != ctx_.link->number;
    ctx_.link->alive.store(false);
    ctx_.link->registry.cancel_outstanding_calls();
    InternalEvent disconnect{EventKind{EventKind::Kind::Disconnect}, ctx_.link->number,
                             ctx_.link->stopped.load(), superseded};
    if (!ctx_.internal_events.send(std::move(disconnect))) {
      ZLOG_ERROR(kTarget, "disconnect event send error");
    }
  }

  IncomingContext ctx_;
  const bool fast_pushes_;  // the SDK's own converter
};
}  // namespace

void handle_incoming_messages(IncomingContext context) { Handler(std::move(context)).run(); }

}  // namespace zelto::session
