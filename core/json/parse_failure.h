#pragma once
// Why a text is not one JSON value, in the JSON reader's own words, for the
// texts whose failure is shown to the user as that reader's message (the
// direct-market-access settings file, the market-data token answer) and for
// prefix_failure's message about a value's slice.
#include <optional>
#include <string>
#include <string_view>

namespace zelto::json {

// Empty when `text` holds exactly one JSON value (whitespace around it
// allowed); otherwise the reader's message, e.g. "parse error at line 1,
// column 2: syntax error while parsing value - invalid literal; last read:
// '{x'". The text is only checked: no value is built, so any nesting depth is
// safe.
std::optional<std::string> parse_failure(std::string_view text);

}  // namespace zelto::json
