// Helpers shared by the benchmark programs: test certificates, the signing key,
// RSA-SHA1 signatures and latency statistics. No Beast here (it compiles slowly).
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelto::bench {

struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// Paths of a freshly made test PKI for the TLS server: a CA and a server
// certificate for 127.0.0.1 / localhost signed by it, both RSA-2048.
struct ServerPki {
  std::string dir;       // temporary folder holding the files below
  std::string ca_pem;    // what clients must trust
  std::string cert_pem;  // server certificate
  std::string key_pem;   // server private key
};

// Makes the PKI in a new temporary folder. Returns an empty dir and sets
// `error` on failure.
ServerPki make_server_pki(std::string& error);

// Removes the files and the folder made by make_server_pki.
void remove_server_pki(const ServerPki& pki);

// The key requests are signed with, with its certificate's serial number in decimal.
struct SigningKey {
  Pkey key;
  std::string serial_text;
};

// Loads the key and certificate of a PKCS#12 file (legacy RC2-40 files too).
bool load_pkcs12(const std::string& path, const std::string& password, SigningKey& out,
                 std::string& error);

// A fresh RSA-2048 key with a fixed serial text, for runs without a PKCS#12 file.
bool generate_signing_key(SigningKey& out, std::string& error);

// Standard Base64 of the RSASSA-PKCS1-v1_5 SHA-1 signature of `text`, written into `out`.
bool sign_sha1_base64(EVP_PKEY* key, std::string_view text, std::string& out);

// Latency summary of a set of round-trip times in nanoseconds (the vector is sorted).
struct Summary {
  double median_us = 0, p99_us = 0, mean_us = 0, min_us = 0, max_us = 0;
  std::size_t count = 0;
};
Summary summarize(std::vector<std::int64_t>& samples_ns);

// Percentile by nearest rank over sorted samples (q in (0, 1]).
std::int64_t nearest_rank(const std::vector<std::int64_t>& sorted_ns, double q);

}  // namespace zelto::bench
