#include "core/session/signing_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "core/log/log.h"
#include "core/base/base64.h"

namespace zelto::session {

using base::CertError;
using base::SdkError;

namespace {

constexpr std::string_view kTarget = "sdk_core::cert";

// A certificate file is a few kilobytes; anything past this is not one.
constexpr std::uint64_t kMaxCertFileBytes = 1024 * 1024;

template <class T, void (*F)(T*)>
struct Deleter {
  void operator()(T* p) const { F(p); }
};
template <class T, void (*F)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, F>>;

void free_p7_stack(STACK_OF(PKCS7) * s) { sk_PKCS7_pop_free(s, PKCS7_free); }
void free_bag_stack(STACK_OF(PKCS12_SAFEBAG) * s) { sk_PKCS12_SAFEBAG_pop_free(s, PKCS12_SAFEBAG_free); }

using P12 = Owned<PKCS12, PKCS12_free>;
using P7Stack = Owned<STACK_OF(PKCS7), free_p7_stack>;
using BagStack = Owned<STACK_OF(PKCS12_SAFEBAG), free_bag_stack>;
using P8 = Owned<PKCS8_PRIV_KEY_INFO, PKCS8_PRIV_KEY_INFO_free>;
using Cert = Owned<X509, X509_free>;
using Key = Owned<EVP_PKEY, EVP_PKEY_free>;
using Bio = Owned<BIO, BIO_free_all>;
using MdCtx = Owned<EVP_MD_CTX, EVP_MD_CTX_free>;
using Bn = Owned<BIGNUM, BN_free>;

// Keeps secrets out of freed memory.
struct Cleanse {
  std::string& s;
  ~Cleanse() {
    if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
  }
};

SdkError cert_error(CertError::Kind kind, std::string text = {}) {
  return SdkError(CertError{kind, std::move(text)});
}

// The bags of one authenticated safe, decrypted with the password when it is
// encrypted. nullopt-like result: `decrypt_failed` when the password did not
// open it, `broken` when it could not be taken apart.
struct SafeBags {
  BagStack bags;
  bool decrypt_failed = false;
  bool broken = false;
};

SafeBags unpack_safe(PKCS7* p7, const std::string& password) {
  SafeBags out;
  switch (OBJ_obj2nid(p7->type)) {
    case NID_pkcs7_data:
      out.bags.reset(PKCS12_unpack_p7data(p7));
      out.broken = !out.bags;
      break;
    case NID_pkcs7_encrypted:
      out.bags.reset(PKCS12_unpack_p7encdata(p7, password.data(),
                                             static_cast<int>(password.size())));
      out.decrypt_failed = !out.bags;
      break;
    default:  // enveloped or other content: nothing we can read
      break;
  }
  return out;
}

// Walks the bags of one safe, descending into nested safe contents.
template <class Visit>
void walk_bags(const STACK_OF(PKCS12_SAFEBAG) * bags, Visit& visit) {
  for (int i = 0; i < sk_PKCS12_SAFEBAG_num(bags); ++i) {
    const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, i);
    if (PKCS12_SAFEBAG_get_nid(bag) == NID_safeContentsBag) {
      walk_bags(PKCS12_SAFEBAG_get0_safes(bag), visit);
    } else {
      visit(bag);
    }
  }
}

// Step 5: the first key must be a PKCS#8 rsaEncryption key big enough for a
// SHA-1 PKCS#1 v1.5 signature (so that signing can never fail later).
Key rsa_signing_key(const PKCS8_PRIV_KEY_INFO* p8) {
  const ASN1_OBJECT* alg_oid = nullptr;
  const X509_ALGOR* alg = nullptr;
  if (!PKCS8_pkey_get0(&alg_oid, nullptr, nullptr, &alg, p8)) return nullptr;
  if (OBJ_obj2nid(alg_oid) != NID_rsaEncryption) return nullptr;
  int param_type = V_ASN1_UNDEF;
  X509_ALGOR_get0(nullptr, &param_type, nullptr, alg);
  if (param_type != V_ASN1_UNDEF && param_type != V_ASN1_NULL) return nullptr;
  Key key(EVP_PKCS82PKEY(p8));
  if (!key || !EVP_PKEY_is_a(key.get(), "RSA")) return nullptr;
  // DigestInfo(SHA-1) is 35 octets; PKCS#1 v1.5 needs 11 more.
  if (EVP_PKEY_get_size(key.get()) < 46) return nullptr;
  return key;
}

std::string subject_text_of(const X509* cert) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio) return {};
  // RFC 4514 form, with UTF-8 values kept as they are (not escaped as \XX).
  const unsigned long flags = XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB;
  if (X509_NAME_print_ex(bio.get(), X509_get_subject_name(cert), 0, flags) < 0) return {};
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio.get(), &data);
  return n > 0 ? std::string(data, static_cast<std::size_t>(n)) : std::string();
}

std::vector<std::uint8_t> serial_octets_of(const X509* cert) {
  const ASN1_INTEGER* serial = X509_get0_serialNumber(cert);
  unsigned char* der = nullptr;
  const int der_len = i2d_ASN1_INTEGER(serial, &der);
  std::vector<std::uint8_t> out;
  if (der_len > 0) {
    const unsigned char* p = der;
    long len = 0;
    int tag = 0, xclass = 0;
    if (!(ASN1_get_object(&p, &len, &tag, &xclass, der_len) & 0x80))
      out.assign(p, p + len);
  }
  OPENSSL_free(der);
  return out;
}

std::chrono::sys_seconds not_after_of(const X509* cert) {
  std::tm tm{};
  if (!ASN1_TIME_to_tm(X509_get0_notAfter(cert), &tm)) return {};
  return std::chrono::sys_seconds(std::chrono::seconds(timegm(&tm)));
}

}  // namespace

struct IdentityBuilder {
  static IdentityRef make(Key key, const X509* cert) {
    std::shared_ptr<SigningIdentity> id(new SigningIdentity());
    id->key_ = key.release();
    id->subject_text_ = subject_text_of(cert);
    id->serial_octets_ = serial_octets_of(cert);
    id->not_after_ = not_after_of(cert);
    return id;
  }
};

SigningIdentity::~SigningIdentity() {
  // Frees the RSA key; OpenSSL clears its private numbers before freeing them.
  EVP_PKEY_free(key_);
}

std::string SigningIdentity::serial_text() const { return serial_text_from_octets(serial_octets_); }

bool SigningIdentity::subject_matches(std::string_view personal_id) const {
  const std::string needle = "CN=" + std::string(personal_id);
  return subject_text_.find(needle) != std::string::npos;
}

std::string SigningIdentity::sign(std::string_view text) const {
  MdCtx ctx(EVP_MD_CTX_new());
  EVP_PKEY_CTX* pctx = nullptr;
  if (!ctx || EVP_DigestSignInit(ctx.get(), &pctx, EVP_sha1(), nullptr, key_) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1) {
    // Only on allocation failure: the key was checked at load.
    ZLOG_ERROR(kTarget, "signing failed");
    return {};
  }
  std::string sig(static_cast<std::size_t>(EVP_PKEY_get_size(key_)), '\0');
  std::size_t sig_len = sig.size();
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &sig_len, data,
                     text.size()) != 1) {
    ZLOG_ERROR(kTarget, "signing failed");
    return {};
  }
  // An RSA signature is always k octets; pad on the left should it come out shorter.
  const std::size_t k = sig.size();
  if (sig_len < k) {
    sig.resize(sig_len);
    sig.insert(0, k - sig_len, '\0');
  }
  return base::base64_encode(sig);
}

std::string serial_text_from_octets(std::span<const std::uint8_t> octets) {
  if (octets.empty()) return "0";
  Bn n(BN_bin2bn(octets.data(), static_cast<int>(octets.size()), nullptr));
  if (!n) return "0";
  char* dec = BN_bn2dec(n.get());
  std::string out = dec ? dec : "0";
  OPENSSL_free(dec);
  return out;
}

void load_crypto_providers() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Loading any provider explicitly stops OpenSSL from loading "default" on
    // its own, so both are loaded; they stay loaded for the process's life.
    if (!OSSL_PROVIDER_load(nullptr, "default")) {
      ZLOG_ERROR(kTarget, "OpenSSL default provider unavailable");
    }
    if (!OSSL_PROVIDER_load(nullptr, "legacy")) {
      ZLOG_WARN(kTarget,
                "OpenSSL legacy provider unavailable: RC2-40 certificate files cannot be read");
    }
  });
}

base::Expected<IdentityRef, SdkError> load_signing_identity(std::string cert_path,
                                                            std::string cert_password,
                                                            std::string personal_id) {
  Cleanse keep_password_secret{cert_password};
  load_crypto_providers();
  using K = CertError::Kind;

  // 1-2. Open and read the whole file: a regular file of at most kMaxCertFileBytes.
  // The path goes to the system as a C string, so a NUL in it would cut it short.
  if (cert_path.find('\0') != std::string::npos) {
    return base::unexpected(cert_error(K::CertFileOpenFail, "the path holds a NUL character"));
  }
  // O_NONBLOCK: opening a FIFO must not wait for a writer (it is refused below).
  const int fd = ::open(cert_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    char buf[256];
    const int err = errno;
    return base::unexpected(cert_error(K::CertFileOpenFail, strerror_r(err, buf, sizeof buf)));
  }
  std::string bytes;
  struct stat st {};
  bool read_ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                 static_cast<std::uint64_t>(st.st_size) <= kMaxCertFileBytes;
  // Reads one byte past the limit at most, so a file that grew meanwhile is refused too.
  for (char chunk[16384]; read_ok;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      read_ok = false;
      break;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxCertFileBytes) read_ok = false;
  }
  ::close(fd);
  if (!read_ok) return base::unexpected(cert_error(K::CertFileReadError));

  // 3. The PFX structure. Its integrity MAC is not checked.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  P12 p12(d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size())));
  if (!p12) return base::unexpected(cert_error(K::CertFileReadError));
  P7Stack safes(PKCS12_unpack_authsafes(p12.get()));

  // Each safe is opened once (decrypted with the password when it is
  // encrypted) and serves both walks below; the bags stay alive with it.
  if (!safes) return base::unexpected(cert_error(K::KeyError));
  std::vector<SafeBags> opened;
  for (int i = 0; i < sk_PKCS7_num(safes.get()); ++i) {
    opened.push_back(unpack_safe(sk_PKCS7_value(safes.get(), i), cert_password));
  }

  // 4. Every shrouded key bag that the password opens, in file order. A safe or
  // bag the password does not open yields nothing (so a wrong password ends as
  // PasswordError); a file that cannot be taken apart is KeyError.
  std::vector<P8> keys;
  for (const SafeBags& safe : opened) {
    if (safe.broken) return base::unexpected(cert_error(K::KeyError));
    if (!safe.bags) continue;
    auto visit = [&](const PKCS12_SAFEBAG* bag) {
      if (PKCS12_SAFEBAG_get_nid(bag) != NID_pkcs8ShroudedKeyBag) return;
      P8 p8(PKCS12_decrypt_skey(bag, cert_password.data(), static_cast<int>(cert_password.size())));
      if (p8) keys.push_back(std::move(p8));
    };
    walk_bags(safe.bags.get(), visit);
  }
  if (keys.empty()) return base::unexpected(cert_error(K::PasswordError));

  // 5. Only the first key is used.
  Key key = rsa_signing_key(keys.front().get());
  keys.clear();
  if (!key) return base::unexpected(cert_error(K::PrivateKeyGenerateError));

  // 6. Every X.509 certificate bag, in file order.
  std::vector<const PKCS12_SAFEBAG*> cert_bags;
  for (const SafeBags& safe : opened) {
    if (safe.broken || safe.decrypt_failed) return base::unexpected(cert_error(K::PasswordError));
    if (!safe.bags) continue;
    auto visit = [&](const PKCS12_SAFEBAG* bag) {
      if (PKCS12_SAFEBAG_get_nid(bag) == NID_certBag &&
          PKCS12_SAFEBAG_get_bag_nid(bag) == NID_x509Certificate)
        cert_bags.push_back(bag);
    };
    walk_bags(safe.bags.get(), visit);
  }

  // 7. The first decodable certificate whose subject text holds the id.
  for (const PKCS12_SAFEBAG* bag : cert_bags) {
    Cert cert(PKCS12_SAFEBAG_get1_cert(bag));
    if (!cert) continue;
    if (subject_text_of(cert.get()).find(personal_id) == std::string::npos) continue;
    return IdentityBuilder::make(std::move(key), cert.get());
  }
  return base::unexpected(cert_error(K::SubjectNotMatchError));
}

}  // namespace zelto::session
