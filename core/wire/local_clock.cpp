#include "core/wire/local_clock.h"

#include <ctime>

namespace zelto::wire {

namespace {
std::tm local_time(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}
}  // namespace

std::string local_date_text(std::chrono::system_clock::time_point now) {
  const std::tm tm = local_time(std::chrono::system_clock::to_time_t(now));
  char buf[16];
  const std::size_t n = std::strftime(buf, sizeof buf, "%Y%m%d", &tm);
  return std::string(buf, n);
}

std::string local_date_text() { return local_date_text(std::chrono::system_clock::now()); }

int local_year() { return local_time(std::time(nullptr)).tm_year + 1900; }

}  // namespace zelto::wire
