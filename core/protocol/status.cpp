/*
 * Decides whether a reply's "TAStatus" member reports a failure, for replies held as json::Value
 * and for replies on the fast backend. Both overloads share one record reader and one failure
 * test, so a change to either changes both checks alike.
 */
#include "core/protocol/status.h"

namespace zelto::protocol {

// With code 0, an `erro` of "" or "00" still counts as a failure, because just the exact text "0"
// passes.
bool TAStatus::is_failure() const { return code != 0 || (erro && *erro != "0"); }

const json::RecordReader<TAStatus>& TAStatus::reader() {
  using json::field;
  static const json::RecordReader<TAStatus> r("TAStatus", {
      field("date", &TAStatus::date),
      field("time", &TAStatus::time),
      field("code", &TAStatus::code),
      field("count", &TAStatus::count),
      field("cause", &TAStatus::cause),
      field("erro", &TAStatus::erro),
  });
  return r;
}

base::Expected<json::Value, base::SdkError> check_reply_status(json::Value reply) {
  using Kind = base::SdkError::Kind;
  if (!reply.is_object()) return reply;
  const auto it = reply.find("TAStatus");
  if (it == reply.end()) return reply;
  auto status = TAStatus::reader().read(*it);  // reads a copy; the reply stays whole
  if (!status) return base::unexpected(base::SdkError(Kind::ResponseParseError, status.error().text));
  if (status->is_failure()) {
    return base::unexpected(base::SdkError(Kind::ResponseError, status->cause.value_or("")));
  }
  return reply;
}

std::optional<std::optional<base::SdkError>> check_reply_status(const json::FastValue& reply) {
  using Kind = base::SdkError::Kind;
  json::FastValue found;
  if (!reply.is_object() || !reply.find("TAStatus", found)) return std::optional<base::SdkError>{};
  auto status = TAStatus::reader().read(found);
  // An empty outer optional means undecided, while an outer value around an empty inner one means
  // passed, so callers must test the two levels separately.
  if (!status) return std::nullopt;
  if (status->is_failure()) {
    return std::optional<base::SdkError>{base::SdkError(Kind::ResponseError, status->cause.value_or(""))};
  }
  return std::optional<base::SdkError>{};
}

}  // namespace zelto::protocol
