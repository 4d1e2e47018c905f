#pragma once
// Base64 with the standard alphabet ("+", "/") and "=" padding, no line
// wrapping. Used for the program log lines and for request signatures.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelto::base {

std::string base64_encode(const unsigned char* data, std::size_t size);
inline std::string base64_encode(std::string_view bytes) {
  return base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Strict decoding: the length must be a multiple of 4, padding only at the end
// (at most two "="), no characters outside the alphabet (no blanks or line
// breaks), and the unused bits of the last group must be zero. Anything else
// gives nullopt.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace zelto::base
