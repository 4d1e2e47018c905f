/*
 * Runs a Python script to fill a temporary folder with signing files and hands out paths into it.
 * Beside that, a free function checks a signature against a certificate with OpenSSL. A test
 * should see ok() return true before it opens a path, since path() just joins names and does not
 * look at the disk.
 */
#pragma once
// PKCS#12 fixtures for the C++ tests: made once per test process by
// tools/fake_broker/fixtures.py (make_signing_files) into a temporary folder,
// removed at exit.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/base/base64.h"
#include "tests/cpp/test_python.h"

namespace zelto::testing {

inline constexpr const char* kPersonalId = "A123456789";
inline constexpr const char* kPassword = "pw";

class Pkcs12Fixtures {
 public:
  // The local static is built on the first call, so a test run that never asks for fixtures never
  // starts Python.
  static const Pkcs12Fixtures& get() {
    static Pkcs12Fixtures fixtures;
    return fixtures;
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  bool ok() const { return ok_; }

  // dir_ is empty when mkdtemp failed, and then there is nothing to remove. The error_code
  // overload keeps a failed removal from throwing out of the destructor.
  ~Pkcs12Fixtures() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

 private:
  Pkcs12Fixtures() {
    // mkdtemp overwrites the six X's in place, so the template must be a writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "zelto-p12-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return;
    dir_ = tmpl;
    const std::string cmd = test_python() + " " + ZELTO_SOURCE_DIR +
                            "/tools/fake_broker/fixtures.py " + dir_.string();
    ok_ = std::system(cmd.c_str()) == 0;
  }
  std::filesystem::path dir_;
  bool ok_ = false;
};

// Checks a Base64 RSASSA-PKCS1-v1_5 SHA-1 signature of `text` against the
// public key of the PEM certificate at `cert_path`.
inline bool signature_verifies(const std::string& cert_path, const std::string& text,
                               const std::string& signature_b64) {
  auto sig = base::base64_decode(signature_b64);
  if (!sig) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(cert_path.c_str(), "r"), std::fclose);
  if (!f) return false;
  std::unique_ptr<X509, void (*)(X509*)> cert(PEM_read_X509(f.get(), nullptr, nullptr, nullptr),
                                              X509_free);
  if (!cert) return false;
  std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(X509_get_pubkey(cert.get()), EVP_PKEY_free);
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // OpenSSL reports success as exactly 1 and some failures as negative numbers, so results are
  // compared with 1 and not tested for being non-zero.
  if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1)
    return false;
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig->data()),
                          sig->size(), reinterpret_cast<const unsigned char*>(text.data()),
                          text.size()) == 1;
}

}  // namespace zelto::testing
