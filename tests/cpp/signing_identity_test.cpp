/*
 * Checks how load_signing_identity turns a PKCS#12 file, a password and a personal id into an
 * identity that can sign, and which CertError kind each bad input gives. Most tests load files
 * prepared by the fixtures and read back subject, serial, expiry or signatures; others write their
 * own files first, in a temporary folder or beside the fixtures. A failed load is a returned
 * value, not an exception, so tests take its kind out through error_of and assert success before
 * they use an identity.
 */
#include "core/session/signing_identity.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "pkcs12_fixtures.h"

namespace zelto::session {
namespace {

using base::CertError;
using testing::kPassword;
using testing::kPersonalId;
using testing::Pkcs12Fixtures;

class SigningIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fx().ok()) << "fixture script failed"; }
  static const Pkcs12Fixtures& fx() { return Pkcs12Fixtures::get(); }
  // The defaults are the matching password and id, so a test names only the argument it wants to
  // vary.
  static auto load(const std::string& name, const std::string& password = kPassword,
                   const std::string& id = kPersonalId) {
    return load_signing_identity(fx().path(name), password, id);
  }
  // When the load succeeded there is no error to read, so a stand-by kind is returned to keep the
  // caller going; EXPECT_FALSE has already marked the test as failed by then.
  static CertError::Kind error_of(const base::Expected<IdentityRef, base::SdkError>& r) {
    EXPECT_FALSE(r);
    if (r) return CertError::Kind::CertFileOpenFail;
    EXPECT_EQ(r.error().kind, base::SdkError::Kind::CertError);
    // std::get throws if detail holds something other than a CertError, which is why the outer
    // kind is checked first.
    return std::get<CertError>(r.error().detail).kind;
  }
};

TEST_F(SigningIdentityTest, LegacyAndModernFilesLoad) {
  for (const char* name : {"legacy.p12", "modern.p12"}) {
    auto id = load(name);
    ASSERT_TRUE(id) << name << ": " << id.error().display();
    EXPECT_EQ((*id)->subject_text(), "CN=A123456789,O=Zelto Test,C=TW");
    EXPECT_TRUE((*id)->subject_matches(kPersonalId));
    EXPECT_EQ((*id)->serial_text(), "42");
  }
  // The password reaches the file as PKCS#12 prescribes, non-ASCII included.
  EXPECT_TRUE(load("utf8pw.p12", "密碼Pw1"));
}

TEST_F(SigningIdentityTest, LoadFailuresAndTheirKinds) {
  using K = CertError::Kind;
  // Kinds do not map one to one to causes: a file without a key gives PasswordError even with the
  // right password, just as a wrong password does. An EC key is readable but refused with
  // PrivateKeyGenerateError, and an id not found in the subject gives SubjectNotMatchError.
  const struct {
    const char* file;
    const char* password;
    const char* id;
    K kind;
  } cases[] = {
      {"garbage.p12", kPassword, kPersonalId, K::CertFileReadError},
      {"", kPassword, kPersonalId, K::CertFileReadError},  // the folder itself
      {"legacy.p12", "wrong", kPersonalId, K::PasswordError},
      {"modern.p12", "wrong", kPersonalId, K::PasswordError},
      {"utf8pw.p12", "", kPersonalId, K::PasswordError},
      {"nokey.p12", kPassword, kPersonalId, K::PasswordError},
      {"ec.p12", kPassword, kPersonalId, K::PrivateKeyGenerateError},
      {"modern.p12", kPassword, "B987654321", K::SubjectNotMatchError},
      {"modern.p12", kPassword, "a123456789", K::SubjectNotMatchError},  // case matters
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(load(c.file, c.password, c.id)), c.kind) << c.file;
}

TEST_F(SigningIdentityTest, MissingFileCarriesTheSystemMessage) {
  auto r = load("does-not-exist.p12");
  ASSERT_EQ(error_of(r), CertError::Kind::CertFileOpenFail);
  // The last words are the system's own text for ENOENT, appended to the fixed sentence.
  EXPECT_EQ(r.error().display(),
            "The cert file location my be wrong No such file or directory");
}

// Only a regular file of at most 1 MiB is read: a device would be read until
// memory runs out, a FIFO would block in open, and a NUL would cut the path.
TEST_F(SigningIdentityTest, PathsThatAreNoCertificateFileAreRefusedAtOnce) {
  using K = CertError::Kind;
  // mkdtemp writes the chosen name over the X's, so this must be a modifiable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/zelto_cert_path.XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl;
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A real certificate file padded with trailing bytes (the PFX reader stops at its end).
  const auto padded = [&](std::size_t size) {
    std::ifstream in(fx().path("legacy.p12"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Pads with zero bytes up to exactly size, so the tests can stand on either side of the limit:
    // 1048576 bytes load, 1048577 are refused.
    bytes.resize(size, '\0');
    const std::string path = (dir / ("padded_" + std::to_string(size))).string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  const std::string at_limit = padded(1024 * 1024);
  const struct {
    // A std::string keeps a NUL inside the path. The last row puts one after the name of a
    // loadable file: if the path were cut there, the load would succeed instead of failing.
    std::string path;
    K kind;
  } cases[] = {
      {"/dev/zero", K::CertFileReadError},
      {fifo, K::CertFileReadError},
      {padded(1024 * 1024 + 1), K::CertFileReadError},
      {at_limit + std::string("\0junk", 5), K::CertFileOpenFail},
  };
  for (const auto& c : cases) {
    // Each load runs on its own thread so that a blocking one can be noticed after ten seconds
    // instead of hanging the suite.
    auto r = std::async(std::launch::async,
                        [&] { return load_signing_identity(c.path, kPassword, kPersonalId); });
    if (r.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << c.path << " blocks";
      // r.get() below waits for the load to end. Opening the FIFO's write end releases a reader
      // stuck in open, and closing it gives that reader end of file.
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // lets a FIFO open end
      if (writer >= 0) ::close(writer);
    }
    EXPECT_EQ(error_of(r.get()), c.kind) << c.path;
  }
  // The same file without the NUL loads, which shows that the size limit is inclusive and that the
  // NUL alone caused the refusal above.
  EXPECT_TRUE(load_signing_identity(at_limit, kPassword, kPersonalId));
  // The error_code overload does not throw, so trouble while cleaning up does not fail the test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST_F(SigningIdentityTest, CaChainIsPassedOverForTheUserCertificate) {
  // The user certificate stands last, after the root and the issuing CA.
  auto id = load("chain.p12");
  ASSERT_TRUE(id) << id.error().display();
  // Taking the file's first certificate would show a CA's subject here.
  EXPECT_EQ((*id)->subject_text(), "CN=A123456789,O=Zelto Test,C=TW");
}

TEST_F(SigningIdentityTest, IdIsFoundAsASubstringOfTheSubject) {
  // In an attribute other than the common name: loads, but the subject check fails.
  auto ou = load("ou.p12");
  ASSERT_TRUE(ou) << ou.error().display();
  EXPECT_EQ((*ou)->subject_text(), "CN=Someone,OU=A123456789,O=Zelto");
  EXPECT_FALSE((*ou)->subject_matches(kPersonalId));
  // Only the beginning of the common name also selects the certificate.
  auto prefix = load("modern.p12", kPassword, "A12345");
  ASSERT_TRUE(prefix);
  EXPECT_TRUE((*prefix)->subject_matches("A12345"));
  // Loading searches the whole subject, but subject_matches holds the id against the start of the
  // common name: 12345 occurs inside A123456789, though not at its beginning.
  EXPECT_FALSE((*prefix)->subject_matches("12345"));
}

TEST_F(SigningIdentityTest, ExpiredCertificateLoadsWithItsNotAfter) {
  auto id = load("expired.p12");
  // Expiry does not stop a load; the date is only reported. The count below is in seconds:
  // 1577836800 for 2020-01-01, plus 86400 for one day, plus 11045 for 03:04:05.
  ASSERT_TRUE(id) << id.error().display();
  // 2020-01-02 03:04:05 UTC
  EXPECT_EQ((*id)->not_after().time_since_epoch().count(), 1577934245);
}

TEST_F(SigningIdentityTest, SerialTextsOfTheFiles) {
  const std::pair<const char*, const char*> cases[] = {
      {"serial_7.p12", "7"},
      {"serial_258.p12", "258"},
      {"serial_255.p12", "255"},  // encoded 00 FF
      {"serial_max64.p12", "18446744073709551615"},  // nine octets, 00 then FF x 8
      {"serial_top_bit.p12", "9223372036854775808"},
      {"serial_long.p12", "18446744073709551621"},  // 2^64 + 5
  };
  for (const auto& [file, text] : cases) {
    auto id = load(file);
    ASSERT_TRUE(id) << file;
    EXPECT_EQ((*id)->serial_text(), text) << file;
  }
}

// Octets are read as one unsigned big-endian number: 01 02 is 1 * 256 + 2 = 258, and a lone FF is
// 255, not -1. Leading zeros change nothing, no octets give 0, and the 20-octet row needs more
// digits than a built-in integer type holds.
TEST(SerialText, OctetsReadUnsignedAndInFull) {
  using V = std::vector<std::uint8_t>;
  const std::pair<V, const char*> cases[] = {
      {{0x01, 0x02}, "258"},
      {{0x00, 0xFF}, "255"},
      {{0xFF}, "255"},
      {{0x07}, "7"},
      {{0, 0, 0, 0, 0, 0, 0, 0x2A}, "42"},
      {{0x00}, "0"},
      {{}, "0"},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "18446744073709551615"},
      {{0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}, "9223372036854775808"},
      {{0x01, 0, 0, 0, 0, 0, 0, 0, 0x05}, "18446744073709551621"},
      {{0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       "730750818665451459101842416358141509827966271487"},  // 2^159 - 1
  };
  for (const auto& [octets, text] : cases) EXPECT_EQ(serial_text_from_octets(octets), text);
}

TEST_F(SigningIdentityTest, SignaturesVerifyAndAreDeterministic) {
  auto id = load("legacy.p12");
  ASSERT_TRUE(id);
  for (const std::string text : {"", "1,x,y,true,[\"p\",2]", "中文,\"q\"\\"}) {
    const std::string sig = (*id)->sign(text);
    // Base64 turns 256 octets into 86 groups of four, 344 characters. 256 is 85 * 3 + 1, so the
    // last group encodes one octet and ends in two equals signs.
    EXPECT_EQ(sig.size(), 344u);  // 256 octets of a 2048-bit key
    EXPECT_EQ(sig.substr(342), "==");
    EXPECT_EQ((*id)->sign(text), sig);
    EXPECT_TRUE(testing::signature_verifies(fx().path("user.crt"), text, sig)) << text;
    EXPECT_FALSE(testing::signature_verifies(fx().path("user.crt"), text + " ", sig));
  }
}

// Files the openssl command cannot write: several keys, or a safe that cannot be
// taken apart. Built with OpenSSL's PKCS#12 writer from the script's keys.
class BuiltFiles : public SigningIdentityTest {
 protected:
  // Returns null when the file cannot be opened or parsed; otherwise the caller owns the key and
  // must free it.
  static EVP_PKEY* read_key(const std::string& name) {
    FILE* f = std::fopen(fx().path(name).c_str(), "r");
    EVP_PKEY* k = f ? PEM_read_PrivateKey(f, nullptr, nullptr, nullptr) : nullptr;
    if (f) std::fclose(f);
    return k;
  }
  // Writes both keys, in the order given, and the user certificate into one file beside the
  // fixtures, and returns its name so that the call can be passed straight to load.
  static std::string write_keys_first(const std::string& out, const char* first, const char* second) {
    EVP_PKEY* k1 = read_key(first);
    EVP_PKEY* k2 = read_key(second);
    FILE* f = std::fopen(fx().path("user.crt").c_str(), "r");
    X509* cert = PEM_read_X509(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    STACK_OF(PKCS12_SAFEBAG)* bags = nullptr;
    STACK_OF(PKCS7)* safes = nullptr;
    const int nid = NID_pbe_WithSHA1And3_Key_TripleDES_CBC;
    // Bags are written in the order they are added, so k1 is the key a reader meets first. 2048 is
    // the iteration count of the password derivation, not a key size.
    EXPECT_TRUE(PKCS12_add_key(&bags, k1, 0, 2048, nid, kPassword));
    EXPECT_TRUE(PKCS12_add_key(&bags, k2, 0, 2048, nid, kPassword));
    EXPECT_TRUE(PKCS12_add_cert(&bags, cert));
    // -1 leaves the safe itself unencrypted, so no password is passed; the keys are already
    // encrypted one by one in their bags.
    EXPECT_TRUE(PKCS12_add_safe(&safes, bags, -1, 0, nullptr));
    PKCS12* p12 = PKCS12_add_safes(safes, 0);
    const std::string path = fx().path(out);
    FILE* o = std::fopen(path.c_str(), "wb");
    EXPECT_TRUE(i2d_PKCS12_fp(o, p12));
    std::fclose(o);
    PKCS12_free(p12);
    // Keys and certificate were encoded into the bags, and the bags into the safe, so each level
    // still belongs to this function and is freed separately.
    sk_PKCS7_pop_free(safes, PKCS7_free);
    sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
    X509_free(cert);
    EVP_PKEY_free(k1);
    EVP_PKEY_free(k2);
    return out;
  }
};

TEST_F(BuiltFiles, OnlyTheFirstKeyCounts) {
  // The usable RSA key in second place does not rescue the file, and an EC key in second place
  // does not spoil the next one.
  EXPECT_EQ(error_of(load(write_keys_first("ec_then_rsa.p12", "ec.key", "user.key"))),
            CertError::Kind::PrivateKeyGenerateError);
  auto id = load(write_keys_first("rsa_then_ec.p12", "user.key", "ec.key"));
  ASSERT_TRUE(id) << id.error().display();
  EXPECT_TRUE(testing::signature_verifies(fx().path("user.crt"), "x", (*id)->sign("x")));
}

TEST_F(BuiltFiles, SafeThatCannotBeTakenApartIsKeyError) {
  // PFX { version 3, ContentInfo { id-data, [0] OCTET STRING 01 02 03 } }: the
  // outer structure decodes, the authenticated safe inside does not.
  const unsigned char der[] = {0x30, 0x17, 0x02, 0x01, 0x03, 0x30, 0x12, 0x06, 0x09,
                               0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x01,
                               0xA0, 0x05, 0x04, 0x03, 0x01, 0x02, 0x03};
  std::ofstream(fx().path("broken_safe.p12"), std::ios::binary)
      .write(reinterpret_cast<const char*>(der), sizeof der);
  // The kind differs from the CertFileReadError of garbage.p12, because here the outer structure
  // does decode.
  EXPECT_EQ(error_of(load("broken_safe.p12")), CertError::Kind::KeyError);
}

}  // namespace
}  // namespace zelto::session
