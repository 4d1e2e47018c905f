#pragma once
// The failure results of the stock and futures/options order checks: an
// order-check error carried as an SDK error.
#include <cstdint>
#include <utility>

#include "core/connector/errors.h"

namespace zelto::vocab::order_check {

inline connector::Result<void> fail(connector::OrderCheckError e) {
  return util::unexpected(connector::Error(connector::SdkError(std::move(e))));
}
inline connector::Result<void> fail(connector::OrderCheckError::Kind k) {
  return fail(connector::OrderCheckError{k});
}
// An error of a kind that shows a number (a quantity).
inline connector::Result<void> fail(connector::OrderCheckError::Kind k, std::int64_t n) {
  return fail(connector::OrderCheckError{k, {}, n});
}

}  // namespace zelto::vocab::order_check
