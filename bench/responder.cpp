// Minimal trading server for benchmarks: TLS WebSocket on 127.0.0.1 at
// "/TASP/XCPXWS" that answers every request frame at once with a canned reply
// carrying the request's "_requestID". Pings are answered by the WebSocket layer.
//
//   responder [--port N] [--cert server.pem --key server.key [--ca ca.pem]]
//             [--order-results N]   (the order-results query answered with N records)
//
// Without --cert/--key it makes a CA and an RSA-2048 server certificate for
// 127.0.0.1 in a temporary folder (removed at exit). It prints one JSON line
// {"port":N,"ca":"...","cert":"...","url":"wss://127.0.0.1:N/TASP/XCPXWS"} and
// serves until its standard input closes (or SIGINT/SIGTERM).
//
// A line "push N RATE" on its standard input pushes N order reports (service
// "XBFTXORD") to every open connection, RATE per second (0: as fast as the
// connection takes them). Each report's "clor" holds the CLOCK_MONOTONIC time in
// nanoseconds at which it was written, so a receiver on this machine can time it.
// When the last one is written the responder prints {"pushed":N} on stdout.

#include "bench/bench_util.h"
#include "bench/canned.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

namespace {

constexpr std::string_view kPath = "/TASP/XCPXWS";

void log_error(std::string_view what, const beast::error_code& ec) {
  std::cerr << "responder: " << what << ": " << ec.message() << "\n";
}

bool is_quiet_end(const beast::error_code& ec) {
  return ec == websocket::error::closed || ec == net::error::eof ||
         ec == net::error::connection_reset || ec == net::error::operation_aborted ||
         ec == ssl::error::stream_truncated || ec == beast::error::timeout;
}

std::int64_t monotonic_ns() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// An order report as the server pushes it, stamped with the time it is written.
std::string order_push() {
  std::string out =
      R"({"_c":"notify","_t":"push.XBFTXORD","U":"1234567"})"
      R"({"_oxtp":0,"asty":1,"comm":"A0001","comp":6460,"date":"20240105","domn":1,)"
      R"("lino":0,"losh":1,"sett":"1234567","symb":"2330","ttov":1000,"ttor":500.0,"ttpt":0,)"
      R"("ttst":10,"tttm":"090000123","txcn":0,"txem":0,"txex":0,"txpr":500.0,"txpt":0,)"
      R"("txse":"00001","txsh":1000,"txst":0,"txtm":"090000123","txtr":0,"txun":1000,)"
      R"("txvp":500.0,"txvs":1000,"clor":")";
  out += std::to_string(monotonic_ns());
  out += "\"}";
  return out;
}

class Session;
std::vector<std::weak_ptr<Session>> g_sessions;  // touched on the io_context thread only

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, ssl::context& ctx) : ws_(std::move(socket), ctx) {}

  bool open() const { return accepted_ && !closed_; }

  // Queues `count` pushes, written as the connection takes them (after any
  // reply already queued).
  void add_pushes(std::size_t count) {
    pending_pushes_ += count;
    if (!writing_) write_next();
  }
  std::size_t pending_pushes() const { return pending_pushes_; }

  void start() {
    beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(30));
    ws_.next_layer().async_handshake(
        ssl::stream_base::server,
        [self = shared_from_this()](beast::error_code ec) { self->on_tls(ec); });
  }

 private:
  void on_tls(beast::error_code ec) {
    if (ec) return log_error("TLS handshake", ec);
    http::async_read(ws_.next_layer(), buf_, req_,
                     [self = shared_from_this()](beast::error_code e, std::size_t) {
                       self->on_upgrade_request(e);
                     });
  }

  void on_upgrade_request(beast::error_code ec) {
    if (ec) return log_error("reading the upgrade request", ec);
    std::string_view target = req_.target();
    target = target.substr(0, target.find('?'));
    if (!websocket::is_upgrade(req_) || target != kPath) {
      // Not our endpoint: a plain 404, then close.
      auto res = std::make_shared<http::response<http::string_body>>(http::status::not_found,
                                                                     req_.version());
      res->set(http::field::content_type, "text/plain");
      res->body() = "not found\n";
      res->keep_alive(false);
      res->prepare_payload();
      http::async_write(ws_.next_layer(), *res,
                        [self = shared_from_this(), res](beast::error_code, std::size_t) {
                          beast::error_code ignored;
                          beast::get_lowest_layer(self->ws_).socket().shutdown(
                              tcp::socket::shutdown_both, ignored);
                        });
      return;
    }
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout opt{};
    opt.handshake_timeout = std::chrono::seconds(30);
    opt.idle_timeout = websocket::stream_base::none();
    opt.keep_alive_pings = false;
    ws_.set_option(opt);
    ws_.auto_fragment(false);
    ws_.async_accept(req_, [self = shared_from_this()](beast::error_code e) {
      self->on_accept(e);
    });
  }

  void on_accept(beast::error_code ec) {
    if (ec) return log_error("WebSocket accept", ec);
    req_ = {};
    accepted_ = true;
    ws_.text(true);
    g_sessions.push_back(weak_from_this());
    read();
  }

  void read() {
    ws_.async_read(buf_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->on_read(ec);
    });
  }

  void on_read(beast::error_code ec) {
    if (ec) {
      if (!is_quiet_end(ec)) log_error("read", ec);
      closed_ = true;
      return;
    }
    auto data = buf_.cdata();
    std::string_view frame(static_cast<const char*>(data.data()), data.size());
    zelto::bench::RequestHeader header;
    if (!zelto::bench::scan_request_header(frame, header)) {
      std::cerr << "responder: dropped a frame without a readable request header ("
                << frame.size() << " bytes)\n";
      buf_.consume(buf_.size());
      return read();
    }
    std::string reply;
    zelto::bench::write_canned_reply(header, reply);
    buf_.consume(buf_.size());
    replies_.push_back(std::move(reply));
    if (!writing_) write_next();
    read();
  }

  // One write at a time: queued replies first, then the next push.
  void write_next() {
    if (closed_) return;
    if (!replies_.empty()) {
      out_ = std::move(replies_.front());
      replies_.pop_front();
    } else if (pending_pushes_ > 0) {
      --pending_pushes_;
      out_ = order_push();
    } else {
      writing_ = false;
      return;
    }
    writing_ = true;
    ws_.async_write(net::buffer(out_), [self = shared_from_this()](beast::error_code e,
                                                                    std::size_t) {
      if (e) {
        if (!is_quiet_end(e)) log_error("write", e);
        self->closed_ = true;
        self->writing_ = false;
        return;
      }
      self->write_next();
    });
  }

  websocket::stream<beast::ssl_stream<beast::tcp_stream>> ws_;
  beast::flat_buffer buf_;
  http::request<http::string_body> req_;
  std::string out_;
  std::deque<std::string> replies_;
  std::size_t pending_pushes_ = 0;
  bool writing_ = false;
  bool accepted_ = false;
  bool closed_ = false;
};

// Runs a "push N RATE" command on the io_context thread: paced by a timer that
// hands each open connection the pushes due by now, then reports when all are
// written.
class PushRun : public std::enable_shared_from_this<PushRun> {
 public:
  PushRun(net::io_context& ioc, std::size_t count, double rate)
      : timer_(ioc), count_(count), rate_(rate) {}

  void start() {
    for (auto& weak : g_sessions)
      if (auto s = weak.lock(); s && s->open()) targets_.push_back(s);
    start_ = std::chrono::steady_clock::now();
    tick();
  }

 private:
  void tick() {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const std::size_t due =
        rate_ <= 0 ? count_ : std::min(count_, static_cast<std::size_t>(elapsed * rate_) + 1);
    if (due > handed_) {
      for (auto& s : targets_) s->add_pushes(due - handed_);
      handed_ = due;
    }
    bool written = handed_ == count_;
    for (auto& s : targets_)
      if (s->open() && s->pending_pushes() > 0) written = false;
    if (written) {
      std::cout << "{\"pushed\":" << count_ << "}" << std::endl;
      return;
    }
    timer_.expires_after(rate_ <= 0 || handed_ == count_
                             ? std::chrono::microseconds(200)
                             : std::chrono::microseconds(static_cast<long>(1e6 / rate_)));
    timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->tick();
    });
  }

  net::steady_timer timer_;
  std::size_t count_;
  double rate_;
  std::size_t handed_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::vector<std::shared_ptr<Session>> targets_;
};

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  Listener(net::io_context& ioc, ssl::context& ctx, tcp::acceptor acceptor)
      : ioc_(ioc), ctx_(ctx), acceptor_(std::move(acceptor)) {}

  void accept() {
    acceptor_.async_accept(ioc_, [self = shared_from_this()](beast::error_code ec,
                                                             tcp::socket socket) {
      if (ec) {
        if (ec != net::error::operation_aborted) log_error("accept", ec);
        if (ec == net::error::operation_aborted) return;
      } else {
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<Session>(std::move(socket), self->ctx_)->start();
      }
      self->accept();
    });
  }

 private:
  net::io_context& ioc_;
  ssl::context& ctx_;
  tcp::acceptor acceptor_;
};

std::string json_string(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

int usage() {
  std::cerr << "usage: responder [--port N] [--cert server.pem --key server.key [--ca ca.pem]]"
               " [--order-results N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  unsigned short port = 0;
  std::string cert, key, ca;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (i + 1 >= argc) return usage();
    if (a == "--port") {
      port = static_cast<unsigned short>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--cert") {
      cert = argv[++i];
    } else if (a == "--key") {
      key = argv[++i];
    } else if (a == "--ca") {
      ca = argv[++i];
    } else if (a == "--order-results") {
      zelto::bench::set_order_results(std::strtoul(argv[++i], nullptr, 10));
    } else {
      return usage();
    }
  }
  if (cert.empty() != key.empty()) return usage();

  zelto::bench::ServerPki pki;
  if (cert.empty()) {
    std::string error;
    pki = zelto::bench::make_server_pki(error);
    if (pki.dir.empty()) {
      std::cerr << "responder: " << error << "\n";
      return 1;
    }
    cert = pki.cert_pem;
    key = pki.key_pem;
    ca = pki.ca_pem;
  } else if (ca.empty()) {
    ca = cert;
  }

  {
    net::io_context ioc(1);
    ssl::context ctx(ssl::context::tls_server);
    ctx.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                    ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    beast::error_code ec;
    ctx.use_certificate_chain_file(cert, ec);
    if (!ec) ctx.use_private_key_file(key, ssl::context::pem, ec);
    tcp::acceptor acceptor(ioc);
    const tcp::endpoint where(net::ip::make_address_v4("127.0.0.1"), port);
    if (!ec) acceptor.open(where.protocol(), ec);
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(where, ec);
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
      std::cerr << "responder: cannot start: " << ec.message() << "\n";
      zelto::bench::remove_server_pki(pki);
      return 1;
    }
    const unsigned short bound = acceptor.local_endpoint().port();
    std::make_shared<Listener>(ioc, ctx, std::move(acceptor))->accept();

    net::signal_set signals(ioc, SIGINT, SIGTERM);
    signals.async_wait([&ioc](beast::error_code, int) { ioc.stop(); });

    std::cout << "{\"port\":" << bound << ",\"ca\":" << json_string(ca)
              << ",\"cert\":" << json_string(cert) << ",\"url\":\"wss://127.0.0.1:" << bound
              << std::string(kPath) << "\"}" << std::endl;

    // Stdin watcher: the owner closes our stdin to stop us, and writes "push N
    // RATE" lines. It only reads; all network work stays on the one io_context
    // thread below.
    std::thread([&ioc] {
      char buf[256];
      std::string line;
      while (true) {
        ssize_t n = ::read(0, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EINTR)) break;
        for (ssize_t i = 0; i < n; ++i) {
          if (buf[i] != '\n') {
            line += buf[i];
            continue;
          }
          unsigned long long count = 0;
          double rate = 0;
          if (std::sscanf(line.c_str(), "push %llu %lf", &count, &rate) == 2) {
            net::post(ioc, [&ioc, count, rate] {
              std::make_shared<PushRun>(ioc, static_cast<std::size_t>(count), rate)->start();
            });
          } else {
            std::cerr << "responder: unknown command: " << line << "\n";
          }
          line.clear();
        }
      }
      ioc.stop();
    }).detach();

    ioc.run();
    // Leave without destroying the io_context: the watcher thread may still
    // refer to it.
    zelto::bench::remove_server_pki(pki);
    std::cout.flush();
    std::_Exit(0);
  }
}
