#pragma once
// One HTTPS POST with a JSON body, for the market-data token exchange. The
// server's certificate chain is checked against the system store (OpenSSL's
// default paths, so SSL_CERT_FILE / SSL_CERT_DIR apply) and its name against
// the URL's host; nothing is sent to a server that fails either check.
//
// Blocking, on the caller's thread, with its own I/O context: nothing of the
// trading connection is touched. Each stage is bounded: connecting (TCP and
// TLS) by `connect`, sending the request and reading the answer by `answer`;
// the answer's body by `body_limit` bytes.
#include <chrono>
#include <cstddef>
#include <string>

#include "core/base/errors.h"

namespace zelto::net {

struct HttpsLimits {
  std::chrono::milliseconds connect{10'000};
  std::chrono::milliseconds answer{60'000};
  std::size_t body_limit = 1 << 20;
};

struct HttpsAnswer {
  unsigned status = 0;
  std::string reason;  // the status line's text
  std::string body;
};

// The answer, whatever its status; a failure (URL, name resolution, connect,
// TLS, I/O, a limit) as a text naming the stage. Only https URLs are taken.
base::Result<HttpsAnswer> https_post_json(const std::string& url, const std::string& body,
                                          const HttpsLimits& limits = {});

}  // namespace zelto::net
