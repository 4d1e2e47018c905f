#pragma once
// The cut of an over-long user-defined order field.
#include <optional>
#include <string>

namespace zelto::wire {

// The most bytes a user-defined field may hold on the wire.
inline constexpr std::size_t kUserDefMaxBytes = 10;

// When `user_def` holds more than 10 bytes, cuts it to the longest prefix of
// at most 10 bytes that ends at a whole UTF-8 character (a character is never
// split or replaced) and returns the full text from before the cut; otherwise
// returns nothing and leaves it unchanged.
std::optional<std::string> truncate_user_def_text(std::optional<std::string>& user_def);

}  // namespace zelto::wire
