#include "core/base/number_text.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace zelto::base {
namespace {

std::string fixed_shortest(double x) {
  char buf[400];  // the longest fixed text of a double is 309 digits + sign
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::string float_text(double x, double plain_min) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  const double mag = std::fabs(x);
  if (mag == 0.0 || (mag >= plain_min && mag < 1e16)) {
    std::string s = fixed_shortest(x);
    if (s.find('.') == std::string::npos) s += ".0";
    return s;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  const auto e = sci.find('e');
  std::string out(sci.substr(0, e));
  int exp = 0;
  std::string_view ex = sci.substr(e + 1);
  if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
  std::from_chars(ex.data(), ex.data() + ex.size(), exp);
  out += 'e';
  out += std::to_string(exp);
  return out;
}

}  // namespace

std::string number_text(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  return fixed_shortest(x);
}

std::string float_error_text(double x) { return float_text(x, 1e-5); }
std::string float_debug_text(double x) { return float_text(x, 1e-4); }

}  // namespace zelto::base
