#include "core/json/secret_mask.h"

namespace zelto::json {

namespace {
constexpr std::string_view kSecretKeys[] = {"auin", "auth", "auau", "token"};

bool is_secret_key(std::string_view key) {
  for (std::string_view secret : kSecretKeys) {
    if (key == secret) return true;
  }
  return false;
}

// True when no member name of the text can be a secret one: none of the names
// appears as such and no escape sequence could spell one. Most frames (order
// replies and pushes) pass this, and then need not be parsed a second time.
bool cannot_hold_secrets(std::string_view text) {
  if (text.find('\\') != std::string_view::npos) return false;
  for (std::string_view secret : kSecretKeys) {
    if (text.find(secret) != std::string_view::npos) return false;
  }
  return true;
}
}  // namespace

bool mask_secret_members(Value& value) {
  bool masked = false;
  if (value.is_object()) {
    for (auto& [key, member] : value.items()) {
      if (is_secret_key(key) && !member.is_null()) {
        member = std::string(kSecretMask);
        masked = true;
      } else {
        masked |= mask_secret_members(member);
      }
    }
  } else if (value.is_array()) {
    for (auto& element : value) masked |= mask_secret_members(element);
  }
  return masked;
}

std::string frame_text_for_log(std::string_view text) {
  if (cannot_hold_secrets(text)) return std::string(text);
  auto header = parse_prefix(text);
  if (!header) return std::string(text);
  auto body = parse_prefix(text, header->end);
  bool masked = mask_secret_members(header->value);
  if (body) masked |= mask_secret_members(body->value);
  if (!masked) return std::string(text);
  std::string out = dump(header->value);
  if (body) {
    out += dump(body->value);
    out += text.substr(body->end);
  }
  return out;
}

}  // namespace zelto::json
