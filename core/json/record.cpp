#include "core/json/record.h"

#include <cmath>
#include <limits>

#include "core/base/number_text.h"

namespace zelto::json {

ReadResult<std::string> read_text(const FastValue& v) {
  std::string_view text;
  if (!v.get_string(text)) return fast_fail();
  return std::string(text);
}

ReadResult<std::int32_t> read_i32(const FastValue& v) {
  std::int64_t i;
  if (!v.get_int64(i)) return fast_fail();
  if (i < std::numeric_limits<std::int32_t>::min() ||
      i > std::numeric_limits<std::int32_t>::max()) {
    return fast_fail();
  }
  return static_cast<std::int32_t>(i);
}

ReadResult<std::int64_t> read_i64(const FastValue& v) {
  std::int64_t i;
  if (!v.get_int64(i)) return fast_fail();
  return i;
}

ReadResult<double> read_f64(const FastValue& v) {
  double d;
  if (!v.get_number(d)) return fast_fail();
  return d;
}

ReadResult<std::string> read_text(Value& v) {
  if (!v.is_string()) return fail(invalid_type(v, "a string"));
  return std::move(v.get_ref<std::string&>());
}

ReadResult<std::int32_t> read_i32(const Value& v) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(kMax)) return fail(invalid_value(v, "i32"));
    return static_cast<std::int32_t>(u);
  }
  if (v.is_number_integer()) {
    const auto s = v.get<std::int64_t>();
    if (s < kMin || s > kMax) return fail(invalid_value(v, "i32"));
    return static_cast<std::int32_t>(s);
  }
  return fail(invalid_type(v, "i32"));
}

ReadResult<std::int64_t> read_i64(const Value& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return fail(invalid_value(v, "i64"));
    }
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return fail(invalid_type(v, "i64"));
}

namespace {
bool number_as_double(const FastValue& v, double& out) { return v.get_number(out); }

// A value of the wrong kind: the error text on the json::Value backend.
ReadError kind_error(const Value& v, std::string_view expected) {
  return invalid_type(v, expected);
}
ReadError kind_error(const FastValue&, std::string_view) { return {}; }

// Any number as a double; unsigned and signed integers round to the nearest.
bool number_as_double(const Value& v, double& out) {
  switch (v.type()) {
    case Value::value_t::number_unsigned:
      out = static_cast<double>(v.get<std::uint64_t>());
      return true;
    case Value::value_t::number_integer:
      out = static_cast<double>(v.get<std::int64_t>());
      return true;
    case Value::value_t::number_float:
      out = v.get<double>();
      return true;
    default:
      return false;
  }
}
}  // namespace

ReadResult<double> read_f64(const Value& v) {
  double d;
  if (!number_as_double(v, d)) return fail(invalid_type(v, "f64"));
  return d;
}

namespace {
template <class V>
ReadResult<std::optional<double>> option_tenths(const V& v) {
  if (v.is_null()) return std::optional<double>{};
  double d;
  if (!number_as_double(v, d)) return fail(kind_error(v, "f64"));
  return std::optional<double>{d / 10.0};
}

template <class V>
ReadResult<std::optional<std::int64_t>> option_rounded_integer(const V& v) {
  if (v.is_null()) return std::optional<std::int64_t>{};
  double d;
  if (!number_as_double(v, d)) return fail(kind_error(v, "f64"));
  const double r = std::round(d);  // halves away from zero
  // 2^63 is exactly representable; anything at or above it saturates.
  if (r >= 9223372036854775808.0) return std::optional<std::int64_t>{std::numeric_limits<std::int64_t>::max()};
  if (r < -9223372036854775808.0) return std::optional<std::int64_t>{std::numeric_limits<std::int64_t>::min()};
  return std::optional<std::int64_t>{static_cast<std::int64_t>(r)};
}

template <class V>
ReadResult<std::string> number_text(const V& v) {
  double d;
  if (!number_as_double(v, d)) return fail(kind_error(v, "f64"));
  return base::number_text(d);
}

template <class V>
ReadResult<std::string> number_text_or_empty(const V& v) {
  if (v.is_null()) return std::string();
  return number_text(v);
}

template <class V>
ReadResult<std::optional<std::string>> option_number_text(const V& v) {
  if (v.is_null()) return std::optional<std::string>{};
  auto i = read_i64(v);
  if (!i) return fail(std::move(i).error());
  return std::optional<std::string>{base::number_text(static_cast<double>(*i))};
}

}  // namespace

const TwoWayReader<ReadResult<std::optional<double>>> read_option_tenths{
    &option_tenths<Value>, &option_tenths<FastValue>};
const TwoWayReader<ReadResult<std::optional<std::int64_t>>> read_option_rounded_integer{
    &option_rounded_integer<Value>, &option_rounded_integer<FastValue>};
const TwoWayReader<ReadResult<std::string>> read_number_text{&number_text<Value>,
                                                             &number_text<FastValue>};
const TwoWayReader<ReadResult<std::string>> read_number_text_or_empty{
    &number_text_or_empty<Value>, &number_text_or_empty<FastValue>};
const TwoWayReader<ReadResult<std::optional<std::string>>> read_option_number_text{
    &option_number_text<Value>, &option_number_text<FastValue>};

}  // namespace zelto::json
