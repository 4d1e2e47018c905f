#pragma once
// Secrets in frames as log lines show them. The values of the members that
// hold a password ("auin"), a login signature or the market-data
// authorization text ("auth"), the token-exchange text ("auau") or a token
// ("token"), at any depth, are replaced by "***".
#include <string>
#include <string_view>

#include "core/json/json.h"

namespace zelto::json {

inline constexpr std::string_view kSecretMask = "***";

// Masks the secret members of `value` in place; true when one was masked.
bool mask_secret_members(Value& value);

// A frame's text (a header value and a body value) with its secrets masked.
// A text without secrets, or one that is not JSON, is returned unchanged.
std::string frame_text_for_log(std::string_view text);

}  // namespace zelto::json
