/*
 * Builds the quoted, escaped form of a string in one left-to-right pass. append_debug_quoted
 * copies printable ASCII directly and sends everything else through next_code_point, which moves
 * the index i forward by at least one byte, so the loop ends on any input. The decoded value then
 * gets a short escape, a hex escape when is_escaped_code_point finds it in the table, or goes back
 * to bytes through append_utf8.
 */
#include "core/base/debug_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace zelto::base {
namespace {

struct Range {
  std::uint32_t lo, hi;
};

// Ranges include both ends. is_escaped_code_point bisects them, so they must stay sorted by lo and
// must not overlap.
constexpr Range kEscaped[] = {
#include "core/base/unicode_escape_table.inc"
};

constexpr char kHex[] = "0123456789abcdef";

// Decodes one UTF-8 sequence at text[i]; returns the code point and advances
// i, or returns U+FFFD and advances by one byte when the sequence is invalid
// (overlong forms, surrogates and values above U+10FFFF included).
char32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len;
  char32_t cp;
  // Smallest value that needs this length; a lower result is an overlong form, as C0 80 would give
  // 0.
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + len > text.size()) {
    ++i;
    return 0xFFFD;
  }
  // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D. On a bad byte i passes
  // the lead byte only, so E4 41 yields U+FFFD and then a normal 'A'.
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return cp;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

bool is_escaped_code_point(char32_t cp) {
  const auto* end = std::end(kEscaped);
  // Finds the first range starting above cp, which leaves the one before it as the only candidate.
  // With ranges {10,20} and {30,40}, 25 steps back to {10,20} and fails the hi test.
  const auto* it = std::upper_bound(std::begin(kEscaped), end, static_cast<std::uint32_t>(cp),
                                    [](std::uint32_t v, const Range& r) { return v < r.lo; });
  if (it == std::begin(kEscaped)) return false;
  --it;
  return cp <= it->hi;
}

void append_debug_quoted(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() + 2);
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Fast path for printable ASCII.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    const char32_t cp = next_code_point(text, i);
    switch (cp) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      case '\n': out += "\\n"; continue;
      case 0: out += "\\0"; continue;
      default: break;
    }
    if (is_escaped_code_point(cp)) {
      out += "\\u{";
      // Large enough, as 0x10FFFF has six digits. Digits are stored lowest first and written
      // backwards: 0x200B is held as b002.
      char buf[8];
      int n = 0;
      char32_t v = cp;
      do {
        buf[n++] = kHex[v & 0xF];
        v >>= 4;
      } while (v != 0);
      while (n > 0) out.push_back(buf[--n]);
      out.push_back('}');
    } else {
      append_utf8(out, cp);
    }
  }
  out.push_back('"');
}

std::string debug_quoted(std::string_view text) {
  std::string out;
  append_debug_quoted(out, text);
  return out;
}

}  // namespace zelto::base
