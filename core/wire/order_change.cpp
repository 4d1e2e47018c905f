#include "core/wire/order_change.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/wire/order_check.h"

namespace zelto::wire {

using base::OrderCheckError;
using order_check::fail;

bool parses_as_float(std::string_view t) {
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  auto lower_equals = [&](std::string_view word) {
    if (t.size() != word.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(t[i])) != word[i]) return false;
    }
    return true;
  };
  if (lower_equals("inf") || lower_equals("infinity") || lower_equals("nan")) return true;
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == t.size();
}

namespace {
// A price text that parses and stands for a finite number.
bool is_finite_price(const std::string& text) {
  if (!parses_as_float(text)) return false;
  std::string_view t = text;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);  // from_chars takes no '+'
  double value = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // An exponent beyond the double range is out of range: refused like inf.
  return ec == std::errc() && p == t.data() + t.size() && std::isfinite(value);
}
}  // namespace

base::Result<void> validate_futopt_modify_price(const wire::FutOptModifyPrice& m) {
  using K = OrderCheckError::Kind;
  using P = wire::FutOptPriceType;
  if (!m.new_price) {
    if (!m.new_price_type) return fail(K::ModifyPriceParamError);
    if (*m.new_price_type == P::Limit) return fail(K::NoPriceError);
    if (*m.new_price_type == P::Market) return fail(K::ModifyPricePriceFlagOtherChangeToMarketError);
    return {};
  }
  if (!m.new_price_type) return {};
  if (*m.new_price_type != P::Limit) return fail(K::HavePriceError);
  if (m.price_type == P::Market || m.price_type == P::RangeMarket) {
    return fail(K::ModifyPricePriceFlagMarketChangeToOtherError);
  }
  if (!is_finite_price(*m.new_price)) {
    return fail(OrderCheckError{K::PriceFormatError, *m.new_price});
  }
  return {};
}

base::Result<void> validate_futopt_modify_lot(const wire::FutOptModifyLot& m) {
  using K = OrderCheckError::Kind;
  if (m.new_quantity < 0) return fail(K::QuantityLessThan1Error, m.new_quantity);
  return {};
}

}  // namespace zelto::wire
