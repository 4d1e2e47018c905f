#include "core/wire/recover.h"

#include <utility>

namespace zelto::wire {

using base::SdkError;
using json::field;

const json::RecordReader<RecoverInner>& RecoverInner::reader() {
  using R = RecoverInner;
  static const json::RecordReader<R> r("RecoverInner", {
      field("ptid", &R::ptid),
      field("comp", &R::comp, json::read_number_text),
      field("domn", &R::domn),
      field("mode", &R::mode),
      field("subj", &R::subj),
      field("count", &R::count),
  });
  return r;
}

const json::RecordReader<RecoverResponse>& RecoverResponse::reader() {
  static const json::RecordReader<RecoverResponse> r(
      "RecoverResponse", {field("RECs", &RecoverResponse::recs)});
  return r;
}

Recover Recover::from_inner(RecoverInner&& inner) {
  Recover r;
  r.branch_no = std::move(inner.comp);
  r.account = std::move(inner.ptid);
  r.account_type = inner.domn == 1 ? "stock" : inner.domn == 2 ? "futopt" : "";
  r.recover_type = inner.subj == "XBFTXORD" ? "order" : inner.subj == "XBFTXFIL" ? "filled" : "";
  r.recover_count = inner.count;
  return r;
}

std::vector<Recover> collect_recover_events(std::vector<RecoverInner>&& entries) {
  std::vector<Recover> out;
  out.reserve(entries.size());
  for (RecoverInner& entry : entries) {
    if (entry.mode != 10000) out.push_back(Recover::from_inner(std::move(entry)));
  }
  return out;
}

ReplyResult<std::vector<Recover>> read_recover_response(std::optional<json::Value>&& recs) {
  if (!recs) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  const json::Value* list = find_pointer(*recs, "/RECs");
  if (list == nullptr) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  auto entries = collect_reply_records<RecoverInner>(*list, SdkError::Kind::ResponseParseError);
  if (!entries) return base::unexpected(std::move(entries).error());
  return collect_recover_events(std::move(*entries));
}

ReplyResult<std::vector<Recover>> read_recover_reply(json::Value&& reply) {
  auto envelope = RecoverResponse::reader().read(std::move(reply));
  if (!envelope) {
    return base::unexpected(read_failure(SdkError::Kind::ResponseParseError, envelope.error()));
  }
  return read_recover_response(std::move(envelope->recs));
}

}  // namespace zelto::wire
