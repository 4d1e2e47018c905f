/*
 * Screens a reply by its TAStatus entry, handing the reply back unchanged when it passes and an
 * error when it does not.
 */
#include "core/wire/status.h"

namespace zelto::wire {

// Either sign is enough: code 0 with erro "17" is a failure, while code 0 with erro absent or "0"
// is not.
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

util::Expected<json::Value, connector::SdkError> check_reply_status(json::Value reply) {
  using Kind = connector::SdkError::Kind;
  // A reply with no TAStatus to judge, object or not, counts as passed.
  if (!reply.is_object()) return reply;
  const auto it = reply.find("TAStatus");
  if (it == reply.end()) return reply;
  auto status = TAStatus::reader().read(*it);  // reads a copy; the reply stays whole
  if (!status) return util::unexpected(connector::SdkError(Kind::ResponseParseError, status.error().text));
  if (status->is_failure()) {
    return util::unexpected(connector::SdkError(Kind::ResponseError, status->cause.value_or("")));
  }
  return reply;
}

}  // namespace zelto::wire
