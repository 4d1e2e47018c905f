/*
 * Reads JSON values from text in two steps and writes them back as compact text. value_end first
 * finds where a value stops by looking only at quotes, brackets and depth; parse_exact then gives
 * that slice to nlohmann, which judges the syntax. The depth limit is thus enforced before
 * nlohmann builds anything. prefix_failure repeats the same steps to say which of them failed.
 */
#include "core/json/json.h"

#include "core/json/parse_failure.h"

namespace zelto::json {
namespace {

bool is_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skip_ws(std::string_view t, std::size_t i) {
  while (i < t.size() && is_ws(t[i])) ++i;
  return i;
}

// Offset just after the JSON value starting at t[i] (no whitespace there), or
// npos when the text ends first or nesting goes deeper than kMaxDepth (then
// `too_deep` is set). Only the value's extent is found here; its syntax is
// checked by the parser.
std::size_t value_end(std::string_view t, std::size_t i, bool* too_deep = nullptr) {
  constexpr auto npos = std::string_view::npos;
  if (i >= t.size()) return npos;
  const char c = t[i];
  if (c == '"') {
    for (++i; i < t.size(); ++i) {
      if (t[i] == '\\') {
        // Skips the escaped character, so \" does not close the string. A backslash at the very
        // end moves i past the text and the result is npos.
        ++i;
      } else if (t[i] == '"') {
        return i + 1;
      }
    }
    return npos;
  }
  if (c == '{' || c == '[') {
    std::size_t depth = 0;
    bool in_string = false;
    for (; i < t.size(); ++i) {
      const char d = t[i];
      if (in_string) {
        if (d == '\\') {
          ++i;
        } else if (d == '"') {
          in_string = false;
        }
      } else if (d == '"') {
        in_string = true;
      } else if (d == '{' || d == '[') {
        // Both bracket kinds share one counter, so `[1}` gets an extent of 3 and is left for the
        // parser to refuse. The first character is an opener, so depth is at least 1 at any closer
        // and cannot wrap below zero.
        if (++depth > kMaxDepth) {
          if (too_deep) *too_deep = true;
          return npos;
        }
      } else if (d == '}' || d == ']') {
        if (--depth == 0) return i + 1;
      }
    }
    return npos;
  }
  // A scalar token: up to whitespace or a structural character.
  const std::size_t start = i;
  while (i < t.size() && !is_ws(t[i]) && t[i] != '{' && t[i] != '}' && t[i] != '[' &&
         t[i] != ']' && t[i] != ',' && t[i] != ':' && t[i] != '"') {
    ++i;
  }
  // A token such as `12abc` is taken whole, so the parser refuses it instead of reading 12. A
  // start on a comma, colon or closing bracket gives an empty token and so npos.
  return i == start ? npos : i;
}

std::optional<Value> parse_exact(std::string_view slice) {
  // With exceptions off, nlohmann reports a syntax error as a discarded value, which must not
  // reach callers.
  Value v = Value::parse(slice.begin(), slice.end(), nullptr, /*allow_exceptions=*/false);
  if (v.is_discarded()) return std::nullopt;
  return v;
}

}  // namespace

std::string prefix_failure(std::string_view text, std::size_t pos) {
  const std::size_t start = skip_ws(text, pos);
  if (start >= text.size()) return "no JSON value";
  bool too_deep = false;
  const std::size_t end = value_end(text, start, &too_deep);
  // Tested before `end`, because value_end returns npos for excess depth as well.
  if (too_deep) return "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
  if (end == std::string_view::npos) return "the text ends inside the JSON value";
  if (auto failure = parse_failure(text.substr(start, end - start))) return *failure;
  return "no JSON value";
}

std::optional<Extent> prefix_extent(std::string_view text, std::size_t pos) {
  const std::size_t start = skip_ws(text, pos);
  const std::size_t end = value_end(text, start);
  if (end == std::string_view::npos) return std::nullopt;
  return Extent{start, end};
}

std::optional<Prefix> parse_prefix(std::string_view text, std::size_t pos) {
  const std::size_t start = skip_ws(text, pos);
  const std::size_t end = value_end(text, start);
  if (end == std::string_view::npos) return std::nullopt;
  auto v = parse_exact(text.substr(start, end - start));
  if (!v) return std::nullopt;
  return Prefix{std::move(*v), end};
}

std::optional<Value> parse(std::string_view text) {
  auto p = parse_prefix(text, 0);
  // Only whitespace may follow: `1 ` passes, while `1 2` stops at offset 2 and is refused.
  if (!p || skip_ws(text, p->end) != text.size()) return std::nullopt;
  return std::move(p->value);
}

std::string dump(const Value& v) {
  // The replace handler matters: by default nlohmann throws on invalid UTF-8.
  return v.dump(-1, ' ', /*ensure_ascii=*/false, Value::error_handler_t::replace);
}

void append_quoted(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
      // Nothing has been appended yet, so dump can write the whole text, quotes included.
      out += dump(Value(std::string(text)));
      return;
    }
  }
  out += '"';
  out += text;
  out += '"';
}

}  // namespace zelto::json
