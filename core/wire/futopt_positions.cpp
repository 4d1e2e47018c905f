#include "core/wire/futopt_positions.h"

#include <utility>

#include "core/wire/field_readers.h"

namespace zelto::wire {

using base::SdkError;
using json::field;

// The reader entries both position records share, in their order (keys symb
// to ortr).
#define ZELTO_POSITION_LEG_READERS(P)                                                            \
  field("symb", &P::symb), field("exdt", &P::exdt, read_number_text),                            \
      field("stpr", &P::stpr, read_option_tenths).defaulted(),                                   \
      field("capu", &P::capu, read_option_call_put).defaulted(),                                 \
      field("losh", &P::losh, read_bs_action), field("pric", &P::pric),                          \
      field("lots", &P::lots), field("polt", &P::polt),                                          \
      field("ortr", &P::ortr, read_option_futopt_order_type).defaulted()

const json::RecordReader<PositionInner>& PositionInner::reader() {
  using P = PositionInner;
  static const json::RecordReader<P> r("PositionInner", {
      field("date", &P::date),
      field("comp", &P::comp, read_number_text),
      field("sett", &P::sett, read_number_text),
      field("coli", &P::coli),
      field("comm", &P::comm),
      ZELTO_POSITION_LEG_READERS(P),
      field("curr500", &P::curr500),
      field("jocd360", &P::jocd360),
      field("jodo360", &P::jodo360),
      field("joco360", &P::joco360),
      field("jodo500", &P::jodo500),
      field("joco500", &P::joco500),
      field("jocr500", &P::jocr500),
      field("jodr500", &P::jodr500),
      field("jocv500", &P::jocv500),
      field("jodv500", &P::jodv500),
      field("jodo1060", &P::jodo1060),
      field("joco1060", &P::joco1060),
      field("jocd1060", &P::jocd1060),
      field("jodo70", &P::jodo70),
      field("joco70", &P::joco70),
  });
  return r;
}

const json::RecordReader<HybridPositionInner>& HybridPositionInner::reader() {
  using P = HybridPositionInner;
  static const json::RecordReader<P> r("PositionInner", {
      field("date", &P::date),
      field("comp", &P::comp, read_number_text),
      field("sett", &P::sett, read_number_text),
      field("lino", &P::lino),
      field("coli", &P::coli),
      ZELTO_POSITION_LEG_READERS(P),
      field("curr", &P::curr),
      field("joco", &P::joco),
      field("jocd360", &P::jocd360),
      field("jocr500", &P::jocr500),
      field("jodr500", &P::jodr500),
      field("jocv500", &P::jocv500),
      field("jodv500", &P::jodv500),
      field("joci500", &P::joci500),
      field("jodi500", &P::jodi500),
      field("jodo1060", &P::jodo1060),
      field("joco1060", &P::joco1060),
      field("jodo1070", &P::jodo1070),
      field("joco1070", &P::joco1070),
      field("jocd1060", &P::jocd1060),
      field("jodo1360", &P::jodo1360),
      field("joco1360", &P::joco1360),
      field("jodo70", &P::jodo70),
      field("joco70", &P::joco70),
  });
  return r;
}

#undef ZELTO_POSITION_LEG_READERS

namespace {

double amount(const std::optional<double>& v) { return v.value_or(0.0); }

double difference(const std::optional<double>& a, const std::optional<double>& b) {
  return amount(a) - amount(b);
}

// The first pair whose two amounts are both present, else 0.
double first_complete_pair(const std::optional<double>& a, const std::optional<double>& b,
                           const std::optional<double>& c, const std::optional<double>& d) {
  if (a && b) return *a - *b;
  if (c && d) return *c - *d;
  return 0.0;
}

std::string first_market_price(std::optional<std::string>&& first,
                               std::optional<std::string>&& second) {
  if (first) return std::move(*first);
  if (second) return std::move(*second);
  return "0.0";
}

// The attributes every position takes alike from its wire record (keys date
// to ortr); the texts are moved out.
template <class Out, class Inner>
void fill_position_common(Out& out, Inner& in) {
  out.date = std::move(in.date);
  out.branch_no = std::move(in.comp);
  out.account = std::move(in.sett);
  out.position_kind = in.coli;
  out.symbol = std::move(in.symb);
  out.expiry_date = std::move(in.exdt);
  out.strike_price = in.stpr;
  out.call_put = in.capu;
  out.buy_sell = in.losh;
  out.price = in.pric;
  out.orig_lots = in.lots;
  out.tradable_lot = in.polt;
  out.order_type = in.ortr;
}

// The attributes a spread leg and a hybrid position share.
template <class Out>
Out hybrid_common(HybridPositionInner&& in) {
  Out out;
  fill_position_common(out, in);
  out.currency = std::move(in.curr);
  out.market_price = first_market_price(std::move(in.jocd1060), std::move(in.jocd360));
  out.initial_margin = amount(in.joco);
  out.maintenance_margin = difference(in.jocr500, in.jodr500);
  out.clearing_margin = difference(in.jocv500, in.jodv500);
  out.initial_margin_all_single = difference(in.joci500, in.jodi500);
  out.opt_value = difference(in.jodo1070, in.joco1070);
  out.opt_long_value = amount(in.jodo1070);
  out.opt_short_value = amount(in.joco1070);
  out.profit_or_loss = first_complete_pair(in.jodo1360, in.joco1360, in.jodo1060, in.joco1060);
  out.premium = difference(in.jodo70, in.joco70);
  return out;
}

ReplyResult<std::vector<SpreadPosition>> read_spreads(const json::Value& legs) {
  return collect_reply_records<HybridPositionInner, SpreadPosition>(
      legs, SdkError::Kind::OtherError, {},
      [](HybridPositionInner&& leg) { return SpreadPosition::from_inner(std::move(leg)); });
}

}  // namespace

Position Position::from_inner(PositionInner&& in) {
  Position out;
  fill_position_common(out, in);
  out.order_no = std::move(in.comm);
  out.currency = std::move(in.curr500);
  out.profit_or_loss = first_complete_pair(in.jodo360, in.joco360, in.jodo1060, in.joco1060);
  out.market_price = first_market_price(std::move(in.jocd1060), std::move(in.jocd360));
  out.initial_margin = difference(in.joco500, in.jodo500);
  out.maintenance_margin = difference(in.jocr500, in.jodr500);
  out.clearing_margin = difference(in.jocv500, in.jodv500);
  out.premium = difference(in.jodo70, in.joco70);
  return out;
}

SpreadPosition SpreadPosition::from_inner(HybridPositionInner&& in) {
  return hybrid_common<SpreadPosition>(std::move(in));
}

HybridPosition HybridPosition::from_inner(HybridPositionInner&& in) {
  const bool spread = in.lino == 20;
  HybridPosition out = hybrid_common<HybridPosition>(std::move(in));
  out.is_spread = spread;
  return out;
}

ReplyResult<std::vector<Position>> read_single_positions(const json::Value& reply) {
  const json::Value* list = find_pointer(reply, "/OBBPOSITS/OBBPOSITS");
  if (!list) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  return collect_reply_records<PositionInner, Position>(
      *list, SdkError::Kind::OtherError, {},
      [](PositionInner&& inner) { return Position::from_inner(std::move(inner)); });
}

ReplyResult<std::vector<HybridPosition>> read_hybrid_positions(const json::Value& reply) {
  const json::Value* list = find_pointer(reply, "/OBBPOSITS/OBBPOSITS");
  if (!list) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  if (!list->is_array()) {
    return base::unexpected(
        read_failure(SdkError::Kind::OtherError, json::invalid_type(*list, "a sequence")));
  }
  std::vector<HybridPosition> out;
  out.reserve(list->size());
  for (const auto& element : *list) {
    std::optional<std::vector<SpreadPosition>> spreads;
    if (const json::Value* legs = find_pointer(element, "/OBBPOSIT")) {
      auto read = read_spreads(*legs);
      if (!read) return base::unexpected(std::move(read).error());
      spreads = std::move(*read);
    }
    auto inner = json::read<HybridPositionInner>(element);
    if (!inner) return base::unexpected(read_failure(SdkError::Kind::OtherError, inner.error()));
    HybridPosition position = HybridPosition::from_inner(std::move(*inner));
    position.spreads = std::move(spreads);
    out.push_back(std::move(position));
  }
  return out;
}

}  // namespace zelto::wire
