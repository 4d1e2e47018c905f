#include "core/base/number_text.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace zelto::base {
namespace {

// The shortest digits that read back as the same value (to_chars without a
// precision), laid out as a plain decimal: zeros pad a large value's digits
// and lead a small one's. The fixed format of to_chars is not used: beyond
// the type's exact integers it writes the value's exact binary digits.
template <class F>
std::string plain_shortest(F x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  const auto e = sci.find('e');
  std::string_view mantissa = sci.substr(0, e);
  std::string out;
  if (mantissa.front() == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  std::string_view ex = sci.substr(e + 1);
  if (ex.front() == '+') ex.remove_prefix(1);
  int exp = 0;
  std::from_chars(ex.data(), ex.data() + ex.size(), exp);
  // The decimal point stands after `point` digits.
  const long point = static_cast<long>(exp) + 1;
  const auto n = static_cast<long>(digits.size());
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else if (point >= n) {
    out += digits;
    out.append(static_cast<std::size_t>(point - n), '0');
  } else {
    out.append(digits, 0, static_cast<std::size_t>(point));
    out += '.';
    out.append(digits, static_cast<std::size_t>(point));
  }
  return out;
}

std::string float_text(double x, double plain_min) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  const double mag = std::fabs(x);
  if (mag == 0.0 || (mag >= plain_min && mag < 1e16)) {
    std::string s = plain_shortest(x);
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
  return plain_shortest(x);
}

std::string number_text(float x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  return plain_shortest(x);
}

std::string float_error_text(double x) { return float_text(x, 1e-5); }
std::string float_debug_text(double x) { return float_text(x, 1e-4); }

}  // namespace zelto::base
