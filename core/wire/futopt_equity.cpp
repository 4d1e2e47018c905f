#include "core/wire/futopt_equity.h"

#include <tuple>
#include <utility>

#include "core/wire/field_readers.h"

namespace zelto::wire {

using base::SdkError;
using json::field;

const json::RecordReader<EquityInner>& EquityInner::reader() {
  using E = EquityInner;
  static const json::RecordReader<E> r("EquityInner", {
      field("date", &E::date),
      field("comp", &E::comp, read_number_text),
      field("sett", &E::sett, read_number_text),
      field("curr", &E::curr),
      field("dbor0", &E::dbor0),
      field("cror0", &E::cror0),
      field("dbor1", &E::dbor1),
      field("cror1", &E::cror1),
      field("dbor10", &E::dbor10),
      field("cror10", &E::cror10),
      field("dbor14", &E::dbor14),
      field("cror14", &E::cror14),
      field("dbor20", &E::dbor20),
      field("cror20", &E::cror20),
      field("dbor60", &E::dbor60),
      field("cror60", &E::cror60),
      field("dbor70", &E::dbor70),
      field("cror70", &E::cror70),
      field("dbor90", &E::dbor90),
      field("cror90", &E::cror90),
      field("dbor360", &E::dbor360),
      field("cror360", &E::cror360),
      field("dbor500", &E::dbor500),
      field("cror500", &E::cror500),
      field("dbpr500", &E::dbpr500),
      field("crpr500", &E::crpr500),
      field("dbvl500", &E::dbvl500),
      field("crvl500", &E::crvl500),
      field("dbif500", &E::dbif500),
      field("crif500", &E::crif500),
      field("dbor900", &E::dbor900),
      field("cror900", &E::cror900),
      field("dbor1000", &E::dbor1000),
      field("cror1000", &E::cror1000),
      field("dbvl1006", &E::dbvl1006),
      field("cror1006", &E::cror1006),
      field("dbor1060", &E::dbor1060),
      field("cror1060", &E::cror1060),
      field("dbor1070", &E::dbor1070),
      field("cror1070", &E::cror1070),
      field("dbor60001", &E::dbor60001),
      field("cror60001", &E::cror60001),
  });
  return r;
}

Equity Equity::from_inner(const EquityInner& in) {
  auto v = [](const std::optional<double>& x) { return x.value_or(0.0); };
  Equity e;
  e.date = in.date;
  e.branch_no = in.comp;
  e.account = in.sett;
  e.currency = in.curr;
  e.yesterday_balance = v(in.dbor0) - v(in.cror0);
  e.today_balance = v(in.dbor90) - v(in.cror90);
  e.initial_margin = v(in.cror500) - v(in.dbor500);
  e.maintenance_margin = v(in.crpr500) - v(in.dbpr500);
  e.clearing_margin = v(in.crvl500) - v(in.dbvl500);
  e.today_equity = v(in.dbor900) - v(in.cror900);
  e.today_deposit = v(in.dbor1);
  e.today_withdrawal = v(in.cror1);
  e.today_trading_fee = (v(in.cror14) - v(in.dbor14)) + (v(in.cror10) - v(in.dbor10));
  e.today_trading_tax = v(in.cror20) - v(in.dbor20);
  e.receivable_premium = v(in.dbor70);
  e.payable_premium = v(in.cror70);
  e.excess_margin = (v(in.dbor900) - v(in.cror900)) - (v(in.cror500) - v(in.dbor500));
  e.available_margin = v(in.dbor1000) - v(in.cror1000);
  e.disgorgement = v(in.cror1006);
  e.opt_pnl = v(in.dbor1060) - v(in.cror1060);
  e.opt_value = v(in.dbor1070) - v(in.cror1070);
  e.opt_long_value = v(in.dbor1070);
  e.opt_short_value = v(in.cror1070);
  e.fut_realized_pnl = v(in.dbor60) - v(in.cror60);
  e.fut_unrealized_pnl = v(in.dbor360) - v(in.cror360);
  e.buy_lot = v(in.cror60001);
  e.sell_lot = v(in.dbor60001);
  return e;
}

namespace {

// One JSON scalar as the JSON writer writes it (texts escaped, invalid UTF-8
// replaced; doubles in their shortest round-trip form, NaN and the
// infinities as null).
template <class V>
std::string json_scalar(const V& value) {
  return json::Value(value).dump(-1, ' ', false, json::Value::error_handler_t::replace);
}

// The members of the object, in field order: `"name"` and the value.
std::vector<std::pair<std::string, std::string>> equity_members(const Equity& e) {
  std::vector<std::pair<std::string, std::string>> out;
  std::apply(
      [&](const auto&... f) {
        (out.emplace_back(json_scalar(std::string(f.name)), json_scalar(e.*(f.member))), ...);
      },
      Equity::fields.entries);
  return out;
}

}  // namespace

std::string equity_json_text(const Equity& e) {
  std::string out = "{";
  bool first = true;
  for (const auto& [name, value] : equity_members(e)) {
    if (!first) out += ',';
    first = false;
    out += name;
    out += ':';
    out += value;
  }
  out += '}';
  return out;
}

std::string equity_repr_text(const Equity& e) {
  std::string out = "Equity({\n";
  const auto members = equity_members(e);
  for (std::size_t i = 0; i < members.size(); ++i) {
    out += "  ";
    out += members[i].first;
    out += ": ";
    out += members[i].second;
    if (i + 1 < members.size()) out += ',';
    out += '\n';
  }
  out += "})";
  return out;
}

ReplyResult<std::vector<Equity>> read_equities(const json::Value& reply) {
  const json::Value* list = find_pointer(reply, "/CAFMAFUNS/CAFMAFUNS");
  if (!list) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  return collect_reply_records<EquityInner, Equity>(
      *list, SdkError::Kind::OtherError, {},
      [](EquityInner&& inner) { return Equity::from_inner(inner); });
}

}  // namespace zelto::wire
