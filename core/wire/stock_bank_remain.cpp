/*
 * Reduces a balance reply to a single BankRemain by keeping its "TWD" rows and returning the
 * first.
 */
#include "core/wire/stock_bank_remain.h"

#include <utility>

#include "core/wire/field_readers.h"

namespace zelto::wire {

using base::SdkError;
using json::field;

const json::RecordReader<BankRemain>& BankRemain::reader() {
  using F = BankRemain;
  static const json::RecordReader<F> r("BankRemain", {
      field("comp", &F::branch_no, read_number_text),
      field("sett", &F::account),
      field("curr", &F::currency),
      field("dbor", &F::balance),
      field("dbpr", &F::available_balance),
  });
  return r;
}

namespace {
// The order of the tests matters: find runs only on an object, and get_ref only on a string.
bool is_twd_row(const json::Value& row) {
  if (!row.is_object()) return false;
  auto curr = row.find("curr");
  return curr != row.end() && curr->is_string() && curr->get_ref<const std::string&>() == "TWD";
}
}  // namespace

ReplyResult<BankRemain> read_bank_remain(const json::Value& reply) {
  const json::Value* rows = find_pointer(reply, "/XBBASLDRS/XBBASLDRS/0/XBBASLDRS/XBBASLDRS");
  if (!rows) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  // Every "TWD" row is read before the first is taken, so an unreadable second one still fails the
  // call.
  auto balances = collect_reply_records<BankRemain>(*rows, SdkError::Kind::OtherError, &is_twd_row);
  if (!balances) return base::unexpected(std::move(balances).error());
  // An empty array and one without "TWD" rows both end here, before front() would need an element.
  if (balances->empty()) {
    return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  }
  return std::move(balances->front());
}

}  // namespace zelto::wire
