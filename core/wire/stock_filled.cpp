/*
 * Maps the server's short keys to FilledData and reads fills singly or as a list. A history reply
 * is unwrapped in two steps, first the envelope and then the array inside it, and collect_fills
 * turns that array into records. Single values go through the deserialize overloads, which return
 * the read error itself and not an SdkError.
 */
#include "core/wire/stock_filled.h"

#include <utility>

#include "core/wire/field_readers.h"

namespace zelto::wire {

using base::SdkError;
using json::field;

// The table is built on the first call and shared afterwards; all three deserialize overloads use
// it, so a changed key applies to each input form.
const json::RecordReader<FilledData>& FilledData::reader() {
  using F = FilledData;
  static const json::RecordReader<F> r("FilledData", {
      field("date", &F::date),
      field("comp", &F::branch_no, read_number_text),
      field("sett", &F::account),
      field("comm", &F::order_no),
      field("symb", &F::stock_no),
      field("losh", &F::buy_sell, read_bs_action),
      field("txtr", &F::order_type, read_order_type),
      field("txse", &F::seq_no),
      field("fxse", &F::filled_no),
      field("agpr", &F::filled_avg_price),
      field("agsh", &F::filled_qty),
      field("fxpr", &F::filled_price),
      field("fxtm", &F::filled_time),
      field("clor", &F::user_def),
  });
  return r;
}

json::ReadResult<FilledData> FilledData::deserialize(json::Value&& v) {
  return reader().read(std::move(v));
}
json::ReadResult<FilledData> FilledData::deserialize(const json::FastValue& v) {
  return reader().read(v);
}
json::ReadResult<FilledData> FilledData::deserialize(const json::Value& v) {
  return reader().read(v);
}

const json::RecordReader<FilledResponse>& FilledResponse::reader() {
  static const json::RecordReader<FilledResponse> r(
      "FilledResponse", {field("XBFTXFILS", &FilledResponse::XBFTXFILS)});
  return r;
}

ReplyResult<std::vector<FilledData>> collect_fills(const json::Value& array) {
  return collect_reply_records<FilledData>(array, SdkError::Kind::ResponseParseError);
}

ReplyResult<std::vector<FilledData>> read_filled_history(const json::Value& reply) {
  auto envelope = FilledResponse::reader().read(reply);
  if (!envelope) return base::unexpected(read_failure(SdkError::Kind::ResponseParseError, envelope.error()));
  if (!envelope->XBFTXFILS) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  // The same key occurs at two levels, as in {"XBFTXFILS": {"XBFTXFILS": [...]}}; the envelope
  // took off the outer one.
  const json::Value* fills = find_pointer(*envelope->XBFTXFILS, "/XBFTXFILS");
  if (!fills) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  // fills points into the local envelope, so the records must be collected before this function
  // returns.
  return collect_fills(*fills);
}

}  // namespace zelto::wire
