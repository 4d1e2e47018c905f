/*
 * Pins down what sign_request signs and what it adds to a payload. signing_texts gives two
 * comma-joined texts in key order, one of the keys and one of the values; the values text is
 * signed, and the keys text is stored as _sigf beside the signature _sign and the certificate's
 * serial _sigs. The fixture loads an identity before each test, and signatures are checked against
 * user.crt with the values text written out by hand.
 */
#include "core/session/request_signer.h"

#include <gtest/gtest.h>

#include "core/wire/flat_payload.h"
#include "pkcs12_fixtures.h"

namespace zelto::session {
namespace {

using nlohmann::json;
using testing::Pkcs12Fixtures;

json parse(const char* text) { return json::parse(text); }

TEST(SigningTexts, WorkedExample) {
  // In key order the values are 1, x,y, true and ["p",2]. Strings go in without quotes, everything
  // else as compact JSON.
  auto t = signing_texts(parse(R"({"d":["p",2],"c":true,"b":"x,y","a":1})"));
  EXPECT_EQ(t.keys, "a,b,c,d");
  EXPECT_EQ(t.values, R"(1,x,y,true,["p",2])");
}

TEST(SigningTexts, ValueTextsAndKeyOrder) {
  const struct {
    const char* payload;
    const char* keys;
    const char* values;
  } cases[] = {
      // Commas inside strings are joined raw; the keys text tells the count.
      {R"({"a":"x,y","b":"z"})", "a,b", "x,y,z"},
      {R"({"a":"","b":"a"})", "a,b", ",a"},
      // Quotes and backslashes: raw in a string value, escaped inside nested JSON.
      {R"({"a":"q\"b\\","b":["q\"b\\"],"c":{"k":"\""}})", "a,b,c",
       R"(q"b\,["q\"b\\"],{"k":"\""})"},
      {R"({"n":1,"f":1.5,"m":-3,"u":18446744073709551615,"t":true,"x":false,"z":null})",
       "f,m,n,t,u,x,z", "1.5,-3,1,true,18446744073709551615,false,null"},
      // Byte order: capitals, then "_json", then lower case; a prefix first.
      {R"({"comp":"6460","_json":0,"Zed":"z","sett":"1","_asyn":"0","ab":1,"a":2})",
       "Zed,_asyn,_json,a,ab,comp,sett", "z,0,0,2,1,6460,1"},
      // Objects nested in values are written with their keys in order.
      {R"({"o":{"b":1,"a":[{"y":2,"x":"中"}]}})", "o", R"({"a":[{"x":"中","y":2}],"b":1})"},
      {"{}", "", ""},
  };
  for (const auto& c : cases) {
    auto t = signing_texts(parse(c.payload));
    EXPECT_EQ(t.keys, c.keys) << c.payload;
    EXPECT_EQ(t.values, c.values) << c.payload;
  }
}

class RequestSigner : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the bodies can use identity without
  // checking it for null.
  void SetUp() override {
    ASSERT_TRUE(Pkcs12Fixtures::get().ok());
    auto id = session::load_signing_identity(Pkcs12Fixtures::get().path("serial_long.p12"),
                                          testing::kPassword, testing::kPersonalId);
    ASSERT_TRUE(id) << id.error().display();
    identity = *id;
  }
  // text is what the caller expects to have been signed. Call this only after sign_request:
  // operator[] on a const json cannot insert a missing _sign.
  bool verifies(const std::string& text, const json& signed_payload) {
    return testing::signature_verifies(Pkcs12Fixtures::get().path("user.crt"), text,
                                       signed_payload["_sign"].get<std::string>());
  }
  session::IdentityRef identity;
};

TEST_F(RequestSigner, AddsSerialKeysAndAVerifiableSignature) {
  json payload = parse(R"({"d":["p",2],"c":true,"b":"x,y","a":1})");
  sign_request(identity, payload);
  EXPECT_EQ(payload["_sigs"], "18446744073709551621");  // the full serial, 2^64 + 5
  EXPECT_EQ(payload["_sigf"], "a,b,c,d");
  EXPECT_TRUE(verifies(R"(1,x,y,true,["p",2])", payload));
  // The three members sit at their key positions; only the original members were signed.
  EXPECT_EQ(payload.size(), 7u);
  // items() walks the keys in byte order, where the underscore comes before lower-case letters.
  std::string order;
  for (const auto& [k, v] : payload.items()) order += k + " ";
  EXPECT_EQ(order, "_sigf _sign _sigs a b c d ");
}

TEST_F(RequestSigner, SameTextsGiveTheSameSignature) {
  json one = parse(R"({"_json":0,"comp":"6460","sett":"1"})");
  json two = one;
  sign_request(identity, one);
  sign_request(identity, two);
  // Comparing whole objects includes _sign, so signing must bring in nothing random.
  EXPECT_EQ(one, two);
  EXPECT_TRUE(verifies("0,6460,1", one));
}

TEST_F(RequestSigner, EmptyPayloadSignsTheEmptyText) {
  // A default json is null, not an object, hence the explicit empty object.
  json payload = json::object();
  sign_request(identity, payload);
  EXPECT_EQ(payload["_sigf"], "");
  EXPECT_TRUE(verifies("", payload));
}

TEST_F(RequestSigner, EarlierSignatureMembersAreReplaced) {
  json payload = parse(R"({"_sign":"old","a":"1"})");
  sign_request(identity, payload);
  // A _sign that is already there counts as an ordinary member: its old value is signed as "old,1"
  // and only then overwritten.
  EXPECT_EQ(payload["_sigf"], "_sign,a");
  EXPECT_TRUE(verifies("old,1", payload));
  EXPECT_NE(payload["_sign"], "old");
}

TEST_F(RequestSigner, APayloadWrittenAsTextSignsAsTheObjectDoes) {
  const json object = parse(R"({"d":"p\"q","c":1,"b":"x,y","a":null,"_json":1,"e":"\u4e2d"})");
  wire::FlatPayload flat;
  flat["d"] = "p\"q";
  flat["c"] = 1;
  flat["b"] = "x,y";
  flat["a"] = nullptr;
  flat["_json"] = 1;
  flat["e"] = "\u4e2d";
  flat["c"] = 1;  // written twice: one member
  json signed_object = object;
  sign_request(identity, signed_object);
  sign_request(identity, flat);
  // Both texts include _sign, so equality also proves that the same values text was signed.
  EXPECT_EQ(flat.text(), signed_object.dump());
}

TEST(RequestSignerWithoutIdentity, LeavesThePayloadUnchanged) {
  json payload = parse(R"({"a":1})");
  sign_request(nullptr, payload);
  EXPECT_EQ(payload, parse(R"({"a":1})"));
}

}  // namespace
}  // namespace zelto::session
