#pragma once
// The replies of the condition-order interface: the server's verdict (Reply),
// the identifier of a newly placed condition order (ConditionOrderResult),
// the body of a placing reply (ConditionResult, under "RESPONSE") and of a
// cancel reply (CancelResult). Each is read in object or array form.
#include <optional>
#include <string>

#include "core/base/errors.h"
#include "core/base/fields.h"
#include "core/json/json.h"
#include "core/json/record.h"

namespace zelto::wire {

struct Reply {
  std::string replyCode;  // "0": accepted
  std::string advisory;   // the server's message
  bool operator==(const Reply&) const = default;
  static const json::RecordReader<Reply>& reader();
};

// Handed to Python as `ConditionOrderResult`; prints its guid bare.
struct ConditionOrderResult {
  std::optional<std::string> guid;  // wire key "GUID"
  bool operator==(const ConditionOrderResult&) const = default;
  static const json::RecordReader<ConditionOrderResult>& reader();

  static constexpr auto fields =
      base::field_list("ConditionOrderResult", base::ro("guid", &ConditionOrderResult::guid))
          .bare_optionals();
};

// The response is found under any one of "SmartOrderResponse",
// "SmartOrder2Response", "SmartOrderDTResponse" and "SmartOrderAPIResponse";
// two of them in one reply fail as a duplicate of "SmartOrderResponse".
struct ConditionResult {
  ConditionOrderResult response;
  wire::Reply reply;
  bool operator==(const ConditionResult&) const = default;
  static const json::RecordReader<ConditionResult>& reader();
};

struct CancelResult {
  wire::Reply reply;
  bool operator==(const CancelResult&) const = default;
  static const json::RecordReader<CancelResult>& reader();
};

// The outcome of a placing reply: the response when replyCode is exactly "0",
// else OtherError carrying the advisory.
base::Result<ConditionOrderResult> condition_reply_to_result(const ConditionResult& result);

// A whole placing reply: its "RESPONSE" member (null when missing or when the
// reply is no object) read as a ConditionResult, then the outcome above. A
// read failure is OtherError carrying the reader's text.
base::Result<ConditionOrderResult> read_condition_placing_reply(json::Value reply);

}  // namespace zelto::wire
