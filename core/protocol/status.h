#pragma once
// The reply status record and the status check every awaited reply passes.
#include <cstdint>
#include <optional>
#include <string>

#include "core/base/errors.h"
#include "core/json/record.h"
#include "core/base/expected.h"

namespace zelto::protocol {

// The status object at "/TAStatus" of a reply.
struct TAStatus {
  std::string date;
  std::string time;
  std::int64_t code = 0;
  std::int64_t count = 0;
  std::optional<std::string> cause;
  std::optional<std::string> erro;

  // A failure: `code` is not 0, or `erro` is present and is not exactly "0".
  bool is_failure() const;

  static const json::RecordReader<TAStatus>& reader();
};

// Checks the reply's "/TAStatus" and hands the reply back unchanged when it
// passes (also when it has no status). A failing status gives ResponseError
// carrying the `cause` text (empty when there is none). A status that cannot
// be read gives ResponseParseError carrying the read error's text. Batch
// replies ("BatXBFTXOrd") are checked like every other reply.
base::Expected<json::Value, base::SdkError> check_reply_status(json::Value reply);

// The same check of a reply read on the fast value backend: the same outcome
// (an empty error for a passing status), or none where the status does not
// read there (check the json::Value then, for the error text).
std::optional<std::optional<base::SdkError>> check_reply_status(const json::FastValue& reply);

}  // namespace zelto::protocol
