#include "core/net/websocket_connection.h"

#include <fmt/format.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <uriparser/Uri.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "core/json/secret_mask.h"
#include "core/log/log.h"
#include "core/base/thread_census.h"
#include "core/base/debug_text.h"
#include "core/base/duration_text.h"
#include "core/base/lossy_utf8.h"

namespace zelto::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using base::Error;
using base::Result;
using base::ServiceError;
using base::unexpected;

namespace {
constexpr std::string_view kTarget = "sdk_core::transport::websocket_connection";

// The largest message the server may send: a longer one ends the connection
// (close code 1009) before it is held in memory.
constexpr std::uint64_t kMaxMessageBytes = 64ull * 1024 * 1024;
// The read buffer gives back what a large message made it take.
constexpr std::size_t kKeptReadCapacity = 1024 * 1024;

// Payload bytes in list form: "[104, 105]".
std::string byte_list(std::string_view bytes) {
  std::string out = "[";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ", ";
    out += std::to_string(static_cast<unsigned>(static_cast<unsigned char>(bytes[i])));
  }
  out += "]";
  return out;
}
}  // namespace

std::string sdk_id_debug(std::optional<std::uint32_t> sdk_id) {
  return sdk_id ? fmt::format("Some({})", *sdk_id) : std::string("None");
}

namespace {

Error ws_error(std::string text) {
  return Error::service(ServiceError::Kind::WebSocket, std::move(text));
}

std::int64_t unix_seconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// ---- URLs -------------------------------------------------------------------

struct Endpoint {
  bool tls = false;
  std::string host;         // as the resolver and the certificate check take it
  bool host_is_ip = false;  // an IPv4 or IPv6 literal
  std::string port;         // explicit, or the scheme's default
  std::string host_header;  // the URL's authority: host (bracketed for IPv6) and explicit port
  std::string target;       // path and query, at least "/"
};

std::string text_of(const UriTextRangeA& r) {
  return r.first ? std::string(r.first, r.afterLast) : std::string();
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

struct ParsedUri {
  UriUriA uri{};
  bool ok = false;
  explicit ParsedUri(const std::string& text) {
    const char* error_pos = nullptr;
    ok = uriParseSingleUriA(&uri, text.c_str(), &error_pos) == URI_SUCCESS;
  }
  ~ParsedUri() {
    if (ok) uriFreeUriMembersA(&uri);
  }
  ParsedUri(const ParsedUri&) = delete;
  ParsedUri& operator=(const ParsedUri&) = delete;
};

Result<Endpoint> parse_endpoint(const std::string& url) {
  // The parser reads a C string: a NUL would cut the URL short.
  if (url.find('\0') != std::string::npos) {
    return unexpected(ws_error("URL error: the URL holds a NUL character"));
  }
  ParsedUri parsed(url);
  if (!parsed.ok) return unexpected(ws_error(fmt::format("URL error: invalid URL \"{}\"", url)));
  const UriUriA& uri = parsed.uri;
  Endpoint ep;
  const std::string scheme = lower(text_of(uri.scheme));
  if (scheme == "wss") {
    ep.tls = true;
  } else if (scheme != "ws") {
    return unexpected(ws_error(fmt::format("URL error: unsupported URL scheme in \"{}\"", url)));
  }
  ep.host = text_of(uri.hostText);
  if (ep.host.empty()) {
    return unexpected(ws_error(fmt::format("URL error: no host name in \"{}\"", url)));
  }
  const bool ipv6 = uri.hostData.ip6 != nullptr;
  ep.host_is_ip = ipv6 || uri.hostData.ip4 != nullptr;
  const std::string port = text_of(uri.portText);
  if (!port.empty()) {
    const bool digits = port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) {
                          return c >= '0' && c <= '9';
                        });
    if (!digits || std::stoul(port) == 0 || std::stoul(port) > 65535) {
      return unexpected(ws_error(fmt::format("URL error: invalid port in \"{}\"", url)));
    }
  }
  ep.port = port.empty() ? (ep.tls ? "443" : "80") : port;
  ep.host_header = ipv6 ? "[" + ep.host + "]" : ep.host;
  if (!port.empty()) ep.host_header += ":" + port;
  for (const UriPathSegmentA* seg = uri.pathHead; seg != nullptr; seg = seg->next) {
    ep.target += "/" + text_of(seg->text);
  }
  if (ep.target.empty()) ep.target = "/";
  if (uri.query.first) ep.target += "?" + text_of(uri.query);
  return ep;
}

// A redirect's Location, resolved against the URL that was answered with it.
Result<std::string> resolve_location(const std::string& base, const std::string& location) {
  ParsedUri base_uri(base);
  ParsedUri ref(location);
  if (!base_uri.ok || !ref.ok) {
    return unexpected(ws_error(fmt::format("Redirect to an invalid URL \"{}\"", location)));
  }
  UriUriA absolute{};
  if (uriAddBaseUriA(&absolute, &ref.uri, &base_uri.uri) != URI_SUCCESS) {
    return unexpected(ws_error(fmt::format("Redirect to an invalid URL \"{}\"", location)));
  }
  std::string out;
  int chars = 0;
  if (uriToStringCharsRequiredA(&absolute, &chars) == URI_SUCCESS) {
    std::string buffer(static_cast<std::size_t>(chars) + 1, '\0');
    if (uriToStringA(buffer.data(), &absolute, chars + 1, nullptr) == URI_SUCCESS) {
      out.assign(buffer.c_str());
    }
  }
  uriFreeUriMembersA(&absolute);
  if (out.empty()) {
    return unexpected(ws_error(fmt::format("Redirect to an invalid URL \"{}\"", location)));
  }
  return out;
}

// ---- opening handshake ------------------------------------------------------

using PlainWs = websocket::stream<tcp::socket>;
using TlsWs = websocket::stream<ssl::stream<tcp::socket>>;

Result<std::shared_ptr<ssl::context>> make_tls_context() {
  try {
    auto ctx = std::make_shared<ssl::context>(ssl::context::tls_client);
    SSL_CTX_set_min_proto_version(ctx->native_handle(), TLS1_2_VERSION);
    // The system store; OpenSSL's default paths honour SSL_CERT_FILE / SSL_CERT_DIR.
    error_code ec;
    ctx->set_default_verify_paths(ec);
    if (ec) return unexpected(ws_error("TLS error: " + ec.message()));
    ctx->set_verify_mode(ssl::verify_peer, ec);
    if (ec) return unexpected(ws_error("TLS error: " + ec.message()));
    return ctx;
  } catch (const std::exception& e) {
    return unexpected(ws_error(std::string("TLS error: ") + e.what()));
  }
}

// ---- bounded steps ----------------------------------------------------------

using Clock = std::chrono::steady_clock;

// The time budget of one opening attempt, shared by its steps.
struct Budget {
  Clock::time_point deadline;
  std::chrono::milliseconds limit;
};

Error open_timed_out(std::string step, const Budget& budget) {
  return ws_error(fmt::format("Connection timed out: {} within {}", step,
                              base::duration_text(budget.limit)));
}

// Runs an asynchronous step started on `ioc` until it has completed (`done`)
// or the deadline passes. At the deadline `abort` closes what the step works
// on, and the step's handler runs (cancelled) before this returns. True when
// the step completed in time.
template <class Abort>
bool run_step(asio::io_context& ioc, const bool& done, const Budget& budget, Abort abort) {
  ioc.restart();
  while (!done && Clock::now() < budget.deadline) ioc.run_one_until(budget.deadline);
  const bool in_time = done;
  if (!in_time) {
    abort();
    ioc.restart();
    ioc.run();
  }
  ioc.restart();  // out of work counts as stopped: the next step (or the I/O thread) runs it again
  return in_time;
}

// Host name lookup with a deadline. A lookup runs on a thread of its own
// (the system resolver cannot be cancelled); one that outlives its deadline
// ends there by itself. Address literals are converted at once.
Result<tcp::resolver::results_type> resolve(asio::io_context& ioc, const Endpoint& ep,
                                            const Budget& budget) {
  error_code ec;
  if (ep.host_is_ip) {
    tcp::resolver resolver(ioc);
    auto results = resolver.resolve(ep.host, ep.port, tcp::resolver::numeric_host, ec);
    if (ec) return unexpected(ws_error(fmt::format("{}: {}", ep.host, ec.message())));
    return results;
  }
  struct Lookup {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    error_code ec;
    tcp::resolver::results_type results;
  };
  auto lookup = std::make_shared<Lookup>();
  try {
    std::thread([lookup, host = ep.host, port = ep.port] {
      asio::io_context own;
      tcp::resolver resolver(own);
      error_code e;
      auto results = resolver.resolve(host, port, e);
      {
        std::lock_guard lock(lookup->mutex);
        lookup->ec = e;
        lookup->results = std::move(results);
        lookup->done = true;
      }
      lookup->cv.notify_all();
    }).detach();
  } catch (const std::exception& e) {
    return unexpected(ws_error(fmt::format("{}: {}", ep.host, e.what())));
  }
  std::unique_lock lock(lookup->mutex);
  if (!lookup->cv.wait_until(lock, budget.deadline, [&] { return lookup->done; })) {
    return unexpected(open_timed_out("no address for " + ep.host, budget));
  }
  if (lookup->ec) return unexpected(ws_error(fmt::format("{}: {}", ep.host, lookup->ec.message())));
  return lookup->results;
}

Result<void> tcp_connect(asio::io_context& ioc, tcp::socket& socket, const Endpoint& ep,
                         const Budget& budget) {
  auto results = resolve(ioc, ep, budget);
  if (!results) return unexpected(std::move(results).error());
  bool done = false;
  error_code ec;
  asio::async_connect(socket, *results, [&](error_code e, const tcp::endpoint&) {
    ec = e;
    done = true;
  });
  if (!run_step(ioc, done, budget, [&] {
        error_code ignored;
        socket.close(ignored);
      })) {
    return unexpected(
        open_timed_out(fmt::format("no TCP connection to {}:{}", ep.host, ep.port), budget));
  }
  if (ec) return unexpected(ws_error(ec.message()));
  socket.set_option(tcp::no_delay(true), ec);  // requests are whole frames: send at once
  return {};
}

// Certificate chain and host name checks for one TLS connection.
Result<void> tls_handshake(asio::io_context& ioc, ssl::stream<tcp::socket>& stream,
                           const Endpoint& ep, const Budget& budget) {
  SSL* ssl_handle = stream.native_handle();
  if (ep.host_is_ip) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_handle), ep.host.c_str());
  } else {
    SSL_set_tlsext_host_name(ssl_handle, ep.host.c_str());
    SSL_set_hostflags(ssl_handle, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    SSL_set1_host(ssl_handle, ep.host.c_str());
  }
  bool done = false;
  error_code ec;
  stream.async_handshake(ssl::stream_base::client, [&](error_code e) {
    ec = e;
    done = true;
  });
  if (!run_step(ioc, done, budget, [&] {
        error_code ignored;
        stream.next_layer().close(ignored);
      })) {
    return unexpected(
        open_timed_out(fmt::format("no TLS handshake with {}:{}", ep.host, ep.port), budget));
  }
  if (!ec) return {};
  std::string text = "TLS error: " + ec.message();
  const long verify = SSL_get_verify_result(ssl_handle);
  if (verify != X509_V_OK) text += fmt::format(": {}", X509_verify_cert_error_string(verify));
  return unexpected(ws_error(std::move(text)));
}

// What one upgrade request got: the open stream, or a redirect.
template <class Ws>
struct Attempt {
  std::unique_ptr<Ws> ws;  // set when the upgrade succeeded
  std::string location;    // a redirect's Location
  std::string http_error;  // the redirect answer as an error text
};

template <class Ws>
Result<Attempt<Ws>> upgrade(asio::io_context& ioc, std::unique_ptr<Ws> ws, const Endpoint& ep,
                            const Budget& budget) {
  // Messages read are bounded; each message goes out as one frame.
  ws->read_message_max(kMaxMessageBytes);
  ws->auto_fragment(false);
  websocket::response_type response;
  // The asynchronous form: Beast 1.74's blocking form does not hand back the
  // response of a declined upgrade, which a redirect needs.
  bool done = false;
  error_code ec;
  ws->async_handshake(response, ep.host_header, ep.target, [&](error_code e) {
    ec = e;
    done = true;
  });
  if (!run_step(ioc, done, budget, [&] {
        error_code ignored;
        beast::get_lowest_layer(*ws).close(ignored);
      })) {
    return unexpected(open_timed_out(
        fmt::format("no WebSocket upgrade answer from {}:{}", ep.host, ep.port), budget));
  }
  Attempt<Ws> out;
  if (!ec) {
    out.ws = std::move(ws);
    return out;
  }
  if (ec != websocket::error::upgrade_declined) return unexpected(ws_error(ec.message()));
  const unsigned status = response.result_int();
  std::string text = fmt::format("HTTP error: {} {}", status, std::string(response.reason()));
  const auto location = response.find(beast::http::field::location);
  if (status < 300 || status > 399 || location == response.end()) {
    return unexpected(ws_error(std::move(text)));
  }
  out.location = std::string(location->value());
  out.http_error = std::move(text);
  return out;
}

Result<Attempt<PlainWs>> open_plain(asio::io_context& ioc, const Endpoint& ep,
                                    const Budget& budget) {
  auto ws = std::make_unique<PlainWs>(ioc);
  if (auto r = tcp_connect(ioc, ws->next_layer(), ep, budget); !r) {
    return unexpected(std::move(r).error());
  }
  return upgrade(ioc, std::move(ws), ep, budget);
}

Result<Attempt<TlsWs>> open_tls(asio::io_context& ioc, ssl::context& tls, const Endpoint& ep,
                                const Budget& budget) {
  auto ws = std::make_unique<TlsWs>(ioc, tls);
  if (auto r = tcp_connect(ioc, ws->next_layer().next_layer(), ep, budget); !r) {
    return unexpected(std::move(r).error());
  }
  if (auto r = tls_handshake(ioc, ws->next_layer(), ep, budget); !r) {
    return unexpected(std::move(r).error());
  }
  return upgrade(ioc, std::move(ws), ep, budget);
}

constexpr int kMaxRedirects = 254;

}  // namespace

// ---- the live connection ----------------------------------------------------

// The stream, its I/O thread and the state shared with callers. Everything the
// stream does runs on the I/O thread: the read loop (one async read after the
// other), the heartbeat (timers), and the writes, which go out one at a time
// from a queue (text frames, pings, the close frame). Callers hand work over by
// posting; a remote call's frame reports only its failure, other callers wait
// for the completion on a condition variable.
class WebSocketConnection::Session {
 public:
  virtual ~Session() = default;
  virtual Result<void> start() = 0;
  virtual Result<void> post_text(std::string text, WriteFailed failed) = 0;
  virtual Result<void> send_text(std::string text) = 0;
  virtual void fail_text_write_for_tests(std::uint64_t nth) = 0;
  virtual void shutdown() = 0;
};

namespace {

using WriteFailed = WebSocketConnection::WriteFailed;

// One caller's wait for a write.
struct Pending {
  bool done = false;
  std::optional<Error> error;
  std::condition_variable written;  // wakes this caller only
};

template <class Ws>
class LiveSession final : public WebSocketConnection::Session,
                          public std::enable_shared_from_this<LiveSession<Ws>> {
 public:
  LiveSession(std::shared_ptr<asio::io_context> ioc, std::shared_ptr<ssl::context> tls,
              std::unique_ptr<Ws> ws, std::optional<std::uint32_t> sdk_id, TransportSender sender,
              HeartbeatTiming timing, FrameRoute route)
      : ioc_(std::move(ioc)),
        tls_(std::move(tls)),
        ws_(std::move(ws)),
        sdk_id_(sdk_id),
        timing_(timing),
        read_sender_(sender),
        heartbeat_sender_(std::move(sender)),
        route_(std::move(route)),
        last_pong_(unix_seconds()),
        work_(asio::make_work_guard(*ioc_)),
        heartbeat_timer_(*ioc_),
        close_timer_(*ioc_) {}

  Result<void> start() override {
    ws_->text(true);
    ws_->control_callback([this](websocket::frame_type kind, beast::string_view payload) {
      const std::string_view bytes(payload.data(), payload.size());
      switch (kind) {
        case websocket::frame_type::pong:
          last_pong_.store(unix_seconds());
          ZLOG_TRACE(kTarget, "received pong = {}", byte_list(bytes));
          break;
        case websocket::frame_type::ping:
          // The client queues the pong with the same payload and sends it next.
          ZLOG_TRACE(kTarget, "received ping = {}", byte_list(bytes));
          ZLOG_TRACE(kTarget, "done ping");
          break;
        case websocket::frame_type::close:
          log_close_received();
          break;
      }
    });
    try {
      // The thread counts until the session it holds has been released.
      std::thread([mark = base::ThreadMark(), self = this->shared_from_this()]() mutable {
        // The read loop starts first, then the heartbeat; both on this thread.
        ZLOG_TRACE(kTarget, "Starting msg dispatching loop");
        self->read_next();
        self->heartbeat_cycle();
        self->run();
        self.reset();
      }).detach();
    } catch (const std::exception& e) {
      // Nothing was started: the stream and its senders go with this session.
      return unexpected(Error::service(ServiceError::Kind::Io, e.what()));
    }
    return {};
  }

  Result<void> post_text(std::string text, WriteFailed failed) override {
    if (!post_write({WriteOp::Kind::Text, std::move(text), nullptr, std::move(failed)})) {
      return unexpected(ws_error("WebSocket error: the connection is closed"));
    }
    return {};
  }

  Result<void> send_text(std::string text) override {
    auto pending = std::make_shared<Pending>();
    if (!post_write({WriteOp::Kind::Text, std::move(text), pending, {}})) {
      return unexpected(ws_error("WebSocket error: the connection is closed"));
    }
    wait(*pending);
    if (pending->error) return unexpected(*pending->error);
    return {};
  }

  void fail_text_write_for_tests(std::uint64_t nth) override {
    asio::post(*ioc_, [self = this->shared_from_this(), nth] {
      self->fail_at_ = self->texts_started_ + nth;
    });
  }

  void shutdown() override {
    ZLOG_TRACE(kTarget, "Shutting down WebSocket connection for SDK {}", sdk_id_debug(sdk_id_));
    heartbeat_stop_.store(true);
    auto pending = std::make_shared<Pending>();
    if (post_write({WriteOp::Kind::Close, {}, pending, {}})) wait(*pending);
  }

 private:
  struct WriteOp {
    enum class Kind { Text, Ping, Close };
    Kind kind;
    std::string data;
    std::shared_ptr<Pending> pending;  // a caller that waits for the write (or null)
    WriteFailed failed;                // a text frame's failure report (or empty)
  };

  // ---- the I/O thread ----

  void run() {
    for (;;) {
      try {
        ioc_->run();
        return;
      } catch (const std::exception& e) {
        ZLOG_ERROR(kTarget, "WebSocket I/O failed: {}", e.what());  // the loop resumes
      }
    }
  }

  // Hands a write to the I/O thread; false once the I/O has ended.
  bool post_write(WriteOp op) {
    std::lock_guard lock(mutex_);
    if (!accepting_) return false;
    asio::post(*ioc_, [self = this->shared_from_this(), op = std::move(op)]() mutable {
      self->queue_write(std::move(op));
    });
    return true;
  }

  void wait(Pending& pending) {
    std::unique_lock lock(mutex_);
    pending.written.wait(lock, [&] { return pending.done; });
  }

  void complete(const std::shared_ptr<Pending>& pending, std::optional<Error> error) {
    if (!pending) return;
    {
      std::lock_guard lock(mutex_);
      pending->error = std::move(error);
      pending->done = true;
    }
    pending->written.notify_one();
  }

  // A text frame that was not written: its waiting caller or its failure report.
  void fail_text(WriteOp& op, const Error& error) {
    complete(op.pending, error);
    if (op.failed) op.failed(error);
  }

  // Fails the text frames queued behind the one being written (if any).
  void fail_queued_texts(const Error& error) {
    for (auto it = writes_.begin() + (writing_ ? 1 : 0); it != writes_.end();) {
      if (it->kind != WriteOp::Kind::Text) {
        ++it;
        continue;
      }
      fail_text(*it, error);
      --texts_queued_;
      it = writes_.erase(it);
    }
  }

  void queue_write(WriteOp op) {
    switch (op.kind) {
      case WriteOp::Kind::Text:
        if (write_error_) {  // an earlier write failed: no more frames
          fail_text(op, *write_error_);
          return;
        }
        if (close_queued_) {
          fail_text(op, ws_error("WebSocket error: sending after closing is not allowed"));
          return;
        }
        if (!ws_->is_open() || read_ended_) {
          fail_text(op, ws_error("WebSocket error: the connection is closed"));
          return;
        }
        ++texts_queued_;
        break;
      case WriteOp::Kind::Ping:
        if (close_queued_ || !ws_->is_open()) return;
        break;
      case WriteOp::Kind::Close:
        heartbeat_timer_.cancel();  // the heartbeat sees its stop flag and ends
        if (close_queued_) {        // a second shutdown sends no second close
          complete(op.pending, std::nullopt);
          return;
        }
        close_queued_ = true;
        if (!ws_->is_open()) {
          ZLOG_DEBUG(kTarget, "Couldn't shut down WS connection for SDK {}: {}",
                     sdk_id_debug(sdk_id_), "the connection is closed");
          complete(op.pending, std::nullopt);
          return;
        }
        // A server that never answers our close must not keep the I/O (or the
        // caller of shutdown) waiting: after close_wait the TCP connection is dropped.
        close_timer_.expires_after(timing_.close_wait);
        close_timer_.async_wait([self = this->shared_from_this()](error_code ec) {
          if (ec) return;
          error_code ignored;
          beast::get_lowest_layer(*self->ws_).close(ignored);
        });
        break;
    }
    writes_.push_back(std::move(op));
    write_next();
  }

  void write_next() {
    if (writing_ || writes_.empty()) return;
    writing_ = true;
    WriteOp& op = writes_.front();
    auto self = this->shared_from_this();
    switch (op.kind) {
      case WriteOp::Kind::Text:
        if (++texts_started_ == fail_at_) {  // the test's refused write
          asio::post(*ioc_, [self] { self->written(asio::error::broken_pipe); });
          break;
        }
        ws_->async_write(asio::buffer(op.data),
                         [self](error_code ec, std::size_t) { self->written(ec); });
        break;
      case WriteOp::Kind::Ping:
        ws_->async_ping({}, [self](error_code ec) { self->written(ec); });
        break;
      case WriteOp::Kind::Close:
        ws_->async_close(websocket::close_reason{}, [self](error_code ec) { self->written(ec); });
        break;
    }
  }

  void written(error_code ec) {
    WriteOp op = std::move(writes_.front());
    writes_.pop_front();
    writing_ = false;
    switch (op.kind) {
      case WriteOp::Kind::Text:
        --texts_queued_;
        if (!ec) {
          complete(op.pending, std::nullopt);
          break;
        }
        fail_text(op, ws_error("WebSocket error: " + ec.message()));
        if (!write_error_) {
          // The stream is broken: the frames behind this one fail with its
          // error, and the connection ends (its read loop ends and the end
          // cancels the calls that wait for replies).
          write_error_ = ws_error("WebSocket error: " + ec.message());
          fail_queued_texts(*write_error_);
          error_code ignored;
          beast::get_lowest_layer(*ws_).close(ignored);
        }
        break;
      case WriteOp::Kind::Ping:
        break;  // a ping that did not go out shows up as a missed pong
      case WriteOp::Kind::Close:
        // The close completes after the whole closing handshake; its end through
        // our own read loop (closed, aborted) is the normal way.
        if (ec && ec != websocket::error::closed && ec != asio::error::operation_aborted) {
          ZLOG_DEBUG(kTarget, "Couldn't shut down WS connection for SDK {}: {}",
                     sdk_id_debug(sdk_id_), ec.message());
        }
        // A close that completed read the server's close frame itself, without
        // the control callback.
        if (!ec) log_close_received();
        if (read_ended_) close_timer_.cancel();
        complete(op.pending, std::nullopt);
        break;
    }
    write_next();
    send_shutdown_when_written();
    finish_if_done();
  }

  // The server's close frame, once, whichever operation read it.
  void log_close_received() {
    if (close_received_) return;
    close_received_ = true;
    const auto& reason = ws_->reason();
    if (reason.code == websocket::close_code::none) {
      ZLOG_TRACE(kTarget, "received close = None");
    } else {
      ZLOG_TRACE(kTarget, "received close = Some(code: {}, reason: {})",
                 static_cast<unsigned>(reason.code), base::debug_quoted(reason.reason));
    }
  }

  // The read loop: one whole message at a time, until the connection ends.
  void read_next() {
    ws_->async_read(buffer_, [self = this->shared_from_this()](error_code ec, std::size_t) {
      self->on_read(ec);
    });
  }

  void on_read(error_code ec) {
    if (!ec) {
      const auto data = buffer_.cdata();
      std::string_view bytes(static_cast<const char*>(data.data()), data.size());
      const bool is_text = ws_->got_text();
      if (is_text) {
        ZLOG_TRACE(kTarget, "received message = Text({})",
                   base::debug_quoted(json::frame_text_for_log(bytes)));
      } else {
        ZLOG_TRACE(kTarget, "received message = Binary({})", byte_list(bytes));
      }
      std::string text = is_text ? std::string(bytes) : base::lossy_utf8(bytes);
      buffer_.consume(buffer_.size());
      if (buffer_.capacity() > kKeptReadCapacity) buffer_.shrink_to_fit();
      if (route_ && route_(text)) {
        read_next();
        return;
      }
      if (!read_sender_.send(TransportMessage::make_text(std::move(text)))) {
        end_read();  // nobody takes the messages any more
        return;
      }
      read_next();
      return;
    }
    ZLOG_TRACE(kTarget, "received message = Err({})", ec.message());
    if (ec == websocket::error::closed) {
      // The server's close frame (answered by the client); logged by the control callback.
    } else if (ec == asio::error::operation_aborted && close_queued_) {
      // Our own close took over the reading: it reads the server's close frame
      // (or gives up after close_wait) and the stream then cancels this read.
      // A normal end, not an I/O error.
    } else if (ec.category() == boost::system::system_category()) {
      ZLOG_DEBUG(kTarget, "WS IO Error for Chrome #{}: {}", sdk_id_debug(sdk_id_), ec.message());
    } else {
      // End of the stream without a closing handshake, a protocol violation, a text
      // message that is not valid UTF-8 ...: all end the read loop the same way.
      ZLOG_DEBUG(kTarget, "{}", ec.message());
    }
    end_read();
  }

  void end_read() {
    read_ended_ = true;
    // Nothing reads the replies of frames still queued: they fail now. A frame
    // being written is answered first (its write's own outcome), so the
    // connection's end reaches the incoming-message thread after it.
    fail_queued_texts(ws_error("WebSocket error: the connection is closed"));
    shutdown_due_ = true;
    send_shutdown_when_written();
    close_timer_.cancel();
    heartbeat_timer_.cancel();  // nothing left to ping: the heartbeat ends with the read loop
    if (!close_queued_ && ws_->is_open()) {
      // The loop ended with the connection still open (nobody takes the messages
      // any more): nothing would read it again, so close it now.
      queue_write({WriteOp::Kind::Close, {}, nullptr, {}});
    }
    finish_if_done();
  }

  // The end of the read loop, told to the incoming-message thread once no text
  // frame is left unanswered.
  void send_shutdown_when_written() {
    if (!shutdown_due_ || texts_queued_ > 0) return;
    shutdown_due_ = false;
    ZLOG_INFO(kTarget, "Sending shutdown message to message handling loop");
    if (!read_sender_.send(TransportMessage::shutdown())) {
      ZLOG_WARN(kTarget, "Couldn't send message to transport loop telling it to shut down");
    }
    ZLOG_TRACE(kTarget, "Quit loop msg dispatching loop");
    read_sender_.reset();
  }

  // The heartbeat: an empty ping, a wait for its pong, a rest, again.
  void heartbeat_cycle() {
    if (heartbeat_should_end()) return;
    // The ping time is taken before the ping goes out, so a pong that comes back
    // within the same second is never counted as missing.
    ping_time_ = unix_seconds();
    queue_write({WriteOp::Kind::Ping, {}, nullptr, {}});
    heartbeat_timer_.expires_after(timing_.pong_wait);
    heartbeat_timer_.async_wait(
        [self = this->shared_from_this()](error_code ec) { self->check_pong(ec); });
  }

  void check_pong(error_code ec) {
    if (ec) {
      heartbeat_should_end(true);
      return;
    }
    if (last_pong_.load() < ping_time_) {
      if (!heartbeat_sender_.send(TransportMessage::pong_missed())) {
        ZLOG_WARN(kTarget, "Couldn't send message to transport loop telling it pong missed");
      }
      if (missed_before_) {
        ZLOG_WARN(kTarget, "decide to be disconnect");
        if (!heartbeat_sender_.send(TransportMessage::shutdown())) {
          ZLOG_WARN(kTarget, "Couldn't send message to transport loop telling it to shut down");
        }
        end_heartbeat();
        return;
      }
      missed_before_ = true;
    } else {
      missed_before_ = false;
    }
    if (heartbeat_should_end()) return;
    heartbeat_timer_.expires_after(timing_.rest);
    heartbeat_timer_.async_wait([self = this->shared_from_this()](error_code ec) {
      if (ec) {
        self->heartbeat_should_end(true);
        return;
      }
      self->heartbeat_cycle();
    });
  }

  // Ends the heartbeat when it is stopped, when the read loop has ended, or
  // (`cancelled`) when its wait was cut short by one of those.
  bool heartbeat_should_end(bool cancelled = false) {
    if (heartbeat_ended_) return true;
    if (heartbeat_stop_.load()) {
      ZLOG_INFO(kTarget, "====stop ping pong schedule====");
      end_heartbeat();
      return true;
    }
    if (read_ended_ || cancelled) {
      end_heartbeat();
      return true;
    }
    return false;
  }

  void end_heartbeat() {
    heartbeat_ended_ = true;
    heartbeat_timer_.cancel();
    heartbeat_sender_.reset();
    finish_if_done();
  }

  // Lets the I/O thread end once the read loop and the heartbeat have ended and
  // no write is left; later callers get an error at once instead of waiting.
  void finish_if_done() {
    if (!read_ended_ || !heartbeat_ended_ || writing_ || !writes_.empty()) return;
    {
      std::lock_guard lock(mutex_);
      if (!accepting_) return;
      accepting_ = false;
    }
    work_.reset();
  }

  // Declaration order matters: the stream goes before its TLS context and its
  // I/O context, the timers and the work guard before the I/O context.
  std::shared_ptr<asio::io_context> ioc_;
  std::shared_ptr<ssl::context> tls_;
  std::unique_ptr<Ws> ws_;
  const std::optional<std::uint32_t> sdk_id_;
  const HeartbeatTiming timing_;
  TransportSender read_sender_;
  TransportSender heartbeat_sender_;
  const FrameRoute route_;
  std::atomic<std::int64_t> last_pong_;
  std::atomic<bool> heartbeat_stop_{false};
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  asio::steady_timer heartbeat_timer_;
  asio::steady_timer close_timer_;
  beast::flat_buffer buffer_;

  // Touched only on the I/O thread (and before it starts).
  std::deque<WriteOp> writes_;
  bool writing_ = false;
  bool close_queued_ = false;
  bool close_received_ = false;  // the server's close frame has arrived
  bool read_ended_ = false;
  bool shutdown_due_ = false;         // the read loop has ended, its Shutdown not yet sent
  std::size_t texts_queued_ = 0;      // text frames queued or being written
  std::optional<Error> write_error_;  // the first failed text write's error
  std::uint64_t texts_started_ = 0;
  std::uint64_t fail_at_ = 0;         // fail_text_write_for_tests: 0 for none
  bool heartbeat_ended_ = false;
  bool missed_before_ = false;
  std::int64_t ping_time_ = 0;

  // Shared with callers.
  std::mutex mutex_;
  bool accepting_ = true;
};

}  // namespace

WebSocketConnection::WebSocketConnection(std::shared_ptr<Session> session)
    : session_(std::move(session)) {}

WebSocketConnection::~WebSocketConnection() {
  ZLOG_INFO(kTarget, "dropping websocket connection");
}

Result<void> WebSocketConnection::post_text(std::string text, WriteFailed failed) {
  return session_->post_text(std::move(text), std::move(failed));
}

Result<void> WebSocketConnection::send_text(std::string_view text) {
  return session_->send_text(std::string(text));
}

void WebSocketConnection::fail_text_write_for_tests(std::uint64_t nth) {
  session_->fail_text_write_for_tests(nth);
}

void WebSocketConnection::shutdown() { session_->shutdown(); }

Result<std::shared_ptr<WebSocketConnection>> WebSocketConnection::connect(
    const std::string& url, std::optional<std::uint32_t> sdk_id, TransportSender sender,
    HeartbeatTiming timing, std::chrono::milliseconds open_timeout, FrameRoute route) {
  auto ioc = std::make_shared<asio::io_context>(1);
  std::shared_ptr<ssl::context> tls;
  std::shared_ptr<Session> session;
  std::string current = url;
  for (int handshake = 1;; ++handshake) {
    auto ep = parse_endpoint(current);
    if (!ep) return unexpected(std::move(ep).error());
    const Budget budget{Clock::now() + open_timeout, open_timeout};
    std::string location;
    std::string http_error;
    if (ep->tls) {
      if (!tls) {
        auto ctx = make_tls_context();
        if (!ctx) return unexpected(std::move(ctx).error());
        tls = std::move(*ctx);
      }
      auto attempt = open_tls(*ioc, *tls, *ep, budget);
      if (!attempt) return unexpected(std::move(attempt).error());
      if (attempt->ws) {
        session = std::make_shared<LiveSession<TlsWs>>(ioc, tls, std::move(attempt->ws), sdk_id,
                                                       std::move(sender), timing, route);
      } else {
        location = std::move(attempt->location);
        http_error = std::move(attempt->http_error);
      }
    } else {
      auto attempt = open_plain(*ioc, *ep, budget);
      if (!attempt) return unexpected(std::move(attempt).error());
      if (attempt->ws) {
        session = std::make_shared<LiveSession<PlainWs>>(ioc, nullptr, std::move(attempt->ws),
                                                         sdk_id, std::move(sender), timing,
                                                         route);
      } else {
        location = std::move(attempt->location);
        http_error = std::move(attempt->http_error);
      }
    }
    if (session) break;
    if (handshake > kMaxRedirects) return unexpected(ws_error(std::move(http_error)));
    auto next = resolve_location(current, location);
    if (!next) return unexpected(std::move(next).error());
    auto next_ep = parse_endpoint(*next);
    if (!next_ep) return unexpected(std::move(next_ep).error());
    if (ep->tls && !next_ep->tls) {
      return unexpected(ws_error(fmt::format(
          "Redirect from wss to ws refused: \"{}\" would drop TLS", *next)));
    }
    current = std::move(*next);
  }
  ZLOG_INFO(kTarget, "Successfully connected to WebSocket: {}", url);
  if (auto started = session->start(); !started) return unexpected(std::move(started).error());
  return std::shared_ptr<WebSocketConnection>(new WebSocketConnection(std::move(session)));
}

}  // namespace zelto::net
