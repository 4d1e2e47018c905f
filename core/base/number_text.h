#pragma once
// Decimal texts of numbers, all built from the shortest digit string that
// reads back as the same double.
#include <string>

namespace zelto::base {

// Plain decimal, never in exponent form, no fractional part when the value is
// whole, "-" for negative values: 100.0 -> "100", 12.5 -> "12.5",
// 1e21 -> "1000000000000000000000", 1.2345678901234568e17 -> "123456789012345680",
// 1e23 -> "100000000000000000000000" (not the exact "99999999999999991611392").
std::string number_text(double x);
// The same for a single-precision value, shortest for its own precision:
// 2147483648.0f -> "2147483600", 1234.5f -> "1234.5".
std::string number_text(float x);

// The rendering of a floating-point value inside read-error texts: a whole
// value keeps ".0" (2.0 -> "2.0"); magnitudes from 1e-5 up to below 1e16 (and
// zero) are plain decimals, others use exponent form without a plus sign or
// leading zeros (1e16, 1.5e-7).
std::string float_error_text(double x);

// The printed (debug) form of a floating value: as float_error_text but plain
// only from 1e-4 up to below 1e16 (1e-5 -> "1e-5", 0.0001 -> "0.0001").
std::string float_debug_text(double x);

}  // namespace zelto::base
