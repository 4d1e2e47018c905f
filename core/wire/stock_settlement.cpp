#include "core/wire/stock_settlement.h"

#include <utility>

#include "core/base/saturating.h"

namespace zelto::wire {

using base::saturating_add;
using base::saturating_sub;
using base::SdkError;
using json::field;

const json::RecordReader<SettlementValue>& SettlementValue::reader() {
  using F = SettlementValue;
  static const json::RecordReader<F> r("SettlementValue", {
      field("setd", &F::setd),
      field("cror1", &F::cror1),
      field("crtx10", &F::crtx10),
      field("cror1000", &F::cror1000),
      field("crtx20", &F::crtx20),
      field("dbor1", &F::dbor1),
      field("crmx10", &F::crmx10),
      field("dbor1000", &F::dbor1000),
      field("crmx20", &F::crmx20),
      field("curr", &F::curr),
  });
  return r;
}

const json::RecordReader<SettlementWrapper>& SettlementWrapper::reader() {
  static const json::RecordReader<SettlementWrapper> r(
      "Wrapper", {field("XBBOPLDRS", &SettlementWrapper::XBBOPLDRS)});
  return r;
}

const json::RecordReader<SettlementHidden>& SettlementHidden::reader() {
  using F = SettlementHidden;
  static const json::RecordReader<F> r("SettlementHidden", {
      field("date", &F::date),
      field("XBBOPLDRS", &F::XBBOPLDRS).defaulted().lenient(),
  });
  return r;
}

const json::RecordReader<SettlementResponse>& SettlementResponse::reader() {
  static const json::RecordReader<SettlementResponse> r(
      "SettlementResponse", {field("XBBOPACCS", &SettlementResponse::XBBOPACCS)});
  return r;
}

namespace {
std::optional<std::int64_t> negated(std::optional<std::int64_t> v) {
  if (!v) return v;
  return saturating_sub(0, *v);
}
}  // namespace

Settlement Settlement::from_hidden(SettlementHidden&& day) {
  Settlement out;
  out.date = std::move(day.date);
  auto& values = day.XBBOPLDRS.XBBOPLDRS;
  if (!values || values->empty()) return out;
  SettlementValue& v = values->front();
  out.settlement_date = std::move(v.setd);
  out.buy_value = v.cror1;
  out.buy_fee = v.crtx10;
  out.buy_settlement = negated(v.cror1000);
  out.buy_tax = v.crtx20;
  out.sell_value = v.dbor1;
  out.sell_fee = v.crmx10;
  out.sell_settlement = v.dbor1000;
  out.sell_tax = v.crmx20;
  out.total_bs_value = saturating_add(v.cror1.value_or(0), v.dbor1.value_or(0));
  out.total_fee = saturating_add(v.crtx10.value_or(0), v.crmx10.value_or(0));
  out.total_tax = saturating_add(v.crtx20.value_or(0), v.crmx20.value_or(0));
  out.total_settlement_amount = saturating_sub(v.dbor1000.value_or(0), v.cror1000.value_or(0));
  out.currency = std::move(v.curr);
  return out;
}

ReplyResult<SettlementData> read_settlement(const json::Value& reply) {
  auto envelope = SettlementResponse::reader().read(reply);
  if (!envelope) {
    return base::unexpected(read_failure(SdkError::Kind::ResponseParseError, envelope.error()));
  }
  if (!envelope->XBBOPACCS) {
    return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  }
  const json::Value& member = *envelope->XBBOPACCS;
  const json::Value* ptid = find_pointer(member, "/ptid");
  const json::Value* comp = find_pointer(member, "/comp");
  const json::Value* days = find_pointer(member, "/XBBOPACCS");
  if (!ptid || !comp || !days) {
    return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  }
  auto account = json::read<std::string>(*ptid);
  if (!account) {
    return base::unexpected(read_failure(SdkError::Kind::ResponseParseError, account.error()));
  }
  auto branch = json::read<std::int64_t>(*comp);
  if (!branch) {
    return base::unexpected(read_failure(SdkError::Kind::ResponseParseError, branch.error()));
  }
  auto details = collect_reply_records<SettlementHidden, Settlement>(
      *days, SdkError::Kind::ResponseParseError, {}, &Settlement::from_hidden);
  if (!details) return base::unexpected(std::move(details).error());
  SettlementData out;
  out.account = BranchAccount{std::to_string(*branch), std::move(*account)};
  out.details = std::move(*details);
  return out;
}

}  // namespace zelto::wire
