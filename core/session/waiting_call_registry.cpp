#include "core/session/waiting_call_registry.h"

#include <algorithm>
#include <utility>

#include "core/log/log.h"
#include "core/json/secret_mask.h"
#include "core/protocol/request_frame.h"
#include "core/base/debug_text.h"
#include "core/base/wait_interrupt.h"

namespace zelto::session {

using base::Error;
using base::Result;
using base::ServiceError;
using base::TransportError;

namespace {
constexpr std::string_view kTarget = "sdk_core::transport::waiting_call_registry";

std::string raw_debug(const Raw& raw) {
  nlohmann::json shown = raw.value;
  if (raw.frame) {
    if (auto body = json::parse_prefix(*raw.frame, raw.body_at)) shown = std::move(body->value);
  }
  json::mask_secret_members(shown);
  return "Raw(" + protocol::compact_json(shown) + ")";
}
}  // namespace

nlohmann::json& reply_value(Raw& raw) {
  if (raw.frame) {
    if (auto body = json::parse_prefix(*raw.frame, raw.body_at)) raw.value = std::move(body->value);
    raw.frame.reset();
    raw.fast.reset();
  }
  return raw.value;
}

ReplyReceiver WaitingCallRegistry::register_call(std::string call_id) {
  auto [sender, receiver] = base::make_channel<ReplyItem>();
  ReplySender replaced;
  {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = calls_.try_emplace(std::move(call_id));
    if (!inserted) replaced = std::move(it->second);
    it->second = std::move(sender);
    ZLOG_TRACE(kTarget, "registered {}", base::debug_quoted(it->first));
  }
  // `replaced` goes here, outside the lock: the earlier waiter sees its channel closed.
  return std::move(receiver);
}

Result<void> WaitingCallRegistry::dispatch_response(std::string call_id, Raw reply) {
  ZLOG_TRACE(kTarget, "Resolving call: {}", raw_debug(reply));
  return resolve(call_id, ReplyItem(std::move(reply)));
}

Result<void> WaitingCallRegistry::dispatch_error(std::string call_id, Error error) {
  return resolve(call_id, ReplyItem(base::unexpected(std::move(error))));
}

Result<void> WaitingCallRegistry::resolve(const std::string& call_id, ReplyItem item) {
  ReplySender sender;  // released after the unlock
  std::lock_guard lock(mutex_);
  ZLOG_TRACE(kTarget, "response callid: {}", base::debug_quoted(call_id));
  auto it = calls_.find(call_id);
  if (it == calls_.end()) {
    ZLOG_WARN(kTarget, "duplicate requestID, {} {}", call_id,
              item ? raw_debug(*item) : item.error().display());
    return {};
  }
  sender = std::move(it->second);
  calls_.erase(it);
  if (!sender.send(std::move(item))) {
    return base::unexpected(
        Error::service(ServiceError::Kind::ChannelSend, "sending on a closed channel"));
  }
  return {};
}

void WaitingCallRegistry::deregister_call(std::string call_id) {
  ZLOG_TRACE(kTarget, "Deregistering call");
  ReplySender sender;
  std::lock_guard lock(mutex_);
  auto it = calls_.find(call_id);
  if (it == calls_.end()) return;
  sender = std::move(it->second);
  calls_.erase(it);
}

void WaitingCallRegistry::cancel_outstanding_calls() {
  ZLOG_TRACE(kTarget, "Cancelling outstanding method calls");
  std::lock_guard lock(mutex_);
  for (const auto& [call_id, sender] : calls_) {
    ZLOG_TRACE(kTarget, "Telling waiting method call {} that the connection closed",
               base::debug_quoted(call_id));
    if (!sender.send(ReplyItem(base::unexpected(Error(TransportError::ConnectionClosed))))) {
      ZLOG_TRACE(kTarget,
                 "Couldn't send ConnectionClosed to waiting method call: {} because SendError "
                 "{{ .. }}",
                 base::debug_quoted(call_id));
    }
  }
}

std::size_t WaitingCallRegistry::size() const {
  std::lock_guard lock(mutex_);
  return calls_.size();
}

bool WaitingCallRegistry::contains(const std::string& call_id) const {
  std::lock_guard lock(mutex_);
  return calls_.count(call_id) != 0;
}

Result<Raw> wait_for_call_reply(WaitLimits limits, ReplyReceiver& receiver) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const bool interruptible = base::interrupt_check_installed();
  std::optional<ReplyItem> item;
  for (;;) {
    auto slice = limits.time_limit;
    if (interruptible) {
      if (base::interrupted() && receiver.try_recv(item) != base::RecvStatus::Item) {
        return base::unexpected(Error(TransportError::Interrupted));
      }
      const auto left = limits.time_limit - (Clock::now() - start);
      slice = std::clamp<std::chrono::nanoseconds>(left, std::chrono::nanoseconds::zero(),
                                                   base::kInterruptSlice);
    }
    switch (item ? base::RecvStatus::Item : receiver.recv_for(slice, item)) {
      case base::RecvStatus::Item: return std::move(*item);
      case base::RecvStatus::Disconnected:
        // Nobody can send a reply any more (the id was registered again, or the
        // registry is gone): waiting on would only run into the limit.
        return base::unexpected(Error(TransportError::ConnectionClosed));
      case base::RecvStatus::Timeout: break;
    }
    if (!interruptible || Clock::now() - start >= limits.time_limit) {
      return base::unexpected(Error(TransportError::Timeout));
    }
    if (base::interrupt_requested()) return base::unexpected(Error(TransportError::Interrupted));
  }
}

Result<Raw> await_pending_reply(WaitLimits limits, ReplyReceiver& receiver) {
  return wait_for_call_reply(limits, receiver);
}

}  // namespace zelto::session
