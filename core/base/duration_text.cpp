/*
 * Formats a duration in the largest unit that fits at least once, using integer arithmetic
 * throughout so that no digit is rounded.
 */
#include "core/base/duration_text.h"

#include <cstdint>

namespace zelto::base {

namespace {

// whole.fraction of ns / unit, the fraction's digits without trailing zeros.
std::string scaled(std::uint64_t ns, std::uint64_t unit, int digits, const char* suffix) {
  std::string out = std::to_string(ns / unit);
  std::uint64_t rest = ns % unit;
  if (rest != 0) {
    std::string frac = std::to_string(rest);
    // Restores the leading zeros that to_string drops; digits must be the power of ten of unit, or
    // this subtraction could wrap. For 1050000000 ns in seconds, 50000000 becomes 050000000, then
    // 05, giving 1.05s.
    frac.insert(0, static_cast<std::size_t>(digits) - frac.size(), '0');
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    out += '.';
    out += frac;
  }
  out += suffix;
  return out;
}

}  // namespace

std::string duration_text(std::chrono::nanoseconds d) {
  const auto count = d.count();
  // Negative durations are shown as 0ns.
  const std::uint64_t ns = count < 0 ? 0 : static_cast<std::uint64_t>(count);
  if (ns >= 1'000'000'000) return scaled(ns, 1'000'000'000, 9, "s");
  if (ns >= 1'000'000) return scaled(ns, 1'000'000, 6, "ms");
  if (ns >= 1'000) return scaled(ns, 1'000, 3, "\xC2\xB5s");
  return std::to_string(ns) + "ns";
}

}  // namespace zelto::base
