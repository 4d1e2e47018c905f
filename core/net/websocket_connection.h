#pragma once
// One live client WebSocket to the trading endpoint, over TLS (wss) or plain
// TCP (ws). Opening it starts its I/O: a read loop that hands every received
// message to the transport channel (binary ones as lossy UTF-8), answers the
// server's pings and ends with Shutdown, and a heartbeat that pings the server
// and reports pings left without a pong. The WebSocket client itself stays in
// the .cpp file.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/net/transport_message.h"

namespace zelto::net {

// The heartbeat's cycle: an empty ping, `pong_wait` for its pong, then `rest`
// before the next ping. `close_wait` bounds how long the connection waits for
// the server's answer to our close before it drops the TCP connection.
struct HeartbeatTiming {
  std::chrono::milliseconds pong_wait{std::chrono::seconds(5)};
  std::chrono::milliseconds rest{std::chrono::seconds(25)};
  std::chrono::milliseconds close_wait{std::chrono::seconds(5)};
};

// Offered every received message (as text) on the I/O thread before the
// transport channel; it takes the message (true, and may move the text away) or
// leaves it to the channel (false). Used to hand replies straight to the calls
// that wait for them.
using FrameRoute = std::function<bool(std::string& text)>;

// How long one opening attempt (resolve, TCP, TLS, upgrade of one URL) may take.
inline constexpr std::chrono::milliseconds kOpenTimeout{std::chrono::seconds(10)};

class WebSocketConnection {
 public:
  class Session;  // the live stream and its I/O thread (internal)

  // Opens the WebSocket at `url` ("ws://" or "wss://"), following up to 254
  // redirects, and starts its I/O. wss verifies the server's certificate chain
  // against the system store (OpenSSL's default paths, so SSL_CERT_FILE
  // applies) and its host name. Blocks for the whole opening handshake; each
  // URL of the chain gets `open_timeout` for its resolve, TCP connection, TLS
  // handshake and upgrade together, and an endpoint that goes silent fails
  // with a "Connection timed out" error naming the step. On failure nothing
  // keeps running and nothing is sent on `sender`. `route`, when given, is
  // offered each received message first.
  static base::Result<std::shared_ptr<WebSocketConnection>> connect(
      const std::string& url, std::optional<std::uint32_t> sdk_id, TransportSender sender,
      HeartbeatTiming timing = {}, std::chrono::milliseconds open_timeout = kOpenTimeout,
      FrameRoute route = {});

  // Called once, on the I/O thread, for a posted frame that is not written:
  // with its write's own error ("WebSocket error: ..."), or, when an earlier
  // write failed or the connection ended before its turn, with that error.
  using WriteFailed = std::function<void(base::Error)>;

  // Hands `text` to the I/O thread as one text frame and returns at once,
  // without waiting for the write: frames go out in the order they were
  // posted, and one that is not written is reported to `failed` alone. After a
  // failed write the I/O thread takes no more frames: it fails those queued
  // and later ones, and ends the connection. The error at once (and nothing
  // posted) when the I/O has ended. Safe from any thread.
  base::Result<void> post_text(std::string text, WriteFailed failed);

  // Sends `text` as one text frame; returns once the whole frame has been
  // handed to the socket, or with the failure. Safe from any thread.
  base::Result<void> send_text(std::string_view text);

  // For tests: the `nth` text frame from now on (1 is the next) is not written
  // and fails as a write that the socket refused ("WebSocket error: Broken pipe").
  void fail_text_write_for_tests(std::uint64_t nth);

  // Starts the closing handshake and stops the heartbeat; the read loop ends
  // with the server's answer (or when the server does not answer within
  // `close_wait`). Failures are only logged. Safe from any thread, repeatable.
  void shutdown();

  // Releasing the connection does not stop its I/O: it ends on its own.
  ~WebSocketConnection();

  WebSocketConnection(const WebSocketConnection&) = delete;
  WebSocketConnection& operator=(const WebSocketConnection&) = delete;


 private:
  explicit WebSocketConnection(std::shared_ptr<Session> session);
  std::shared_ptr<Session> session_;
};

// "None" or "Some(n)", as log texts show the optional SDK label.
std::string sdk_id_debug(std::optional<std::uint32_t> sdk_id);

}  // namespace zelto::net
