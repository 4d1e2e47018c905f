#pragma once
// The message of the transport channel: what the connection's I/O hands to the
// incoming-message handler. A received text frame, a ping left without a pong,
// or the end of the connection.
#include <string>
#include <utility>

#include "core/base/channel.h"

namespace zelto::net {

struct TransportMessage {
  enum class Kind { Text, PongMissed, Shutdown };

  Kind kind = Kind::Shutdown;
  std::string text{};  // Text only: the received message (UTF-8)

  static TransportMessage make_text(std::string t) { return {Kind::Text, std::move(t)}; }
  static TransportMessage pong_missed() { return {Kind::PongMissed, {}}; }
  static TransportMessage shutdown() { return {Kind::Shutdown, {}}; }

  bool operator==(const TransportMessage&) const = default;
};

using TransportSender = base::Sender<TransportMessage>;
using TransportReceiver = base::Receiver<TransportMessage>;

}  // namespace zelto::net
