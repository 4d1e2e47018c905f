/*
 * Turns the JSON reply for unrealized gains and losses into a list of position lines. Each record
 * has a table of wire names that drives its reading: the envelope is read first, then a pointer
 * lookup walks down to the nested array whose lines are collected. A missing level means no
 * positions, whereas an unreadable envelope is an error.
 */
#include "core/wire/stock_unrealized.h"

#include <utility>

#include "core/wire/field_readers.h"

namespace zelto::wire {

using base::SdkError;
using json::field;

// Entry order is the wire order of the array form, so it must not follow the struct, where
// branch_no comes before account.
const json::RecordReader<UnrealizedData>& UnrealizedData::reader() {
  using F = UnrealizedData;
  static const json::RecordReader<F> r("Unrealized", {
      field("date", &F::date),
      field("sett", &F::account),
      field("comp", &F::branch_no, read_number_text),
      field("symb", &F::stock_no),
      field("losh", &F::buy_sell, read_bs_action),
      field("astr", &F::order_type, read_order_type),
      field("aspr", &F::cost_price),
      field("asvs", &F::tradable_qty),
      field("assh", &F::today_qty),
      field("jodo30060", &F::unrealized_profit),
      field("joco30060", &F::unrealized_loss),
  });
  return r;
}

const json::RecordReader<UnrealizedResponse>& UnrealizedResponse::reader() {
  static const json::RecordReader<UnrealizedResponse> r(
      "UnrealizedResponse", {field("XBBASLDRS", &UnrealizedResponse::XBBASLDRS)});
  return r;
}

ReplyResult<std::vector<UnrealizedData>> read_unrealized(const json::Value& reply) {
  auto envelope = UnrealizedResponse::reader().read(reply);
  if (!envelope) {
    return base::unexpected(read_failure(SdkError::Kind::ResponseParseError, envelope.error()));
  }
  if (!envelope->XBBASLDRS) return std::vector<UnrealizedData>{};
  // The value kept under XBBASLDRS holds a key of the same name, so the path names it again.
  const json::Value* lines = find_pointer(*envelope->XBBASLDRS, "/XBBASLDRS/0/XBBASSETS/XBBASSETS");
  if (!lines) return std::vector<UnrealizedData>{};
  return collect_reply_records<UnrealizedData>(*lines, SdkError::Kind::ResponseParseError);
}

}  // namespace zelto::wire
