#include "core/wire/stock_realized.h"

#include <cstddef>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/base/saturating.h"

#include "core/wire/field_readers.h"

namespace zelto::wire {

using base::saturating_add;
using base::saturating_sub;
using base::SdkError;
using json::field;

const json::RecordReader<DetailInner>& DetailInner::reader() {
  static const json::RecordReader<DetailInner> r("DetailInner", {
      field("jodo10060", &DetailInner::jodo10060),
      field("joco10060", &DetailInner::joco10060),
  });
  return r;
}

const json::RecordReader<RealizedInner>& RealizedInner::reader() {
  using F = RealizedInner;
  static const json::RecordReader<F> r("RealizedInner", {
      field("date", &F::date),
      field("comp", &F::comp, read_number_text),
      field("sett", &F::sett),
      field("symb", &F::symb),
      field("losh", &F::losh, read_bs_action),
      field("opsh", &F::opsh),
      field("oppr", &F::oppr),
      field("astr", &F::astr, read_order_type),
      field("XBBOPAST", &F::XBBOPAST),
  });
  return r;
}

Realized Realized::from_inner(RealizedInner&& inner) {
  Realized out;
  out.date = std::move(inner.date);
  out.branch_no = std::move(inner.comp);
  out.account = std::move(inner.sett);
  out.stock_no = std::move(inner.symb);
  out.buy_sell = inner.losh;
  out.filled_qty = inner.opsh;
  out.filled_price = inner.oppr;
  out.order_type = inner.astr;
  if (!inner.XBBOPAST.empty()) {
    out.realized_profit = inner.XBBOPAST.front().jodo10060.value_or(0);
    out.realized_loss = inner.XBBOPAST.front().joco10060.value_or(0);
  }
  return out;
}

const json::RecordReader<RealizedResponse>& RealizedResponse::reader() {
  static const json::RecordReader<RealizedResponse> r(
      "RealizedResponse", {field("XBBOPACCS", &RealizedResponse::XBBOPACCS)});
  return r;
}

ReplyResult<std::vector<Realized>> read_realized(const json::Value& reply) {
  auto envelope = RealizedResponse::reader().read(reply);
  if (!envelope) {
    return base::unexpected(read_failure(SdkError::Kind::ResponseParseError, envelope.error()));
  }
  if (!envelope->XBBOPACCS) return std::vector<Realized>{};
  const json::Value* lines = find_pointer(*envelope->XBBOPACCS, "/XBBOPACCS/0/XBBOPRNSS/XBBOPRNSS");
  if (!lines) return std::vector<Realized>{};
  return collect_reply_records<RealizedInner, Realized>(*lines, SdkError::Kind::ResponseParseError,
                                                        {}, &Realized::from_inner);
}

std::vector<RealizedSummary> summarize_realized(const std::vector<Realized>& lines,
                                                const std::string& start_date,
                                                const std::string& end_date) {
  struct Group {
    RealizedSummary summary;
    double value = 0;  // sum of quantity x price
  };
  std::vector<Group> groups;  // in the order each group first appears
  std::map<std::tuple<std::string_view, BSAction, OrderType>, std::size_t> index;
  for (const Realized& line : lines) {
    auto [at, added] =
        index.try_emplace({line.stock_no, line.buy_sell, line.order_type}, groups.size());
    if (added) {
      RealizedSummary s;
      s.start_date = start_date;
      s.end_date = end_date;
      s.branch_no = line.branch_no;
      s.account = line.account;
      s.stock_no = line.stock_no;
      s.buy_sell = line.buy_sell;
      s.order_type = line.order_type;
      groups.push_back(Group{std::move(s)});
    }
    Group& group = groups[at->second];
    group.summary.filled_qty = saturating_add(group.summary.filled_qty, line.filled_qty);
    group.value += static_cast<double>(line.filled_qty) * line.filled_price;
    group.summary.realized_profit_and_loss =
        saturating_add(group.summary.realized_profit_and_loss,
                       saturating_sub(line.realized_profit, line.realized_loss));
  }
  std::vector<RealizedSummary> out;
  out.reserve(groups.size());
  for (Group& g : groups) {
    g.summary.filled_avg_price = g.value / static_cast<double>(g.summary.filled_qty);
    out.push_back(std::move(g.summary));
  }
  return out;
}

}  // namespace zelto::wire
