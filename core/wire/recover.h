#pragma once
// Event recovery: the records of the "XCPRecover" reply and the Recover
// records handed to Python, one per account, market and kind of report that
// the server kept for recovery.
//
// The reply's RECs value (the envelope RecoverResponse) holds the list one
// level deeper, at "/RECs" inside it. RecoverInner, all six keys required:
// ptid (text), comp (a number, kept as its decimal text), domn, mode (32-bit),
// subj (text), count (64-bit).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/fields.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/reply.h"

namespace zelto::wire {

struct RecoverInner {
  std::string ptid;
  std::string comp;
  std::int32_t domn = 0;  // 1 stock, 2 futures/options
  std::int32_t mode = 0;  // 10000: not handed to the user
  std::string subj;       // "XBFTXORD" orders, "XBFTXFIL" fills
  std::int64_t count = 0;
  bool operator==(const RecoverInner&) const = default;

  static const json::RecordReader<RecoverInner>& reader();
};

// The whole reply read as one record: RECs, null counting as absent.
struct RecoverResponse {
  std::optional<json::Value> recs;

  static const json::RecordReader<RecoverResponse>& reader();
};

struct Recover {
  std::string branch_no;
  std::string account;
  std::string account_type;  // "stock", "futopt" or empty
  std::string recover_type;  // "order", "filled" or empty
  std::int64_t recover_count = 0;
  bool operator==(const Recover&) const = default;

  // comp, ptid; domn 1 "stock", 2 "futopt"; subj exactly "XBFTXORD" "order",
  // exactly "XBFTXFIL" "filled"; any other value the empty text.
  static Recover from_inner(RecoverInner&& inner);

  // Read-only attributes without docstrings; printed in the multi-line form.
  static constexpr auto fields = base::field_list(
      "Recover", base::ro("branch_no", &Recover::branch_no, ""),
      base::ro("account", &Recover::account, ""),
      base::ro("account_type", &Recover::account_type, ""),
      base::ro("recover_type", &Recover::recover_type, ""),
      base::ro("recover_count", &Recover::recover_count, ""));
};

// The entries kept for the user, in reply order: every entry whose mode is
// not 10000.
std::vector<Recover> collect_recover_events(std::vector<RecoverInner>&& entries);

// The list under "/RECs" inside the RECs value: none, or nothing there, gives
// EmptyTargetResponseError; a value there that is not an array, or an entry
// that does not read, gives ResponseParseError with the reader's text.
ReplyResult<std::vector<Recover>> read_recover_response(std::optional<json::Value>&& recs);

// The whole checked reply: read as RecoverResponse (ResponseParseError with
// the reader's text when it does not read), then read_recover_response.
ReplyResult<std::vector<Recover>> read_recover_reply(json::Value&& reply);

}  // namespace zelto::wire
