#include "core/net/https_post.h"

#include <fmt/format.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <uriparser/Uri.h>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <cctype>
#include <exception>
#include <optional>
#include <utility>

namespace zelto::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using base::Error;
using base::Result;
using base::unexpected;

namespace {

Error failure(std::string text) { return Error::message(std::move(text)); }

struct Target {
  std::string host;         // as the resolver and the certificate check take it
  bool host_is_ip = false;  // an IPv4 or IPv6 literal
  std::string port;         // explicit, or 443
  std::string host_header;  // host (bracketed for IPv6) and explicit port
  std::string path;         // path and query, at least "/"
};

std::string text_of(const UriTextRangeA& r) {
  return r.first ? std::string(r.first, r.afterLast) : std::string();
}

Result<Target> parse_https_url(const std::string& url) {
  UriUriA uri{};
  const char* error_pos = nullptr;
  if (uriParseSingleUriA(&uri, url.c_str(), &error_pos) != URI_SUCCESS) {
    return unexpected(failure(fmt::format("URL error: invalid URL \"{}\"", url)));
  }
  std::string scheme = text_of(uri.scheme);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  Target t;
  t.host = text_of(uri.hostText);
  const bool ipv6 = uri.hostData.ip6 != nullptr;
  t.host_is_ip = ipv6 || uri.hostData.ip4 != nullptr;
  const std::string port = text_of(uri.portText);
  for (const UriPathSegmentA* seg = uri.pathHead; seg != nullptr; seg = seg->next) {
    t.path += "/" + text_of(seg->text);
  }
  if (t.path.empty()) t.path = "/";
  if (uri.query.first) t.path += "?" + text_of(uri.query);
  uriFreeUriMembersA(&uri);

  if (scheme != "https") {
    return unexpected(failure(fmt::format("URL error: not an https URL \"{}\"", url)));
  }
  if (t.host.empty()) return unexpected(failure(fmt::format("URL error: no host in \"{}\"", url)));
  if (!port.empty()) {
    const bool digits = port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) {
                          return c >= '0' && c <= '9';
                        });
    if (!digits || std::stoul(port) == 0 || std::stoul(port) > 65535) {
      return unexpected(failure(fmt::format("URL error: invalid port in \"{}\"", url)));
    }
  }
  t.port = port.empty() ? "443" : port;
  t.host_header = ipv6 ? "[" + t.host + "]" : t.host;
  if (!port.empty()) t.host_header += ":" + port;
  return t;
}

// Runs one asynchronous step to its end on `ioc`; its error code.
template <class Start>
error_code run_step(asio::io_context& ioc, Start&& start) {
  error_code result;
  std::forward<Start>(start)([&result](error_code ec, auto&&...) { result = ec; });
  ioc.run();
  ioc.restart();
  return result;
}

std::string reason_of(const error_code& ec) {
  return ec == beast::error::timeout ? std::string("timed out") : ec.message();
}

Result<HttpsAnswer> post(const Target& target, const std::string& body,
                         const HttpsLimits& limits) {
  asio::io_context ioc;
  ssl::context tls(ssl::context::tls_client);
  SSL_CTX_set_min_proto_version(tls.native_handle(), TLS1_2_VERSION);
  error_code ec;
  tls.set_default_verify_paths(ec);
  if (ec) return unexpected(failure("TLS error: " + ec.message()));
  tls.set_verify_mode(ssl::verify_peer, ec);
  if (ec) return unexpected(failure("TLS error: " + ec.message()));

  beast::ssl_stream<beast::tcp_stream> stream(ioc, tls);
  SSL* handle = stream.native_handle();
  if (target.host_is_ip) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(handle), target.host.c_str());
  } else {
    SSL_set_tlsext_host_name(handle, target.host.c_str());
    SSL_set_hostflags(handle, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    SSL_set1_host(handle, target.host.c_str());
  }

  tcp::resolver resolver(ioc);
  const auto endpoints = resolver.resolve(target.host, target.port, ec);
  if (ec) return unexpected(failure(fmt::format("{}: {}", target.host, ec.message())));

  beast::tcp_stream& socket = beast::get_lowest_layer(stream);
  socket.expires_after(limits.connect);
  ec = run_step(ioc, [&](auto handler) { socket.async_connect(endpoints, std::move(handler)); });
  if (ec) {
    return unexpected(failure(fmt::format("connecting to {} failed: {}", target.host_header,
                                          reason_of(ec))));
  }
  ec = run_step(ioc, [&](auto handler) {
    stream.async_handshake(ssl::stream_base::client, std::move(handler));
  });
  if (ec) {
    std::string text = "TLS error: " + reason_of(ec);
    const long verify = SSL_get_verify_result(handle);
    if (verify != X509_V_OK) text += fmt::format(": {}", X509_verify_cert_error_string(verify));
    return unexpected(failure(std::move(text)));
  }

  socket.expires_after(limits.answer);
  http::request<http::string_body> request{http::verb::post, target.path, 11};
  request.set(http::field::host, target.host_header);
  request.set(http::field::content_type, "application/json");
  request.set(http::field::accept, "application/json");
  request.set(http::field::connection, "close");
  request.body() = body;
  request.prepare_payload();
  ec = run_step(ioc, [&](auto handler) { http::async_write(stream, request, std::move(handler)); });
  if (ec) return unexpected(failure("sending the request failed: " + reason_of(ec)));

  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(limits.body_limit);
  ec = run_step(ioc, [&](auto handler) {
    http::async_read(stream, buffer, parser, std::move(handler));
  });
  if (ec) return unexpected(failure("reading the answer failed: " + reason_of(ec)));

  socket.close();  // the request asked for the connection to end with the answer
  const auto& response = parser.get();
  return HttpsAnswer{response.result_int(), std::string(response.reason()), response.body()};
}

}  // namespace

Result<HttpsAnswer> https_post_json(const std::string& url, const std::string& body,
                                    const HttpsLimits& limits) {
  auto target = parse_https_url(url);
  if (!target) return unexpected(std::move(target).error());
  try {
    return post(*target, body, limits);
  } catch (const std::exception& e) {
    return unexpected(failure(std::string("HTTPS error: ") + e.what()));
  }
}

}  // namespace zelto::net
