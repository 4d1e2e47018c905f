#include "core/vocab/local_clock.h"

#include <ctime>

namespace zelto::vocab {

namespace {
std::tm local_now() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}
}  // namespace

std::string local_date_text() {
  const std::tm tm = local_now();
  char buf[16];
  const std::size_t n = std::strftime(buf, sizeof buf, "%Y%m%d", &tm);
  return std::string(buf, n);
}

int local_year() { return local_now().tm_year + 1900; }

}  // namespace zelto::vocab
