#include "core/wire/futopt_filled.h"

#include <utility>

#include "core/wire/field_readers.h"

namespace zelto::wire {

using base::SdkError;
using json::field;

const json::RecordReader<FutOptFilledData>& FutOptFilledData::reader() {
  using F = FutOptFilledData;
  // Fields marked short_none may be missing at the end of the array form.
  static const json::RecordReader<F> r("FutOptFilledData", {
      field("date", &F::date),
      field("comp", &F::branch_no, read_number_text),
      field("sett", &F::account),
      field("comm", &F::order_no),
      field("symb", &F::symbol),
      field("losh", &F::buy_sell, read_bs_action),
      field("txtr", &F::order_type, read_futopt_order_type),
      field("txse", &F::seq_no),
      field("clor", &F::user_def),
      field("fxse", &F::filled_no),
      field("agpr", &F::filled_avg_price),
      field("agsh", &F::filled_lot),
      field("fxpr", &F::filled_price),
      field("fxtm", &F::filled_time),
      field("exdt", &F::expiry_date, read_option_number_text).defaulted(),
      field("stpr", &F::strike_price, read_option_tenths).defaulted(),
      field("capu", &F::call_put, read_option_call_put).defaulted(),
      field("sesy", &F::symbol_leg2),
      field("seed", &F::expiry_date_leg2, read_option_number_text).defaulted(),
      field("sesp", &F::strike_price_leg2, read_option_tenths).defaulted(),
      field("secp", &F::call_put_leg2, read_option_call_put).defaulted(),
      field("sels", &F::buy_sell_leg2, read_option_bs_action).defaulted(),
  });
  return r;
}

json::ReadResult<FutOptFilledData> FutOptFilledData::deserialize(json::Value&& v) {
  return reader().read(std::move(v));
}
json::ReadResult<FutOptFilledData> FutOptFilledData::deserialize(const json::FastValue& v) {
  return reader().read(v);
}
json::ReadResult<FutOptFilledData> FutOptFilledData::deserialize(const json::Value& v) {
  return reader().read(v);
}

const json::RecordReader<FilledDataResponse>& FilledDataResponse::reader() {
  static const json::RecordReader<FilledDataResponse> r(
      "FilledDataResponse", {field("XBFTXFILS", &FilledDataResponse::XBFTXFILS)});
  return r;
}

ReplyResult<std::vector<FutOptFilledData>> read_futopt_filled_history(const json::Value& reply) {
  auto envelope = FilledDataResponse::reader().read(reply);
  if (!envelope) {
    return base::unexpected(read_failure(SdkError::Kind::ResponseParseError, envelope.error()));
  }
  if (!envelope->XBFTXFILS) {
    return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  }
  const json::Value* fills = find_pointer(*envelope->XBFTXFILS, "/XBFTXFILS");
  if (!fills) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  return collect_reply_records<FutOptFilledData>(*fills, SdkError::Kind::ResponseParseError);
}

}  // namespace zelto::wire
