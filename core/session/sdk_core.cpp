/*
 * Opens a connected core and runs the detached thread that turns internal connection events into
 * the status events the user sees. Creation goes from URL to connection to listener, and the core
 * takes over the connector only when all three have succeeded. The listener shares flags and a
 * counter with the core through shared pointers and holds no pointer to the core, so it may
 * outlive it. Both ways of ending set the stop flag first and then rely on one more event to wake
 * the listener.
 */
#include "core/session/sdk_core.h"

#include <system_error>
#include <thread>
#include <vector>

#include <uriparser/Uri.h>

#include "core/log/log.h"
#include "core/base/thread_census.h"

namespace zelto::session {

namespace {
constexpr std::string_view kTarget = "sdk_core::zelto::zelto_sdk";

// Decides how the current connection's next disconnect is reported. A disconnect does not reset
// it; only LoggedIn brings it back to Normal.
enum class LoginState { Normal, LogoutAttempted, LoginFailed };

struct ListenerContext {
  InternalEventReceiver events;
  SdkEventSender sdk_events;
  std::shared_ptr<std::atomic<bool>> stop;
  std::shared_ptr<std::atomic<bool>> session_alive;
  // Shared with the connector through its settings; lowered here by one for each Disconnect
  // received.
  std::shared_ptr<std::atomic<int>> disconnects_owed;
  std::chrono::milliseconds pause;
};

void report(const SdkEventSender& sdk_events, EventKind event) {
  // A callback thread that is gone only loses the report.
  (void)sdk_events.send(SdkEvent::status(std::move(event)));
}

void run_event_listener(ListenerContext ctx) {
  LoginState state = LoginState::Normal;
  // The stop flag is looked at only between events. With stop set and one disconnect owed, the
  // loop still receives; that Disconnect lowers the count to 0 and the next pass returns.
  while (true) {
    // A stopped listener still takes the disconnect of a connection that is
    // ending, so that connection's end steps always find it.
    if (ctx.stop->load() && ctx.disconnects_owed->load() <= 0) {
      ZLOG_INFO(kTarget, "====stop event listener====");
      return;
    }
    auto item = ctx.events.recv();
    if (!item) {
      ZLOG_INFO(kTarget, "error: {}", "RecvError");
      return;
    }
    EventKind& event = item->event;
    switch (event.kind) {
      case EventKind::Kind::LoggedIn:
        state = LoginState::Normal;
        report(ctx.sdk_events, std::move(event));
        break;
      // Not reported here: the user learns of it when the Disconnect arrives and `state` turns it
      // into a LoginFailed report.
      case EventKind::Kind::LoginFailed: state = LoginState::LoginFailed; break;
      case EventKind::Kind::LogoutAttempt: state = LoginState::LogoutAttempted; break;
      case EventKind::Kind::Connected:
      case EventKind::Kind::PongMissed:
      case EventKind::Kind::Message:
      case EventKind::Kind::UserDefWarning: report(ctx.sdk_events, std::move(event)); break;
      case EventKind::Kind::Disconnect: {
        // Lowered for superseded connections too; otherwise the count would stay above zero and a
        // stopped listener would go on waiting.
        ctx.disconnects_owed->fetch_sub(1);
        // The event's own `stopped` flag picks the report here, because `state` may already
        // describe the newer connection's login.
        if (item->superseded) {
          // An older connection ended after a newer one was opened: the
          // newer connection's session and login state are not touched.
          report(ctx.sdk_events, EventKind{item->stopped ? EventKind::Kind::ManualDisconnect
                                                         : EventKind::Kind::Disconnect});
          break;
        }
        // Cleared before the report, so whoever reacts to the report already finds the session
        // ended.
        ctx.session_alive->store(false);
        switch (state) {
          case LoginState::Normal:
            report(ctx.sdk_events, EventKind{EventKind::Kind::Disconnect});
            break;
          case LoginState::LogoutAttempted:
            report(ctx.sdk_events, EventKind{EventKind::Kind::ManualDisconnect});
            break;
          case LoginState::LoginFailed:
            report(ctx.sdk_events, EventKind{EventKind::Kind::LoginFailed});
            break;
        }
        break;
      }
      // Dropped, but receiving one still brings the loop round to the stop check.
      case EventKind::Kind::ManualDisconnect:
      case EventKind::Kind::Error: break;
    }
    // With a pause of 5 ms at most about 200 events a second are handled; later ones wait in the
    // channel.
    if (ctx.pause.count() > 0) std::this_thread::sleep_for(ctx.pause);
  }
}
}  // namespace

base::Result<std::string> normalise_endpoint_url(const std::string& url) {
  UriUriA uri;
  const char* error_pos = nullptr;
  // The parsed ranges point into `url`, which must stay unchanged until they are freed. A failed
  // parse releases its own memory, so the error return needs no free.
  const int rc = uriParseSingleUriA(&uri, url.c_str(), &error_pos);
  if (rc != URI_SUCCESS) {
    std::string why = "invalid URL";
    if (error_pos) {
      why += " at offset " + std::to_string(error_pos - url.c_str());
    }
    return unexpected(base::SdkError(base::SdkError::Kind::ConfigUrlError, why + ": " + url));
  }
  std::string out;
  // A relative reference such as "host/path" parses without error, so scheme and host have to be
  // checked separately.
  bool ok = uri.scheme.first != nullptr && uri.hostText.first != nullptr;
  if (ok) ok = uriNormalizeSyntaxA(&uri) == URI_SUCCESS;
  int chars = 0;
  if (ok) ok = uriToStringCharsRequiredA(&uri, &chars) == URI_SUCCESS;
  if (ok) {
    // The required count leaves out the terminating zero: a 20-character URL needs a buffer and a
    // limit of 21.
    std::vector<char> buf(static_cast<std::size_t>(chars) + 1);
    ok = uriToStringA(buf.data(), &uri, chars + 1, nullptr) == URI_SUCCESS;
    if (ok) out = buf.data();
  }
  // Read before the free below, which may clear the range.
  const bool had_host = uri.hostText.first != nullptr;
  uriFreeUriMembersA(&uri);
  if (!ok) {
    return unexpected(base::SdkError(base::SdkError::Kind::ConfigUrlError,
                               std::string(had_host ? "URL cannot be normalised: "
                                                    : "URL has no scheme or host: ") +
                                   url));
  }
  return out;
}

base::Result<std::unique_ptr<SdkCore>> SdkCore::create(std::string version, std::string url,
                                                 SdkEventSender sdk_events,
                                                 SdkCoreOptions options) {
  auto [internal_sender, internal_receiver] = base::make_channel<InternalEvent>();
  auto normalised = normalise_endpoint_url(url);
  if (!normalised) return unexpected(std::move(normalised).error());

  std::unique_ptr<SdkCore> core(new SdkCore());
  ConnectorSettings settings;
  settings.url = std::move(*normalised);
  settings.timeout = options.call_timeout;
  settings.connect_timeout = options.connect_timeout;
  settings.sdk_events = sdk_events;
  settings.internal_events = internal_sender;
  settings.converter = std::move(options.converter);
  settings.heartbeat = options.heartbeat;
  settings.settle_pause = options.settle_pause;
  // Copied out before `settings` is moved away, so that connector and listener work on the same
  // counter.
  auto disconnects_owed = settings.disconnects_owed;
  auto connector = std::make_unique<WsConnector>(std::move(settings));

  core->session_alive_ = std::make_shared<std::atomic<bool>>(false);
  core->listener_stop_ = std::make_shared<std::atomic<bool>>(false);

  // Connecting comes before the thread start, so a failed connect leaves no listener behind to
  // stop.
  if (auto connected = connector->connect(); !connected) {
    return unexpected(std::move(connected).error());  // the connector logs its drop
  }

  ListenerContext listener{std::move(internal_receiver), sdk_events, core->listener_stop_,
                           core->session_alive_, std::move(disconnects_owed),
                           options.listener_pause};
  try {
    std::thread([mark = base::ThreadMark(), ctx = std::move(listener)]() mutable {
      run_event_listener(std::move(ctx));
    }).detach();
  } catch (const std::system_error& e) {
    return unexpected(base::Error::message(std::string("cannot start the event listener: ") +
                                     e.what()));
  }

  // On the earlier error returns the local connector is destroyed instead, and the core's
  // destructor finds connector_ null.
  core->connector_ = std::move(connector);
  core->internal_events_ = std::move(internal_sender);
  core->version_ = std::move(version);
  return core;
}

void SdkCore::shutdown_for_exit() {
  // Set before the wake-up event: the other way round, the listener could take that event, find
  // the flag still false and block again.
  if (listener_stop_) listener_stop_->store(true);
  if (connector_) connector_->close_for_exit();
  // Wakes a listener waiting for its next event; it drops an Error event and
  // then sees its stop flag.
  (void)internal_events_.send(InternalEvent{EventKind{EventKind::Kind::Error}});
}

SdkCore::~SdkCore() {
  if (listener_stop_) listener_stop_->store(true);
  // Dropping the connector stops its connection; the ending incoming-message
  // thread's Disconnect wakes the listener, which then sees the stop flag.
  {
    // Waits for a call that still holds the connector; the inner block releases the mutex before
    // the members are destroyed.
    std::lock_guard lock(connector_mutex_);
    connector_.reset();
  }
  // Comes last so that lines logged while the connector was torn down are flushed too.
  log::flush();
}

}  // namespace zelto::session
