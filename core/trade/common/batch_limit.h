#pragma once
// The limit of every batch request, stock and futures/options: at most 100
// entries, else BatchOrderLengthTooLong naming the limit.
#include <cstddef>

#include "core/base/errors.h"
#include "core/wire/order.h"

namespace zelto::trade {

inline base::Result<void> check_batch_length(std::size_t entries) {
  if (entries <= wire::kMaxBatchOrders) return {};
  return base::unexpected(base::SdkError(base::OrderCheckError{
      base::OrderCheckError::Kind::BatchOrderLengthTooLong, {}, 0, wire::kMaxBatchOrders}));
}

}  // namespace zelto::trade
