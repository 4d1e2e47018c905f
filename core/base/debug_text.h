#pragma once
// The debug text form of a string, shared by the printed forms of records and
// by the read-error texts: the text between double quotes with
//   "  \  tab  CR  LF  NUL   written as  \"  \\  \t  \r  \n  \0
// and every character that is not printable (control and format characters,
// line and paragraph separators, blanks other than the ASCII space,
// private-use, surrogate and unassigned code points) or that is a combining
// mark (Grapheme_Extend) written as \u{hex} (lower-case, no leading zeros).
// Every other character, Chinese text included, is copied unchanged; a single
// quote is not escaped. A byte that is not part of valid UTF-8 is written as
// U+FFFD, so the output is always valid UTF-8.
#include <string>
#include <string_view>

namespace zelto::base {

// Appends the quoted, escaped form of `text` to `out`.
void append_debug_quoted(std::string& out, std::string_view text);

// The quoted, escaped form of `text`.
std::string debug_quoted(std::string_view text);

// True when the code point is written as \u{...} (see above).
bool is_escaped_code_point(char32_t cp);

}  // namespace zelto::base
