/*
 * Turns the JSON replies for condition orders into records, and a placing reply into either its
 * order identifier or an error. Control runs from the whole reply to its "RESPONSE" member,
 * through the ConditionResult reader, and then to the check of the verdict. Each reader is a
 * function-local static, built once on first use and shared by later callers.
 */
#include "core/wire/condition_reply.h"

#include <utility>

namespace zelto::wire {

using base::SdkError;

const json::RecordReader<Reply>& Reply::reader() {
  using json::field;
  static const json::RecordReader<Reply> r(
      "Reply", {field("replyCode", &Reply::replyCode), field("advisory", &Reply::advisory)});
  return r;
}

const json::RecordReader<ConditionOrderResult>& ConditionOrderResult::reader() {
  using json::field;
  static const json::RecordReader<ConditionOrderResult> r(
      "ConditionOrderResult", {field("GUID", &ConditionOrderResult::guid)});
  return r;
}

const json::RecordReader<ConditionResult>& ConditionResult::reader() {
  using json::field;
  static const json::RecordReader<ConditionResult> r(
      "ConditionResult", {field("SmartOrderResponse", &ConditionResult::response)
                              .alias("SmartOrder2Response")
                              .alias("SmartOrderDTResponse")
                              .alias("SmartOrderAPIResponse"),
                          field("reply", &ConditionResult::reply)});
  return r;
}

const json::RecordReader<CancelResult>& CancelResult::reader() {
  using json::field;
  static const json::RecordReader<CancelResult> r("CancelResult",
                                                  {field("reply", &CancelResult::reply)});
  return r;
}

base::Result<ConditionOrderResult> condition_reply_to_result(const ConditionResult& result) {
  // The comparison is on text, so "00" or an empty code counts as a refusal. On refusal any guid
  // in the response is dropped and only the advisory is returned.
  if (result.reply.replyCode == "0") return result.response;
  return base::unexpected(SdkError(SdkError::Kind::OtherError, result.reply.advisory));
}

base::Result<ConditionOrderResult> read_condition_placing_reply(json::Value reply) {
  json::Value body;  // null
  // find runs only on an object; otherwise body stays null and still goes to the reader.
  if (reply.is_object()) {
    auto it = reply.find("RESPONSE");
    if (it != reply.end()) body = std::move(*it);
  }
  auto result = json::read<ConditionResult>(std::move(body));
  if (!result) return base::unexpected(SdkError(SdkError::Kind::OtherError, result.error().text));
  return condition_reply_to_result(*result);
}

}  // namespace zelto::wire
