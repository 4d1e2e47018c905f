#include "core/base/base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace zelto::base {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// EVP_EncodeBlock / EVP_DecodeBlock take an int length: long inputs go through
// in pieces of whole groups (3 bytes in, 4 characters out).
constexpr std::size_t kGroupsPerPiece = std::size_t{1} << 24;

}  // namespace

std::string base64_encode(const unsigned char* data, std::size_t size) {
  std::string out((size + 2) / 3 * 4, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  for (std::size_t done = 0; done < size;) {
    const std::size_t piece = std::min(size - done, kGroupsPerPiece * 3);
    // Writes 4 characters per started group and a closing NUL, which lands on
    // the next piece's first character or on the string's own terminator.
    o += EVP_EncodeBlock(o, data + done, static_cast<int>(piece));
    done += piece;
  }
  return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
  // EVP_DecodeBlock is more lenient (it trims blanks and line ends, takes "="
  // anywhere as zero bits and leaves stray bits alone), so the strict form is
  // checked here and it only converts.
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
  if (text.substr(0, text.size() - pad).find_first_not_of(kAlphabet) != std::string_view::npos) return std::nullopt;

  std::string out(text.size() / 4 * 3, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t done = 0; done < text.size();) {
    const std::size_t piece = std::min(text.size() - done, kGroupsPerPiece * 4);
    const int written = EVP_DecodeBlock(o, in + done, static_cast<int>(piece));
    if (written < 0) return std::nullopt;
    o += written;
    done += piece;
  }
  // Each "=" came out as a zero byte; the unused bits of the last character
  // land in those bytes too, so they must be zero as well (canonical form).
  if (out.find_first_not_of('\0', out.size() - pad) != std::string::npos) return std::nullopt;
  out.resize(out.size() - pad);
  return out;
}

}  // namespace zelto::base
