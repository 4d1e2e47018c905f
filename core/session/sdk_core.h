#pragma once
// The SDK core behind one CoreSDK: the connector behind its lock, the state the
// SDK operations share (session flag, personal info, signing identity, symbol
// maps, version) and the internal event channel, whose only reader is the
// event-listener thread started here.
//
// The event listener keeps the login state and forwards what the user sees to
// the SDK event channel as StatusEvent: LoggedIn, Connected, PongMissed,
// Message, UserDefWarning as they come; a Disconnect clears the session flag
// and is reported as disconnect ("300"), manual disconnect ("302", after a
// logout) or login failed ("303", after a failed login). LoginFailed and
// LogoutAttempt only change the login state.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "core/base/errors.h"
#include "core/session/push_converter.h"
#include "core/session/sdk_event.h"
#include "core/session/signing_identity.h"
#include "core/session/ws_connector.h"
#include "core/wire/futopt_info.h"
#include "core/wire/payload.h"
#include "core/wire/personal_info.h"

namespace zelto::session {

// The connector with its lock held; remote calls take the connector from it.
class ConnectorLock {
 public:
  ConnectorLock(std::mutex& m, WsConnector& c) : lock_(m), connector_(&c) {}
  WsConnector& operator*() const { return *connector_; }
  WsConnector* operator->() const { return connector_; }
  void unlock() { lock_.unlock(); }

 private:
  std::unique_lock<std::mutex> lock_;
  WsConnector* connector_;
};

// Settings a test may shorten; the defaults are the SDK's own.
struct SdkCoreOptions {
  PushConverter converter = default_push_converter();
  net::HeartbeatTiming heartbeat{};
  std::chrono::milliseconds settle_pause = kSettlePause;
  std::chrono::milliseconds listener_pause{5};
  std::chrono::nanoseconds call_timeout = kCallTimeout;
  std::chrono::milliseconds connect_timeout = net::kOpenTimeout;
};

class SdkCore {
 public:
  // Parses `url` (ConfigUrlError "ConfigUrl error, " + the parser's text),
  // builds and connects the connector (its error, unchanged) and starts the
  // event listener.
  static base::Result<std::unique_ptr<SdkCore>> create(std::string version, std::string url,
                                                       SdkEventSender sdk_events,
                                                       SdkCoreOptions options = {});
  ~SdkCore();  // stops the listener (after its next event) and drops the connector
  SdkCore(const SdkCore&) = delete;
  SdkCore& operator=(const SdkCore&) = delete;

  // For the exit of the process, from any thread and without the connector's
  // lock: ends the current connection (its I/O and incoming-message thread
  // end with it) and the event listener. The core serves no calls afterwards.
  void shutdown_for_exit();

  // Locks the connector's lock for one remote call, connect, stop or
  // signing-identity update.
  ConnectorLock lock_connector() { return ConnectorLock(connector_mutex_, *connector_); }

  // Sends an event to the event listener (login, logout, warnings). False
  // when the listener has ended.
  bool send_event(EventKind event) const {
    return internal_events_.send(InternalEvent{std::move(event)});
  }

  // The session flag: set by a successful login, cleared by the listener on
  // the disconnect of the current connection.
  std::atomic<bool>& session_alive() { return *session_alive_; }

  // The common parts of every stock and futures/options request payload
  // (domain "1" / "2", sub-domain "0"; a login sets the clerk). Read and
  // written under the state lock, since calls run concurrently with logins.
  wire::StockCommon stock_common() const {
    std::lock_guard lock(state_mutex_);
    return stock_common_;
  }
  wire::StockCommon futopt_common() const {
    std::lock_guard lock(state_mutex_);
    return futopt_common_;
  }
  void set_clerk(const std::string& clerk) {
    std::lock_guard lock(state_mutex_);
    stock_common_.clerk = clerk;
    futopt_common_.clerk = clerk;
  }

  std::optional<wire::PersonalInfo> personal_info() const {
    std::lock_guard lock(state_mutex_);
    return personal_info_;
  }
  void set_personal_info(std::optional<wire::PersonalInfo> info) {
    std::lock_guard lock(state_mutex_);
    personal_info_ = std::move(info);
  }

  // The identity that signs order-changing requests (set by login).
  session::IdentityRef signing_identity() const {
    std::lock_guard lock(state_mutex_);
    return signing_identity_;
  }
  void set_signing_identity(session::IdentityRef identity) {
    std::lock_guard lock(state_mutex_);
    signing_identity_ = std::move(identity);
  }
  const std::string& version() const { return version_; }

  // The futures/options product tables, filled after every login; changed
  // and read under the state lock.
  template <class F>
  void update_futopt_symbols(F&& f) {
    std::lock_guard lock(state_mutex_);
    std::forward<F>(f)(*futopt_symbols_);
  }
  template <class F>
  auto read_futopt_symbols(F&& f) const {
    std::lock_guard lock(state_mutex_);
    return std::forward<F>(f)(std::as_const(*futopt_symbols_));
  }

 private:
  SdkCore() = default;

  std::mutex connector_mutex_;
  mutable std::mutex state_mutex_;  // the login state below (not the connector)
  std::unique_ptr<WsConnector> connector_;
  wire::StockCommon stock_common_ = wire::StockCommon::stock();
  wire::StockCommon futopt_common_ = wire::StockCommon::futopt();
  std::shared_ptr<wire::FutOptSymbolTables> futopt_symbols_ =
      std::make_shared<wire::FutOptSymbolTables>();
  InternalEventSender internal_events_;
  std::shared_ptr<std::atomic<bool>> session_alive_;
  std::optional<wire::PersonalInfo> personal_info_;
  session::IdentityRef signing_identity_;
  std::string version_;
  std::shared_ptr<std::atomic<bool>> listener_stop_;
};

// Parses and normalises an endpoint URL ("wss://host[:port]/path" or ws://);
// ConfigUrlError with the parser's text when it is not one.
base::Result<std::string> normalise_endpoint_url(const std::string& url);

}  // namespace zelto::session
