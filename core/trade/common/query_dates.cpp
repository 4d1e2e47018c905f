#include "core/trade/common/query_dates.h"

#include <chrono>
#include <cstdio>

namespace zelto::trade {
namespace {

using base::OrderCheckError;
namespace chr = std::chrono;

// Reads `count` digits (exactly, or 1 to `count` when `at_most`) at `pos`.
bool read_number(std::string_view text, std::size_t& pos, std::size_t count, bool at_most,
                 int& out) {
  std::size_t n = 0;
  int value = 0;
  while (pos + n < text.size() && n < count && text[pos + n] >= '0' && text[pos + n] <= '9') {
    value = value * 10 + (text[pos + n] - '0');
    ++n;
  }
  if (n == 0 || (!at_most && n != count)) return false;
  pos += n;
  out = value;
  return true;
}

std::optional<chr::year_month_day> read_date(std::string_view text) {
  int y = 0, m = 0, d = 0;
  std::size_t pos = 0;
  if (text.find('/') != std::string_view::npos) {
    if (!read_number(text, pos, 4, false, y) || pos >= text.size() || text[pos++] != '/' ||
        !read_number(text, pos, 2, true, m) || pos >= text.size() || text[pos++] != '/' ||
        !read_number(text, pos, 2, true, d)) {
      return std::nullopt;
    }
  } else if (!read_number(text, pos, 4, false, y) || !read_number(text, pos, 2, false, m) ||
             !read_number(text, pos, 2, false, d)) {
    return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  chr::year_month_day date{chr::year{y}, chr::month{static_cast<unsigned>(m)},
                           chr::day{static_cast<unsigned>(d)}};
  if (!date.ok()) return std::nullopt;
  return date;
}

std::string date_text(chr::year_month_day date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return buf;
}

base::Error refuse(OrderCheckError::Kind kind) { return base::SdkError(OrderCheckError{kind}); }

}  // namespace

std::optional<std::string> normalise_query_date(std::string_view text) {
  auto date = read_date(text);
  if (!date) return std::nullopt;
  return date_text(*date);
}

base::Result<QueryDates> parse_query_dates(const std::optional<std::string>& start,
                                           const std::optional<std::string>& end) {
  std::optional<chr::year_month_day> from, to;
  if (start) {
    from = read_date(*start);
    if (!from) return base::unexpected(refuse(OrderCheckError::Kind::DateFormatError));
  }
  if (end) {
    to = read_date(*end);
    if (!to) return base::unexpected(refuse(OrderCheckError::Kind::DateFormatError));
  }
  if (from && to && chr::sys_days(*to) - chr::sys_days(*from) >= chr::days(31)) {
    return base::unexpected(refuse(OrderCheckError::Kind::DateRangeError));
  }
  QueryDates out;
  if (from) out.start = date_text(*from);
  if (to) out.end = date_text(*to);
  return out;
}

}  // namespace zelto::trade
