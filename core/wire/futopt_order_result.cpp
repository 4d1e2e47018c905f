#include "core/wire/futopt_order_result.h"

#include <utility>

#include "core/log/log.h"
#include "core/wire/field_readers.h"
#include "core/wire/order_result_rules.h"

namespace zelto::wire {

using base::SdkError;
using json::field;

const json::RecordReader<FutOptOrderDetailHidden>& FutOptOrderDetailHidden::reader() {
  using H = FutOptOrderDetailHidden;
  static const json::RecordReader<H> r("FutOptOrderDetailHidden", {
      field("tttp", &H::tttp),
      field("tttm", &H::tttm),
      field("ttov", &H::ttov),
      field("ttva", &H::ttva),
      field("ttor", &H::ttor),
      field("ttra", &H::ttra),
      field("ttck", &H::ttck),
      field("ttst", &H::ttst),
      field("ttec", &H::ttec),
  });
  return r;
}

const json::RecordReader<FutOptOrderResultHidden>& FutOptOrderResultHidden::reader() {
  using H = FutOptOrderResultHidden;
  // Fields marked short_none may be missing at the end of the array form.
  static const json::RecordReader<H> r("FutOptOrderResultHidden", {
      ZELTO_ORDER_HEAD_READERS(H),
      field("txun", &H::txun),
      field("curr", &H::curr),
      field("exdt", &H::exdt, read_option_number_text).defaulted(),
      field("stpr", &H::stpr, read_option_tenths).defaulted(),
      field("capu", &H::capu, read_option_call_put).defaulted(),
      field("losh", &H::losh, read_option_bs_action).defaulted(),
      field("sesy", &H::sesy),
      field("seed", &H::seed, read_option_number_text).defaulted(),
      field("sesp", &H::sesp, read_option_tenths).defaulted(),
      field("secp", &H::secp, read_option_call_put).defaulted(),
      field("sels", &H::sels, read_option_bs_action).defaulted(),
      field("txpt", &H::txpt, read_option_price_type_code).defaulted(),
      field("txpr", &H::txpr),
      field("txvp", &H::txvp),
      field("txsh", &H::txsh),
      field("txvs", &H::txvs),
      field("txcn", &H::txcn, read_option_time_in_force).defaulted(),
      field("txtr", &H::txtr, read_option_futopt_order_type).defaulted(),
      field("txst", &H::txst),
      field("ttst", &H::ttst),
      field("txex", &H::txex),
      field("txem", &H::txem),
      field("txtm", &H::txtm),
      field("ttov", &H::ttov),
      field("ttor", &H::ttor),
      field("ttpt", &H::ttpt, read_option_price_type_code).defaulted(),
      field("clor", &H::clor),
      field("tttm", &H::tttm),
      field("ttec", &H::ttec),
      field("txec", &H::txec),
      field("ttck", &H::ttck),
      field("XBFTXSTTS", &H::XBFTXSTTS, read_history_or_none<FutOptOrderDetailHidden>)
          .defaulted(),
  });
  return r;
}

namespace {

void log_market_type(bool unsupported, std::int32_t domn, std::int32_t lino, std::int32_t sess) {
  ZLOG_INFO(kFutOptOrderResultLogTarget, "{} domn={}, lino={}, sess={}",
            unsupported ? "unsupported MarketType." : "undefined FutOptMarketType.", domn, lino,
            sess);
}

bool is_stabilisation_code(const std::optional<std::string>& ttck) {
  return ttck && *ttck == "9090";
}

}  // namespace

FutOptMarketType futopt_market_type_of(std::int32_t domn, std::optional<std::int32_t> lino_opt,
                                       std::optional<std::int32_t> sess_opt) {
  const std::int32_t lino = lino_opt.value_or(0);
  const std::int32_t sess = sess_opt.value_or(0);
  if (sess == 50 || sess == 60 || sess == 61 || sess == 62 || (domn == 2 && (lino == 11 || lino == 12))) {
    log_market_type(true, domn, lino, sess);
    return FutOptMarketType::UnSupported;
  }
  if (domn == 2) {
    switch (lino) {
      case 1: return FutOptMarketType::Future;
      case 2: return FutOptMarketType::Option;
      case 31: return FutOptMarketType::FutureNight;
      case 32: return FutOptMarketType::OptionNight;
      default: break;
    }
  }
  log_market_type(false, domn, lino, sess);
  return FutOptMarketType::UnDefined;
}

FutOptOrderDetail FutOptOrderDetail::from_hidden(const FutOptOrderDetailHidden& h) {
  FutOptOrderDetail d;
  order_rules::fill_detail_common(d, h);
  d.before_lot = h.ttov;
  d.after_lot = h.ttva;
  if (is_stabilisation_code(h.ttck)) d.error_message = std::string(kPriceStabilisationText);
  return d;
}

FutOptOrderResult FutOptOrderResult::from_hidden(FutOptOrderResultHidden h) {
  FutOptOrderResult r;
  order_rules::fill_common<FutOptOrderDetail>(r, h);
  r.market = std::move(h.mark);
  r.market_type = futopt_market_type_of(h.domn, h.lino, h.sess);
  r.symbol = std::move(h.symb);
  r.currency = std::move(h.curr);
  r.expiry_date = std::move(h.exdt);
  r.strike_price = h.stpr;
  r.call_put = h.capu;
  r.symbol_leg2 = std::move(h.sesy);
  r.expiry_date_leg2 = std::move(h.seed);
  r.strike_price_leg2 = h.sesp;
  r.call_put_leg2 = h.secp;
  r.buy_sell_leg2 = h.sels;
  r.lot = h.txsh;
  r.after_lot = h.txvs;
  r.filled_lot = h.txex;
  r.before_lot = h.ttov;
  if (is_stabilisation_code(h.ttck)) {
    r.error_message = std::string(kPriceStabilisationText);
  } else {
    r.error_message = h.txec ? std::move(h.txec) : std::move(h.ttec);
  }
  return r;
}

json::ReadResult<FutOptOrderResult> FutOptOrderResult::deserialize(json::Value&& v) {
  return order_rules::deserialize<FutOptOrderResultHidden, FutOptOrderResult>(std::move(v));
}

json::ReadResult<FutOptOrderResult> FutOptOrderResult::deserialize(const json::FastValue& v) {
  return order_rules::deserialize<FutOptOrderResultHidden, FutOptOrderResult>(v);
}

json::ReadResult<FutOptOrderResult> FutOptOrderResult::deserialize(const json::Value& v) {
  json::Value copy = v;
  return deserialize(std::move(copy));
}

base::Expected<FutOptOrderResult, SdkError> read_futopt_order_result(json::Value reply) {
  return order_rules::read_single<FutOptOrderResult>(std::move(reply));
}

base::Expected<std::vector<FutOptOrderResult>, SdkError> read_futopt_order_results(
    const json::Value& reply) {
  return order_rules::read_list<FutOptOrderResultHidden, FutOptOrderResult>(reply);
}

std::optional<FutOptOrderResult> read_futopt_order_result(const json::FastValue& reply) {
  return order_rules::read_single<FutOptOrderResult>(reply);
}

std::optional<std::vector<FutOptOrderResult>> read_futopt_order_results(const json::FastValue& reply) {
  return order_rules::read_list<FutOptOrderResultHidden, FutOptOrderResult>(reply);
}

}  // namespace zelto::wire
