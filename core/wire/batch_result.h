#pragma once
// BatchResult: one batch of orders an account sent today, as the batch list
// queries of both markets report it ("/XBFTXORDS/XBFTXORDS"), and the record
// the batch detail query takes back. Also the Python result record.
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/base/fields.h"
#include "core/json/json.h"
#include "core/json/record.h"

namespace zelto::wire {

struct BatchResult {
  std::int32_t function_type = 0;  // _oxtp
  std::string date;
  std::string branch_no;  // comp, the number's decimal text
  std::string account;    // sett
  std::string batch_seq_no;  // txse

  static const json::RecordReader<BatchResult>& reader();
  bool operator==(const BatchResult&) const = default;

  // Read-only attributes; printed (Python repr and str) in the multi-line form.
  static constexpr auto fields =
      base::field_list("BatchResult", base::ro("function_type", &BatchResult::function_type, ""),
                       base::ro("date", &BatchResult::date, ""),
                       base::ro("branch_no", &BatchResult::branch_no, "帳號"),
                       base::ro("account", &BatchResult::account, "帳號"),
                       base::ro("batch_seq_no", &BatchResult::batch_seq_no, ""));
};

// The batches of a batch list reply: nothing at "/XBFTXORDS/XBFTXORDS" gives
// an empty list; a value there that does not read as a list of BatchResult
// fails with ResponseParseError carrying the read error's text.
base::Expected<std::vector<BatchResult>, base::SdkError> read_batch_results(
    const json::Value& reply);

}  // namespace zelto::wire
