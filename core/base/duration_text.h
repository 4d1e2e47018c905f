#pragma once
// The text of an elapsed time in log lines: seconds ("1.5s", "2s") from one
// second up, else milliseconds ("12.345678ms"), else microseconds ("1.5µs",
// with the micro sign U+00B5), else nanoseconds ("999ns"). The fraction is
// exact, without trailing zeros, and left out when zero.
#include <chrono>
#include <string>

namespace zelto::base {

std::string duration_text(std::chrono::nanoseconds d);

}  // namespace zelto::base
