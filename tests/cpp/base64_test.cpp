/*
 * Checks base64 encoding and decoding against each other on fixed pairs, then checks that decoding
 * answers nullopt for malformed text.
 */
#include "core/util/base64.h"

#include <gtest/gtest.h>

namespace zelto::util {
namespace {

TEST(Base64, Rfc4648Vectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\x00", 3), "+/8A"},
  };
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(base64_encode(plain), coded);
    EXPECT_EQ(base64_decode(coded), plain);
  }
}

TEST(Base64, DecodeRefusesMalformedText) {
  // In "Zh==" the h is 33, binary 100001; its low four bits belong to no byte and must be zero.
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zh==", "Zg==Zg==", "Zm-v", "=Zg="})
    EXPECT_EQ(base64_decode(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace zelto::util
