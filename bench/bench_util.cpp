#include "bench/bench_util.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <unistd.h>

namespace zelto::bench {
namespace {

struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

std::string openssl_error(const char* what) {
  std::string text = what;
  unsigned long e = ERR_get_error();
  if (e != 0) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    text += ": ";
    text += buf;
  }
  ERR_clear_error();
  return text;
}

bool add_ext(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) return false;
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// One certificate for `key`, signed by `issuer_key` (self-signed when issuer is null).
X509Ptr make_cert(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key,
                  bool is_ca, long serial) {
  X509Ptr cert(X509_new());
  if (!cert) return nullptr;
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600L);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("zelto bench"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  X509* signer = issuer != nullptr ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  bool ok = true;
  if (is_ca) {
    ok = add_ext(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE") &&
         add_ext(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
         add_ext(cert.get(), signer, NID_subject_key_identifier, "hash");
  } else {
    ok = add_ext(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE") &&
         add_ext(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
         add_ext(cert.get(), signer, NID_ext_key_usage, "serverAuth") &&
         add_ext(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
         add_ext(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
  }
  if (!ok) return nullptr;
  if (X509_sign(cert.get(), issuer_key != nullptr ? issuer_key : key, EVP_sha256()) == 0)
    return nullptr;
  return cert;
}

bool write_pem(const std::string& path, X509* cert, EVP_PKEY* key) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  bool ok = cert != nullptr ? PEM_write_X509(f, cert) == 1
                            : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr,
                                                   nullptr) == 1;
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

std::string serial_decimal(X509* cert) {
  BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(cert), nullptr);
  if (bn == nullptr) return {};
  char* dec = BN_bn2dec(bn);
  std::string text = dec != nullptr ? dec : "";
  OPENSSL_free(dec);
  BN_free(bn);
  return text;
}

}  // namespace

ServerPki make_server_pki(std::string& error) {
  ServerPki pki;
  char tmpl[] = "/tmp/zelto-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) {
    error = "cannot make a temporary folder";
    return pki;
  }
  std::string dir = tmpl;
  Pkey ca_key(EVP_RSA_gen(2048));
  Pkey server_key(EVP_RSA_gen(2048));
  if (!ca_key || !server_key) {
    error = openssl_error("RSA key generation failed");
    rmdir(dir.c_str());
    return pki;
  }
  X509Ptr ca = make_cert(ca_key.get(), "zelto bench CA", nullptr, nullptr, true, 1);
  X509Ptr server = ca ? make_cert(server_key.get(), "127.0.0.1", ca.get(), ca_key.get(), false, 2)
                      : nullptr;
  if (!ca || !server) {
    error = openssl_error("certificate creation failed");
    rmdir(dir.c_str());
    return pki;
  }
  ServerPki out{dir, dir + "/ca.pem", dir + "/server.pem", dir + "/server.key"};
  if (!write_pem(out.ca_pem, ca.get(), nullptr) || !write_pem(out.cert_pem, server.get(), nullptr) ||
      !write_pem(out.key_pem, nullptr, server_key.get())) {
    error = "cannot write the certificate files in " + dir;
    remove_server_pki(out);
    return pki;
  }
  return out;
}

void remove_server_pki(const ServerPki& pki) {
  if (pki.dir.empty()) return;
  for (const std::string* p : {&pki.ca_pem, &pki.cert_pem, &pki.key_pem}) unlink(p->c_str());
  rmdir(pki.dir.c_str());
}

bool load_pkcs12(const std::string& path, const std::string& password, SigningKey& out,
                 std::string& error) {
  // RC2-40 bags need the legacy provider; loading it switches off the implicit
  // default provider, so load both.
  static const bool providers = [] {
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    return true;
  }();
  (void)providers;
  BIO* bio = BIO_new_file(path.c_str(), "rb");
  if (bio == nullptr) {
    error = "cannot open " + path;
    return false;
  }
  PKCS12* p12 = d2i_PKCS12_bio(bio, nullptr);
  BIO_free(bio);
  if (p12 == nullptr) {
    error = openssl_error("not a PKCS#12 file");
    return false;
  }
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* extra = nullptr;
  int ok = PKCS12_parse(p12, password.c_str(), &key, &cert, &extra);
  PKCS12_free(p12);
  sk_X509_pop_free(extra, X509_free);
  if (ok != 1 || key == nullptr || cert == nullptr) {
    EVP_PKEY_free(key);
    X509_free(cert);
    error = openssl_error("cannot read the PKCS#12 file");
    return false;
  }
  out.key.reset(key);
  out.serial_text = serial_decimal(cert);
  X509_free(cert);
  return true;
}

bool generate_signing_key(SigningKey& out, std::string& error) {
  out.key.reset(EVP_RSA_gen(2048));
  if (!out.key) {
    error = openssl_error("RSA key generation failed");
    return false;
  }
  out.serial_text = "1234567890123456789";
  return true;
}

bool sign_sha1_base64(EVP_PKEY* key, std::string_view text, std::string& out) {
  // Thread-local context and buffer: no allocation per signature beyond OpenSSL's own.
  thread_local EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  thread_local std::vector<unsigned char> sig;
  if (ctx == nullptr) return false;
  if (EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, key) != 1) return false;
  std::size_t len = 0;
  if (EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(text.data()),
                     text.size()) != 1)
    return false;
  sig.resize(len);
  if (EVP_DigestSign(ctx, sig.data(), &len, reinterpret_cast<const unsigned char*>(text.data()),
                     text.size()) != 1)
    return false;
  out.resize(4 * ((len + 2) / 3) + 1);
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), sig.data(),
                          static_cast<int>(len));
  out.resize(static_cast<std::size_t>(n));
  return true;
}

std::int64_t nearest_rank(const std::vector<std::int64_t>& sorted_ns, double q) {
  if (sorted_ns.empty()) return 0;
  auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted_ns.size())));
  rank = std::clamp<std::size_t>(rank, 1, sorted_ns.size());
  return sorted_ns[rank - 1];
}

Summary summarize(std::vector<std::int64_t>& samples_ns) {
  Summary s;
  s.count = samples_ns.size();
  if (samples_ns.empty()) return s;
  std::sort(samples_ns.begin(), samples_ns.end());
  const std::size_t n = samples_ns.size();
  double median_ns = n % 2 == 1 ? static_cast<double>(samples_ns[n / 2])
                                : (static_cast<double>(samples_ns[n / 2 - 1]) +
                                   static_cast<double>(samples_ns[n / 2])) / 2.0;
  s.median_us = median_ns / 1000.0;
  s.p99_us = static_cast<double>(nearest_rank(samples_ns, 0.99)) / 1000.0;
  s.min_us = static_cast<double>(samples_ns.front()) / 1000.0;
  s.max_us = static_cast<double>(samples_ns.back()) / 1000.0;
  s.mean_us = std::accumulate(samples_ns.begin(), samples_ns.end(), 0.0) /
              static_cast<double>(n) / 1000.0;
  return s;
}

}  // namespace zelto::bench
