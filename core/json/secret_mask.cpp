#include "core/json/secret_mask.h"

namespace zelto::json {

namespace {
bool is_secret_key(std::string_view key) {
  return key == "auin" || key == "auth" || key == "auau" || key == "token";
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
