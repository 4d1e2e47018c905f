#pragma once
// The user's signing identity: the certificate chosen from a PKCS#12 file by the
// personal id, and the file's RSA private key. Immutable once loaded and shared
// between the SDK core, the connector and the signer; it may be read from any thread.
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/base/expected.h"

typedef struct evp_pkey_st EVP_PKEY;

namespace zelto::session {

class SigningIdentity {
 public:
  ~SigningIdentity();
  SigningIdentity(const SigningIdentity&) = delete;
  SigningIdentity& operator=(const SigningIdentity&) = delete;

  // The certificate's serial number as unsigned decimal text.
  std::string serial_text() const;
  // True when the subject text holds "CN=" immediately followed by the id.
  bool subject_matches(std::string_view personal_id) const;
  // Base64 of the RSASSA-PKCS1-v1_5 SHA-1 signature of the text's bytes.
  std::string sign(std::string_view text) const;

  // The subject in RFC 4514 string form, e.g. "CN=A123456789,O=Zelto,C=TW".
  const std::string& subject_text() const { return subject_text_; }
  std::chrono::sys_seconds not_after() const { return not_after_; }

 private:
  friend struct IdentityBuilder;
  SigningIdentity() = default;

  EVP_PKEY* key_ = nullptr;  // freed with its secret numbers cleared
  std::string subject_text_;
  std::vector<std::uint8_t> serial_octets_;
  std::chrono::sys_seconds not_after_{};
};

using IdentityRef = std::shared_ptr<const SigningIdentity>;

// Loads the PKCS#12 file at `cert_path` with `cert_password` and chooses the
// first certificate whose subject text contains `personal_id`. The path must
// name a regular file of at most 1 MiB (else CertFileReadError; a FIFO is not
// waited on) and hold no NUL (CertFileOpenFail). Failures are CertError kinds
// inside an SdkError.
base::Expected<IdentityRef, base::SdkError> load_signing_identity(
    std::string cert_path, std::string cert_password, std::string personal_id);

// Serial content octets as unsigned decimal: "0" for none or all zero, and the
// full number for serials longer than eight octets.
std::string serial_text_from_octets(std::span<const std::uint8_t> octets);

// Makes OpenSSL's "legacy" (RC2-40 files) and "default" providers available in
// the process's default library context; safe to call any number of times.
void load_crypto_providers();

}  // namespace zelto::session
