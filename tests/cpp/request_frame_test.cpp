/*
 * Checks how a request becomes text: build_header writes the operation, id and optional interface
 * as a JSON header, and compose_frame puts the payload's JSON right behind it. Where a signature
 * is wanted, sign_request must run on the payload first, because compose_frame writes the payload
 * as it finds it. printable_frame gives the same layout with certain values replaced by ***.
 * Expected texts are spelled out in full, so a change in key order, spacing or escaping fails a
 * test.
 */
#include "core/protocol/request_frame.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/session/request_signer.h"
#include "pkcs12_fixtures.h"

namespace zelto::protocol {
namespace {

using nlohmann::json;

TEST(RequestHeader, TextsOfTheExamples) {
  const struct {
    const char* oprn;
    const char* intf;
    const char* id;
    const char* text;
  } cases[] = {
      {"SetXBFTXOrd", "ICPXBF", "42", R"({"_intf":"ICPXBF","_oprn":"SetXBFTXOrd","_requestID":"42"})"},
      {"AthMFAAUTHN", "", "0", R"({"_oprn":"AthMFAAUTHN","_requestID":"0"})"},
      {"GetXBFTXOrd", "LTWQAMRIL", "7",
       R"({"_intf":"LTWQAMRIL","_oprn":"GetXBFTXOrd","_requestID":"7"})"},
      {"XCPRecover", "", "3", R"({"_oprn":"XCPRecover","_requestID":"3"})"},
      {"BatXBFTXOrd", "ICPXBF", "4294967295",
       R"({"_intf":"ICPXBF","_oprn":"BatXBFTXOrd","_requestID":"4294967295"})"},
  };
  // build_header takes operation, id, interface, while the table's columns run operation,
  // interface, id. All three are strings, so a swap would still compile.
  for (const auto& c : cases) EXPECT_EQ(build_header(c.oprn, c.id, c.intf), c.text);
  MethodCall<int> call{"5", 0, "SetXBFTXOrd", "ICPXBF", true};
  EXPECT_EQ(build_header(call), R"({"_intf":"ICPXBF","_oprn":"SetXBFTXOrd","_requestID":"5"})");
}

TEST(RequestHeader, CallIdTexts) {
  std::uint32_t counter = std::numeric_limits<std::uint32_t>::max();
  EXPECT_EQ(request_id_text(counter), "4294967295");
  EXPECT_EQ(request_id_text(++counter), "0");  // the counter wraps
  EXPECT_EQ(request_id_text(17), "17");
}

TEST(RequestFrame, HeaderThenPayloadWithNothingBetween) {
  // Members inserted out of order come out in ascending key order.
  json payload = json::object();
  // A string keeps its leading zeros; as a number this would be written 1234.
  payload["sett"] = "0001234";
  payload["comp"] = "6460";
  payload["_json"] = 0;
  payload["symb"] = "2330 \"台積\"";
  const std::string header = build_header("SetXBFTXOrd", "42", "ICPXBF");
  EXPECT_EQ(compose_frame(header, payload),
            R"({"_intf":"ICPXBF","_oprn":"SetXBFTXOrd","_requestID":"42"})"
            R"({"_json":0,"comp":"6460","sett":"0001234","symb":"2330 \"台積\""})");
}

TEST(RequestFrame, SignedPayloadCoversOnlyThePayload) {
  const auto& fx = testing::Pkcs12Fixtures::get();
  ASSERT_TRUE(fx.ok());
  auto id = session::load_signing_identity(fx.path("modern.p12"), testing::kPassword,
                                        testing::kPersonalId);
  ASSERT_TRUE(id);
  json payload = json::parse(R"({"comp":"6460","_json":0,"bsfg":"B"})");
  session::sign_request(*id, payload);
  const std::string frame = compose_frame(build_header("SetXBFTXOrd", "1", "ICPXBF"), payload);
  const std::string sig = payload["_sign"];
  EXPECT_EQ(frame, R"({"_intf":"ICPXBF","_oprn":"SetXBFTXOrd","_requestID":"1"})"
                   R"({"_json":0,"_sigf":"_json,bsfg,comp","_sign":")" +
                       sig + R"(","_sigs":"42","bsfg":"B","comp":"6460"})");
  // The signed text is the values in key order as they stood before signing: _json 0, bsfg B, comp
  // 6460. Neither the header nor the three added members are part of it.
  EXPECT_TRUE(testing::signature_verifies(fx.path("user.crt"), "0,B,6460", sig));
}

TEST(RequestFrame, PrintedFormMasksSecretsOnly) {
  // The quote inside auin's value checks that masking replaces the whole value and does not stop
  // at the escaped quote.
  json login = json::parse(
      R"({"auin":"s3cr\"et","ptid":"A123456789","auth":"c2ln","_json":0})");
  const std::string header = build_header("AthMFAAUTHN", "0", "");
  const std::string shown = printable_frame(header, login);
  EXPECT_EQ(shown, R"({"_oprn":"AthMFAAUTHN","_requestID":"0"})"
                   R"({"_json":0,"auin":"***","auth":"***","ptid":"A123456789"})");
  EXPECT_EQ(printable_frame(header, json::parse(R"({"auau":"tok"})")),
            R"({"_oprn":"AthMFAAUTHN","_requestID":"0"}{"auau":"***"})");
  // The frame itself is untouched.
  EXPECT_NE(compose_frame(header, login).find(R"("auin":"s3cr\"et")"), std::string::npos);
  // Given the composed frame: shown as is without secrets, masked with them.
  const json order = json::parse(R"({"_sign":"c2ln","symb":"2330"})");
  // _sign is not among the masked names, so this frame comes back exactly as composed.
  EXPECT_EQ(printable_frame(header, order, compose_frame(header, order)),
            compose_frame(header, order));
  EXPECT_EQ(printable_frame(header, login, compose_frame(header, login)), shown);
}

TEST(RequestFrame, InvalidUtf8IsReplacedNotThrown) {
  // Byte FF never occurs in UTF-8, and nlohmann's dump throws on it by default. The frame must
  // carry U+FFFD (EF BF BD) in its place.
  json payload = {{"a", std::string("x\xff")}};
  EXPECT_EQ(compose_frame("{}", payload), "{}{\"a\":\"x\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace zelto::protocol
