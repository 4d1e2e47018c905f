#include "core/wire/reply.h"

#include <charconv>
#include <string>

namespace zelto::wire {

namespace {
// One reference token with "~1" -> "/" and "~0" -> "~"; false when malformed.
bool unescape_token(std::string_view raw, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '~') {
      out += raw[i];
      continue;
    }
    if (i + 1 >= raw.size()) return false;
    if (raw[i + 1] == '0') out += '~';
    else if (raw[i + 1] == '1') out += '/';
    else return false;
    ++i;
  }
  return true;
}
}  // namespace

const json::Value* find_pointer(const json::Value& v, std::string_view pointer) {
  const json::Value* at = &v;
  if (pointer.empty()) return at;
  if (pointer.front() != '/') return nullptr;
  std::string token;
  std::size_t pos = 1;
  while (true) {
    const std::size_t end = pointer.find('/', pos);
    const std::string_view raw =
        pointer.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (!unescape_token(raw, token)) return nullptr;
    if (at->is_object()) {
      const auto it = at->find(token);
      if (it == at->end()) return nullptr;
      at = &*it;
    } else if (at->is_array()) {
      // An index is "0" or digits without a leading zero.
      if (token.empty() || (token.size() > 1 && token[0] == '0')) return nullptr;
      std::size_t index = 0;
      const auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), index);
      if (ec != std::errc() || p != token.data() + token.size()) return nullptr;
      if (index >= at->size()) return nullptr;
      at = &(*at)[index];
    } else {
      return nullptr;
    }
    if (end == std::string_view::npos) return at;
    pos = end + 1;
  }
}

base::SdkError read_failure(base::SdkError::Kind kind, const json::ReadError& e) {
  return base::SdkError(kind, e.text);
}

}  // namespace zelto::wire
