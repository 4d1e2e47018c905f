#include <gtest/gtest.h>

#include <string>

#include "core/json/secret_mask.h"

namespace zelto::json {
namespace {

TEST(FrameTextForLog, MasksSecretMembersAtAnyDepthAndKeepsOtherFramesAsSent) {
  struct Case {
    const char* frame;
    const char* shown;
  };
  const Case cases[] = {
      // Nothing secret: unchanged, whitespace and key order included.
      {R"({"_c":"reply","_requestID":"7"} {"b":1,"a":[2]})",
       R"({"_c":"reply","_requestID":"7"} {"b":1,"a":[2]})"},
      // A secret name only inside a value: unchanged.
      {R"({"_c":"reply"}{"note":"auin"})", R"({"_c":"reply"}{"note":"auin"})"},
      // Secrets in the header, nested in the body, in arrays.
      {R"({"token":"t"}{"x":{"auth":"s"},"l":[{"auau":"u"}]})",
       R"({"token":"***"}{"l":[{"auau":"***"}],"x":{"auth":"***"}})"},
      // A secret name spelt with an escape is still found.
      {R"({"_c":"reply"}{"\u0061uin":"pw"})", R"({"_c":"reply"}{"auin":"***"})"},
      // Not JSON: unchanged.
      {"auin: not json", "auin: not json"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frame_text_for_log(c.frame), c.shown) << c.frame;
  }
}

}  // namespace
}  // namespace zelto::json
