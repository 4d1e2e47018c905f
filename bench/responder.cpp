// Minimal trading server for benchmarks: TLS WebSocket on 127.0.0.1 at
// "/TASP/XCPXWS" that answers every request frame at once with a canned reply
// carrying the request's "_requestID". Pings are answered by the WebSocket layer.
//
//   responder [--port N] [--cert server.pem --key server.key [--ca ca.pem]]
//
// Without --cert/--key it makes a CA and an RSA-2048 server certificate for
// 127.0.0.1 in a temporary folder (removed at exit). It prints one JSON line
// {"port":N,"ca":"...","cert":"...","url":"wss://127.0.0.1:N/TASP/XCPXWS"} and
// serves until its standard input closes (or SIGINT/SIGTERM).

#include "bench/bench_util.h"
#include "bench/canned.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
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

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, ssl::context& ctx) : ws_(std::move(socket), ctx) {}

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
    zelto::bench::write_canned_reply(header, out_);
    buf_.consume(buf_.size());
    ws_.text(true);
    ws_.async_write(net::buffer(out_), [self = shared_from_this()](beast::error_code e,
                                                                    std::size_t) {
      if (e) {
        if (!is_quiet_end(e)) log_error("write", e);
        return;
      }
      self->read();
    });
  }

  websocket::stream<beast::ssl_stream<beast::tcp_stream>> ws_;
  beast::flat_buffer buf_;
  http::request<http::string_body> req_;
  std::string out_;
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
  std::cerr << "usage: responder [--port N] [--cert server.pem --key server.key [--ca ca.pem]]\n";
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

    // Stdin watcher: the owner closes our stdin to stop us. It only waits; all
    // network work stays on the one io_context thread below.
    std::thread([&ioc] {
      char buf[256];
      while (true) {
        ssize_t n = ::read(0, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EINTR)) break;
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
