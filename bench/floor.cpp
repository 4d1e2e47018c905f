// The floor of an order round trip: on one warmed TLS WebSocket connection to the
// benchmark responder, N times: sign the values of a stock "SetXBFTXOrd" payload
// (RSA-2048, SHA-1, PKCS#1 v1.5, Base64), write the frame the SDK would send,
// read the reply and check its "_requestID". Prints median and p99 in microseconds.
//
//   floor [-n N] [--warmup W] [--p12 FILE --pass PASSWORD] [--json] [--blocks]
//         [--port P --ca CA.pem | --responder PATH]
//
// --blocks: after the warm-up, prints "ready" and then, for each number K read
// from standard input, makes K timed round trips and prints their times in
// microseconds on one line (until standard input ends); for benchmarks that
// alternate the floor with other clients in blocks.
//
// Without --port it starts the responder (default: "responder" beside this
// program) and stops it at the end by closing its standard input.

#include "bench/bench_util.h"
#include "bench/canned.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <nlohmann/json.hpp>

#include <openssl/x509_vfy.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using zelto::bench::Summary;

namespace {

// The payload of a common-lot limit buy of 1000 shares of 2330 at 500 from the
// canned stock account, after a certificate login (clerk "32800"), keys in
// ascending byte order as they go on the wire. The signature keys "_sigf",
// "_sign" and "_sigs" sort between "_oxtp" and "clerk".
constexpr std::string_view kSignedKeys =
    "_json,_oxtp,clerk,comp,domn,lino,losh,sbdm,sett,symb,txcn,txpr,txpt,txsh,txtr";
constexpr std::string_view kSignedValues = "1,0,32800,6460,1,0,1,0,1234567,2330,0,500,0,1000,0";
constexpr std::string_view kPayloadHead = R"({"_json":1,"_oxtp":"0",)";
constexpr std::string_view kPayloadTail =
    R"("clerk":"32800","comp":"6460","domn":"1","lino":"0","losh":"1","sbdm":"0",)"
    R"("sett":"1234567","symb":"2330","txcn":"0","txpr":"500","txpt":"0","txsh":1000,"txtr":"0"})";

struct Options {
  std::size_t n = 10000;
  std::size_t warmup = 1000;
  std::string p12, pass;
  bool json = false;
  bool blocks = false;
  unsigned short port = 0;
  std::string ca;
  std::string responder;
};

struct Responder {
  pid_t pid = -1;
  int stdin_fd = -1;

  void stop() {
    if (stdin_fd >= 0) {
      ::close(stdin_fd);
      stdin_fd = -1;
    }
    if (pid > 0) {
      int st = 0;
      ::waitpid(pid, &st, 0);
      pid = -1;
    }
  }
};

std::string beside_self(const char* name) {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return name;
  std::string self(buf.data(), static_cast<std::size_t>(n));
  return self.substr(0, self.rfind('/') + 1) + name;
}

// Starts the responder and reads its JSON line (port and CA path).
bool start_responder(const std::string& path, Responder& r, Options& opt, std::string& error) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) {
    error = "pipe failed";
    return false;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    error = "fork failed";
    return false;
  }
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::close(in[0]);
    ::close(in[1]);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    std::perror(path.c_str());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  r.pid = pid;
  r.stdin_fd = in[1];
  std::string line;
  char c;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  auto j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("port") || !j.contains("ca")) {
    error = "the responder did not report its port (" + path + ")";
    return false;
  }
  opt.port = j["port"].get<unsigned short>();
  opt.ca = j["ca"].get<std::string>();
  return true;
}

int usage() {
  std::cerr << "usage: floor [-n N] [--warmup W] [--p12 FILE --pass PASSWORD] [--json] [--blocks]\n"
               "             [--port P --ca CA.pem | --responder PATH]\n";
  return 2;
}

bool parse_args(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--json" || a == "--blocks") {
      (a == "--json" ? o.json : o.blocks) = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (a == "-n") o.n = std::strtoull(v, nullptr, 10);
    else if (a == "--warmup") o.warmup = std::strtoull(v, nullptr, 10);
    else if (a == "--p12") o.p12 = v;
    else if (a == "--pass") o.pass = v;
    else if (a == "--port") o.port = static_cast<unsigned short>(std::strtoul(v, nullptr, 10));
    else if (a == "--ca") o.ca = v;
    else if (a == "--responder") o.responder = v;
    else return false;
  }
  return o.n > 0 && (o.port == 0) == o.ca.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  Options opt;
  if (!parse_args(argc, argv, opt)) return usage();

  zelto::bench::SigningKey key;
  std::string error;
  const bool have_key = opt.p12.empty() ? zelto::bench::generate_signing_key(key, error)
                                        : zelto::bench::load_pkcs12(opt.p12, opt.pass, key, error);
  if (!have_key) {
    std::cerr << "floor: " << error << "\n";
    return 1;
  }

  Responder responder;
  if (opt.port == 0) {
    const std::string path = opt.responder.empty() ? beside_self("responder") : opt.responder;
    if (!start_responder(path, responder, opt, error)) {
      std::cerr << "floor: " << error << "\n";
      responder.stop();
      return 1;
    }
  }

  int status = 0;
  try {
    net::io_context ioc;
    ssl::context ctx(ssl::context::tls_client);
    ctx.set_verify_mode(ssl::verify_peer);
    ctx.load_verify_file(opt.ca);
    websocket::stream<beast::ssl_stream<tcp::socket>> ws(ioc, ctx);
    // The server is 127.0.0.1: check its certificate's IP address entry.
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ws.next_layer().native_handle()), "127.0.0.1");
    const tcp::endpoint where(net::ip::make_address_v4("127.0.0.1"), opt.port);
    beast::get_lowest_layer(ws).connect(where);
    beast::get_lowest_layer(ws).set_option(tcp::no_delay(true));
    ws.next_layer().handshake(ssl::stream_base::client);
    ws.handshake("127.0.0.1:" + std::to_string(opt.port), "/TASP/XCPXWS");
    ws.text(true);
    ws.auto_fragment(false);

    // Signature cost alone, for the record.
    std::string sig;
    std::vector<std::int64_t> sign_ns;
    for (int i = 0; i < 1000; ++i) {
      auto t0 = Clock::now();
      if (!zelto::bench::sign_sha1_base64(key.key.get(), kSignedValues, sig))
        throw std::runtime_error("signing failed");
      sign_ns.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0)
                            .count());
    }
    const Summary sign_summary = zelto::bench::summarize(sign_ns);

    std::string frame;
    frame.reserve(1024);
    beast::flat_buffer in;
    std::vector<std::int64_t> samples, net_samples;
    samples.reserve(opt.n);
    net_samples.reserve(opt.n);
    std::uint32_t next_id = 0;
    std::size_t frame_bytes = 0;
    // One round trip; its times (whole, and without the signature) when `timed`.
    auto round_trip = [&](bool timed) {
      const auto t0 = Clock::now();
      char id[16];
      const auto idr = std::to_chars(id, id + sizeof id, next_id++);
      const std::string_view id_text(id, static_cast<std::size_t>(idr.ptr - id));
      if (!zelto::bench::sign_sha1_base64(key.key.get(), kSignedValues, sig))
        throw std::runtime_error("signing failed");
      const auto signed_at = Clock::now();
      frame.clear();
      frame.append(R"({"_intf":"ICPXBF","_oprn":"SetXBFTXOrd","_requestID":")")
          .append(id_text)
          .append(R"("})")
          .append(kPayloadHead)
          .append(R"("_sigf":")")
          .append(kSignedKeys)
          .append(R"(","_sign":")")
          .append(sig)
          .append(R"(","_sigs":")")
          .append(key.serial_text)
          .append(R"(",)")
          .append(kPayloadTail);
      ws.write(net::buffer(frame));
      ws.read(in);
      auto d = in.cdata();
      zelto::bench::RequestHeader reply;
      if (!zelto::bench::scan_request_header(
              std::string_view(static_cast<const char*>(d.data()), d.size()), reply) ||
          reply.request_id != id_text)
        throw std::runtime_error("reply does not carry the request's _requestID");
      in.consume(in.size());
      const auto t1 = Clock::now();
      if (timed) {
        samples.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        net_samples.push_back(
            std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - signed_at).count());
      }
      frame_bytes = frame.size();
    };
    for (std::size_t i = 0; i < opt.warmup; ++i) round_trip(false);
    if (opt.blocks) {
      std::cout << "ready" << std::endl;
      std::size_t k = 0;
      while (std::cin >> k) {
        samples.clear();
        for (std::size_t i = 0; i < k; ++i) round_trip(true);
        std::string out;
        char number[32];
        for (std::int64_t ns : samples) {
          std::snprintf(number, sizeof number, out.empty() ? "%.2f" : " %.2f",
                        static_cast<double>(ns) / 1000.0);
          out += number;
        }
        std::cout << out << std::endl;
      }
    } else {
      for (std::size_t i = 0; i < opt.n; ++i) round_trip(true);
    }
    beast::error_code ignored;
    ws.close(websocket::close_code::normal, ignored);

    if (opt.blocks) {
      responder.stop();
      return 0;
    }
    const Summary s = zelto::bench::summarize(samples);
    // The same round trips without their signature: framing, write and read.
    const Summary net_summary = zelto::bench::summarize(net_samples);
    char line[512];
    if (opt.json) {
      std::snprintf(line, sizeof line,
                    "{\"median_us\":%.2f,\"p99_us\":%.2f,\"mean_us\":%.2f,\"min_us\":%.2f,"
                    "\"max_us\":%.2f,\"count\":%zu,\"warmup\":%zu,\"frame_bytes\":%zu,"
                    "\"sign_median_us\":%.2f,\"net_median_us\":%.2f}\n",
                    s.median_us, s.p99_us, s.mean_us, s.min_us, s.max_us, s.count, opt.warmup,
                    frame_bytes, sign_summary.median_us, net_summary.median_us);
      std::cout << line;
    } else {
      std::cout << "floor: " << s.count << " round trips after " << opt.warmup
                << " warm-up, SetXBFTXOrd frame of " << frame_bytes
                << " bytes, one RSA-2048 SHA-1 signature each\n";
      std::snprintf(line, sizeof line,
                    "floor median: %.1f us\nfloor p99: %.1f us\n"
                    "  (mean %.1f us, min %.1f us, max %.1f us; signature alone: median %.1f us;\n"
                    "   the round trip without its signature: median %.1f us)\n",
                    s.median_us, s.p99_us, s.mean_us, s.min_us, s.max_us, sign_summary.median_us,
                    net_summary.median_us);
      std::cout << line;
    }
  } catch (const std::exception& e) {
    std::cerr << "floor: " << e.what() << "\n";
    status = 1;
  }
  responder.stop();
  return status;
}
