#include "core/wire/futopt_estimate_margin.h"

#include <utility>

namespace zelto::wire {

using base::SdkError;
using json::field;

const json::RecordReader<EstimateMarginInner>& EstimateMarginInner::reader() {
  using E = EstimateMarginInner;
  static const json::RecordReader<E> r("EstimateMarginInner", {
      field("date", &E::date),
      field("curr", &E::curr),
      field("joco500", &E::joco500),
      field("jodo500", &E::jodo500),
  });
  return r;
}

ReplyResult<EstimateMargin> read_estimate_margin(const json::Value& reply) {
  const json::Value* body = find_pointer(reply, "/XBFTXACC");
  if (!body) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  auto inner = json::read<EstimateMarginInner>(*body);
  if (!inner) return base::unexpected(read_failure(SdkError::Kind::OtherError, inner.error()));
  EstimateMargin out;
  out.date = std::move(inner->date);
  out.currency = std::move(inner->curr);
  out.estimate_margin = inner->joco500.value_or(0.0) - inner->jodo500.value_or(0.0);
  return out;
}

}  // namespace zelto::wire
