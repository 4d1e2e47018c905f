#pragma once
// Base64 with the standard alphabet and "=" padding, on one line.
#include <optional>
#include <string>
#include <string_view>

namespace zelto::util {

std::string base64_encode(std::string_view bytes);
// nullopt when the text is not padded standard Base64.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace zelto::util
