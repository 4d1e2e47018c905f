#pragma once
// The bank balance: BankRemain (comp, sett, curr, dbor, dbpr; every key
// required), also the Python result record, and the balance reply's reading.
#include <cstdint>
#include <string>

#include "core/base/fields.h"
#include "core/base/printed.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/reply.h"

namespace zelto::wire {

struct BankRemain {
  std::string branch_no;  // comp, the number's decimal text
  std::string account;
  std::string currency;
  std::int64_t balance = 0;
  std::int64_t available_balance = 0;

  static const json::RecordReader<BankRemain>& reader();
  bool operator==(const BankRemain&) const = default;

  static constexpr auto fields = base::field_list(
      "BankRemain", base::ro("branch_no", &BankRemain::branch_no, ""),
      base::ro("account", &BankRemain::account, ""),
      base::ro("currency", &BankRemain::currency, ""),
      base::ro("balance", &BankRemain::balance, ""),
      base::ro("available_balance", &BankRemain::available_balance, ""));
};

// The balance reply: the rows at "/XBBASLDRS/XBBASLDRS/0/XBBASLDRS/XBBASLDRS"
// are objects, and only those whose "curr" is "TWD" are read (other rows are
// passed over unread); the first such row is the result.
// - no rows there, or no "TWD" row: EmptyTargetResponseError;
// - a value there that is not an array, or a "TWD" row that does not read:
//   OtherError with the read text.
ReplyResult<BankRemain> read_bank_remain(const json::Value& reply);

}  // namespace zelto::wire
