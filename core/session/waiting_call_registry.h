#pragma once
// Matches replies to the calls that wait for them. A remote call registers its
// call id before sending and gets the receiving end of its own reply channel;
// the incoming-message thread hands each reply over by call id, and tells every
// registered call when the connection ends.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "core/base/errors.h"
#include "core/base/channel.h"
#include "core/json/fast.h"

namespace zelto::session {

// One reply frame's body: its JSON value, or (a reply the incoming-message
// thread left for its caller to read) the frame with its body parsed on the
// fast value backend; `value` is then null until reply_value() reads it.
struct Raw {
  nlohmann::json value;
  std::shared_ptr<const std::string> frame = {};
  std::size_t body_at = 0;  // where the body's text starts in `frame`
  std::shared_ptr<const json::FastDocument> fast = {};
};

// The reply's body as a json::Value: `value`, or the body text of a reply left
// unparsed, read by json::parse_prefix (so every reader sees what it would
// have seen); that reply then holds the value and no longer its text.
nlohmann::json& reply_value(Raw& raw);

// What travels on a reply channel: the reply, or an error (ConnectionClosed).
using ReplyItem = base::Result<Raw>;
using ReplySender = base::Sender<ReplyItem>;
using ReplyReceiver = base::Receiver<ReplyItem>;

// How long a reply wait may last.
struct WaitLimits {
  std::chrono::nanoseconds time_limit;
};
// The call timeout of the SDK: how long a waiting remote call, and the wait
// after a send-only call, wait for the reply before they fail with Timeout.
// Finite, so a reply the server never sends cannot hold its caller forever.
inline constexpr std::chrono::nanoseconds kCallTimeout = std::chrono::seconds(60);

class WaitingCallRegistry {
 public:
  // A second registration of the same id replaces the first; the first call's
  // channel then has no sender, so its wait ends with ConnectionClosed.
  ReplyReceiver register_call(std::string call_id);

  // Hands the reply to the call registered under `call_id` and removes the entry.
  // No entry: the reply is dropped. The waiter gone: the entry is removed and the
  // result is the error "sending on a closed channel".
  base::Result<void> dispatch_response(std::string call_id, Raw reply);

  // Hands an error to the call registered under `call_id` in place of its
  // reply (a reply the server marked as failed); the same rules as above.
  base::Result<void> dispatch_error(std::string call_id, base::Error error);

  // After a failed send. An unknown id changes nothing.
  void deregister_call(std::string call_id);

  // Sends ConnectionClosed to every registered call; the entries stay.
  void cancel_outstanding_calls();

  std::size_t size() const;
  bool contains(const std::string& call_id) const;

 private:
  // What both dispatches share: the entry's removal and the hand-over of
  // `item`; the Warn line of an unknown id shows the reply or the error.
  base::Result<void> resolve(const std::string& call_id, ReplyItem item);

  mutable std::mutex mutex_;
  std::unordered_map<std::string, ReplySender> calls_;
};

// Blocks until the reply or an error arrives, the channel loses its sender
// (ConnectionClosed at once), or the limit passes (Timeout). An item already
// queued is returned without waiting, whatever the limit. When the thread has
// an interrupt check (core/base/wait_interrupt.h), the wait also runs it every
// slice and ends with Interrupted when it asks to; the receiving end is then
// the caller's to drop, and a reply that comes later is logged and dropped.
base::Result<Raw> wait_for_call_reply(WaitLimits limits, ReplyReceiver& receiver);
// The same wait, for a pending reply of a send-only call.
base::Result<Raw> await_pending_reply(WaitLimits limits, ReplyReceiver& receiver);

}  // namespace zelto::session
