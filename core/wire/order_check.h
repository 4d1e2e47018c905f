#pragma once
// The failure results of the stock and futures/options order checks: an
// order-check error carried as an SDK error.
#include <cstdint>
#include <utility>

#include "core/base/errors.h"

namespace zelto::wire::order_check {

inline base::Result<void> fail(base::OrderCheckError e) {
  return base::unexpected(base::Error(base::SdkError(std::move(e))));
}
inline base::Result<void> fail(base::OrderCheckError::Kind k) {
  return fail(base::OrderCheckError{k});
}
// An error of a kind that shows a number (a quantity).
inline base::Result<void> fail(base::OrderCheckError::Kind k, std::int64_t n) {
  return fail(base::OrderCheckError{k, {}, n});
}

}  // namespace zelto::wire::order_check
