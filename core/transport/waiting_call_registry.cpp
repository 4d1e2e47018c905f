#include "core/transport/waiting_call_registry.h"

#include <utility>

namespace zelto::transport {

using connector::Error;
using connector::Result;
using connector::ServiceError;
using connector::TransportError;

// Log target of this file: "sdk_core::transport::waiting_call_registry".

ReplyReceiver WaitingCallRegistry::register_call(std::string call_id) {
  auto [sender, receiver] = util::make_channel<ReplyItem>();
  ReplySender replaced;
  {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = calls_.try_emplace(std::move(call_id));
    if (!inserted) replaced = std::move(it->second);
    it->second = std::move(sender);
    // log: Trace "registered " + quoted call id
  }
  // `replaced` goes here, outside the lock: the earlier waiter sees its channel closed.
  return std::move(receiver);
}

Result<void> WaitingCallRegistry::dispatch_response(std::string call_id, Raw reply) {
  // log: Trace "Resolving call: " + "Raw(" + debug form of reply.value + ")"
  ReplySender sender;
  {
    std::lock_guard lock(mutex_);
    // log: Trace "response callid: " + quoted call id
    auto it = calls_.find(call_id);
    if (it == calls_.end()) {
      // log: Warn "duplicate requestID, " + call id unquoted + " " + "Raw(" + debug form + ")"
      return {};
    }
    sender = std::move(it->second);
    calls_.erase(it);
    if (!sender.send(ReplyItem(std::move(reply)))) {
      return connector::unexpected(
          Error::service(ServiceError::Kind::ChannelSend, "sending on a closed channel"));
    }
  }
  return {};
}

void WaitingCallRegistry::deregister_call(std::string call_id) {
  // log: Trace "Deregistering call"
  ReplySender sender;
  std::lock_guard lock(mutex_);
  auto it = calls_.find(call_id);
  if (it == calls_.end()) return;
  sender = std::move(it->second);
  calls_.erase(it);
}

void WaitingCallRegistry::cancel_outstanding_calls() {
  // log: Trace "Cancelling outstanding method calls"
  std::lock_guard lock(mutex_);
  for (const auto& [call_id, sender] : calls_) {
    // log: Trace "Telling waiting method call " + quoted call id + " that the connection closed"
    if (!sender.send(ReplyItem(connector::unexpected(Error(TransportError::ConnectionClosed))))) {
      // log: Trace "Couldn't send ConnectionClosed to waiting method call: " + quoted call id
      //      + " because SendError { .. }"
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
  std::optional<ReplyItem> item;
  switch (receiver.recv_for(limits.time_limit, item)) {
    case util::RecvStatus::Item: return std::move(*item);
    case util::RecvStatus::Timeout: return connector::unexpected(Error(TransportError::Timeout));
    case util::RecvStatus::Disconnected: break;
  }
  // Nobody can send a reply any more (the id was registered again, or the
  // registry is gone): waiting on would only run into the limit.
  return connector::unexpected(Error(TransportError::ConnectionClosed));
}

Result<Raw> await_pending_reply(WaitLimits limits, ReplyReceiver& receiver) {
  return wait_for_call_reply(limits, receiver);
}

}  // namespace zelto::transport
