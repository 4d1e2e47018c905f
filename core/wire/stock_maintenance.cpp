/*
 * Assembles MaintenanceData from the value under XPXFIAST. Date, account and branch come from the
 * reply when present and otherwise from the caller's arguments, the detail lines come from a
 * nested list, and the summary is read from the same value that holds them. The parts are read in
 * a fixed order and the first failure is returned, so no partly filled result gets out.
 */
#include "core/wire/stock_maintenance.h"

#include <utility>

#include "core/wire/field_readers.h"
#include "core/wire/local_clock.h"

namespace zelto::wire {

using base::SdkError;
using json::field;

const json::RecordReader<MaintenanceSummary>& MaintenanceSummary::reader() {
  using F = MaintenanceSummary;
  static const json::RecordReader<F> r("MaintenanceSummary", {
      field("dbor", &F::margin_value),
      field("cror", &F::shortsell_value),
      field("dbpr", &F::shortsell_margin),
      field("dbba", &F::collateral),
      field("crpr", &F::margin_loan_amt),
      field("scrn", &F::maintenance_ratio),
  });
  return r;
}

// Some keys, such as dbpr, dbba and crpr, also occur in the summary table; they do not clash
// because a detail line is an object of its own. txtr is marked required, so a line without it is
// refused.
const json::RecordReader<MaintenanceDetail>& MaintenanceDetail::reader() {
  using F = MaintenanceDetail;
  static const json::RecordReader<F> r("MaintenanceDetail", {
      field("symb", &F::stock_no),
      field("cixx", &F::order_no),
      field("txtr", &F::order_type, read_option_order_type).required(),
      field("txsh", &F::quantity),
      field("m2mp", &F::price),
      field("txpr", &F::cost_price),
      field("dbpr", &F::shortsell_margin),
      field("dbba", &F::collateral),
      field("crpr", &F::margin_loan_amt),
      field("m2tp", &F::maintenance_ratio),
      field("dbtx", &F::collateral_interest),
      field("crif", &F::margin_interest),
      field("dbif", &F::shortsell_interest),
  });
  return r;
}

const json::RecordReader<MaintenanceNewResponse>& MaintenanceNewResponse::reader() {
  static const json::RecordReader<MaintenanceNewResponse> r(
      "MaintenanceNewResponse", {field("XPXFIAST", &MaintenanceNewResponse::XPXFIAST)});
  return r;
}

namespace {

SdkError parse_error(const json::ReadError& e) {
  return read_failure(SdkError::Kind::ResponseParseError, e);
}

// The text at `pointer` inside `member`, or `fallback` when there is none.
ReplyResult<std::string> text_or(const json::Value& member, std::string_view pointer,
                                 std::string fallback) {
  const json::Value* found = find_pointer(member, pointer);
  if (!found) return fallback;
  auto text = json::read<std::string>(*found);
  if (!text) return base::unexpected(parse_error(text.error()));
  return std::move(*text);
}

}  // namespace

ReplyResult<MaintenanceData> read_maintenance(const json::Value& reply, const std::string& account,
                                              const std::string& branch_no,
                                              std::chrono::system_clock::time_point now) {
  auto envelope = MaintenanceNewResponse::reader().read(reply);
  if (!envelope) return base::unexpected(parse_error(envelope.error()));
  if (!envelope->XPXFIAST) {
    return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  }
  // This reference, and the pointers found through it, stay valid only as long as the local
  // envelope.
  const json::Value& member = *envelope->XPXFIAST;
  MaintenanceData out;
  // The fallback date is computed from now on every call, even when the reply carries its own
  // scvd.
  auto date = text_or(member, "/scvd", local_date_text(now));
  if (!date) return base::unexpected(std::move(date).error());
  out.date = std::move(*date);
  auto ptid = text_or(member, "/ptid", account);
  if (!ptid) return base::unexpected(std::move(ptid).error());
  out.account = std::move(*ptid);
  // comp is read as an integer and turned back into text, so 1234 becomes "1234" while the string
  // "1234" is not taken as text here. The caller's branch_no is used as given.
  if (const json::Value* comp = find_pointer(member, "/comp")) {
    auto branch = json::read<std::int64_t>(*comp);
    if (!branch) return base::unexpected(parse_error(branch.error()));
    out.branch_no = std::to_string(*branch);
  } else {
    out.branch_no = branch_no;
  }
  // Without the list, maintenance_detail keeps its initial value and the call goes on; one
  // unreadable line, however, fails the whole reply.
  if (const json::Value* lines = find_pointer(member, "/XPXFSINSS/XPXFSINSS")) {
    auto details =
        collect_reply_records<MaintenanceDetail>(*lines, SdkError::Kind::ResponseParseError);
    if (!details) return base::unexpected(std::move(details).error());
    out.maintenance_detail = std::move(*details);
  }
  // The summary keys lie directly in member, beside scvd and ptid. The lookups above treat a
  // member that is not an object as having nothing to find, so this read is the first to judge its
  // form.
  auto summary = MaintenanceSummary::reader().read(member);
  if (!summary) return base::unexpected(parse_error(summary.error()));
  out.maintenance_summary = std::move(*summary);
  return out;
}

}  // namespace zelto::wire
