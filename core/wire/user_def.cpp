#include "core/wire/user_def.h"

namespace zelto::wire {

namespace {
bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }
}  // namespace

std::optional<std::string> truncate_user_def_text(std::optional<std::string>& user_def) {
  if (!user_def || user_def->size() <= kUserDefMaxBytes) return std::nullopt;
  std::string full = *user_def;
  // Step back from byte 10 to the start of the character that straddles it.
  std::size_t cut = kUserDefMaxBytes;
  while (cut > 0 && is_continuation(static_cast<unsigned char>((*user_def)[cut]))) --cut;
  user_def->resize(cut);
  return full;
}

}  // namespace zelto::wire
