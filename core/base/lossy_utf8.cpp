#include "core/base/lossy_utf8.h"

#include <cstdint>

namespace zelto::base {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t lead = at(i);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // Length of the sequence and the allowed range of its second byte; the
    // narrowed ranges exclude overlong forms, surrogates and values past U+10FFFF.
    std::size_t len = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      len = 3;
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      len = 4;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    }
    if (len == 0) {
      out.append(kReplacement);
      ++i;
      continue;
    }
    std::size_t j = i + 1;  // first byte not yet accepted
    bool whole = true;
    for (std::size_t k = 1; k < len; ++k, ++j) {
      const std::uint8_t lo_k = k == 1 ? lo : 0x80;
      const std::uint8_t hi_k = k == 1 ? hi : 0xBF;
      if (j >= bytes.size() || at(j) < lo_k || at(j) > hi_k) {
        whole = false;
        break;
      }
    }
    if (whole) {
      out.append(bytes.substr(i, len));
    } else {
      out.append(kReplacement);  // the maximal subpart i..j is one replacement
    }
    i = j;
  }
  return out;
}

}  // namespace zelto::base
