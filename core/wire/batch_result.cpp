#include "core/wire/batch_result.h"

#include "core/wire/field_readers.h"
#include "core/wire/reply.h"

namespace zelto::wire {

using base::SdkError;
using json::field;

const json::RecordReader<BatchResult>& BatchResult::reader() {
  using B = BatchResult;
  static const json::RecordReader<B> r("BatchResult", {
      field("_oxtp", &B::function_type),
      field("date", &B::date),
      field("comp", &B::branch_no, read_number_text),
      field("sett", &B::account),
      field("txse", &B::batch_seq_no),
  });
  return r;
}

base::Expected<std::vector<BatchResult>, SdkError> read_batch_results(const json::Value& reply) {
  const json::Value* list = find_pointer(reply, "/XBFTXORDS/XBFTXORDS");
  if (!list) return std::vector<BatchResult>{};
  return collect_reply_records<BatchResult>(*list, SdkError::Kind::ResponseParseError);
}

}  // namespace zelto::wire
