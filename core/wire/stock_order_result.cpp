/*
 * Converts order records from JSON into the OrderResult handed to callers. A reader fills the
 * hidden wire record, then from_hidden applies the shared order rules and adds the stock-specific
 * fields, among them the market type worked out by market_type_of. The deserialize overloads and
 * the reply functions delegate to the order_rules templates, once for json::Value and once for the
 * fast backend. The json::Value reply functions report an error, while the fast ones return an
 * empty optional.
 */
#include "core/wire/stock_order_result.h"

#include <utility>

#include "core/log/log.h"
#include "core/wire/field_readers.h"
#include "core/wire/order_result_rules.h"

namespace zelto::wire {

using base::SdkError;
using json::field;

const json::RecordReader<OrderDetailHidden>& OrderDetailHidden::reader() {
  using H = OrderDetailHidden;
  static const json::RecordReader<H> r("OrderDetailHidden", {
      field("tttp", &H::tttp),
      field("tttm", &H::tttm),
      field("ttov", &H::ttov),
      field("ttva", &H::ttva),
      field("ttor", &H::ttor),
      field("ttra", &H::ttra),
      field("ttst", &H::ttst),
      field("ttec", &H::ttec),
  });
  return r;
}

const json::RecordReader<OrderResultHidden>& OrderResultHidden::reader() {
  using H = OrderResultHidden;
  // The fields given their own read function are also marked defaulted(), in keeping with the
  // short list of required keys in the header.
  static const json::RecordReader<H> r("OrderResultHidden", {
      ZELTO_ORDER_HEAD_READERS(H),
      field("losh", &H::losh, read_option_bs_action).defaulted(),
      field("txpt", &H::txpt, read_price_type_code).defaulted(),
      field("txpr", &H::txpr),
      field("txsh", &H::txsh),
      field("txcn", &H::txcn, read_option_time_in_force).defaulted(),
      field("txst", &H::txst),
      field("ttst", &H::ttst),
      field("txtr", &H::txtr, read_option_order_type).defaulted(),
      field("ttpt", &H::ttpt, read_price_type_code).defaulted(),
      field("txvp", &H::txvp),
      field("txun", &H::txun),
      field("txvs", &H::txvs),
      field("txex", &H::txex),
      field("txem", &H::txem, read_option_rounded_integer).defaulted(),
      field("ttov", &H::ttov),
      field("ttor", &H::ttor),
      field("clor", &H::clor),
      field("tttm", &H::tttm),
      field("txtm", &H::txtm),
      field("ttec", &H::ttec),
      field("txec", &H::txec),
      field("XBFTXSTTS", &H::XBFTXSTTS, read_history_or_none<OrderDetailHidden>).defaulted(),
  });
  return r;
}

namespace {

// Separates codes reported as UnSupported from unknown ones, which become UnDefined. It is
// consulted only for domn 1.
bool is_unsupported_lino(std::int32_t lino) {
  switch (lino) {
    case 10: case 40: case 50: case 60: case 70: case 80: return true;
    default: return false;
  }
}

void log_market_type(bool unsupported, std::int32_t domn, std::int32_t lino,
                     std::int32_t sess) {
  ZLOG_INFO(kOrderResultLogTarget, "{} MarketType. domn={}, lino={}, sess={}",
            unsupported ? "unsupported" : "undefined", domn, lino, sess);
}

}  // namespace

MarketType market_type_of(std::int32_t domn, std::optional<std::int32_t> lino_opt,
                          std::optional<std::int32_t> sess_opt,
                          const std::optional<std::string>& mark) {
  // An absent lino or sess is treated as 0 in the branches and in the log line, but the last rule
  // of this function still overrides the type chosen that way.
  const std::int32_t lino = lino_opt.value_or(0);
  const std::int32_t sess = sess_opt.value_or(0);
  // Calling this or the next lambda writes a log line, so each is called only in the branch that
  // applies. The line stays logged even when a later rule replaces the type.
  auto unsupported = [&] {
    log_market_type(true, domn, lino, sess);
    return MarketType::UnSupported;
  };
  auto undefined = [&] {
    log_market_type(false, domn, lino, sess);
    return MarketType::UnDefined;
  };

  MarketType t;
  // These sessions win over every domn and lino: domn 1, lino 0 and sess 50 gives UnSupported, not
  // Common.
  if (sess == 50 || sess == 60 || sess == 61 || sess == 62) {
    t = unsupported();
  } else if (domn == 1 && sess == 0) {
    if (lino == 0) t = MarketType::Common;
    else if (lino == 20) t = MarketType::IntradayOdd;
    else if (lino == 30) t = MarketType::Fixing;
    else if (is_unsupported_lino(lino)) t = unsupported();
    else t = undefined();
  } else if (domn == 1 && sess == 1) {
    // The same lino 20 means Odd here but IntradayOdd in session 0.
    if (lino == 20) t = MarketType::Odd;
    else if (is_unsupported_lino(lino)) t = unsupported();
    else t = undefined();
  } else if (domn == 1) {
    t = is_unsupported_lino(lino) ? unsupported() : undefined();
  } else if (domn == 2 && (lino == 11 || lino == 12)) {
    t = unsupported();
  } else {
    t = undefined();
  }
  // Replaces whatever the branches chose: with this mark, lino 20 gives EmgOdd and any other lino
  // gives Emg.
  if (mark && *mark == "TAIEMG") t = lino == 20 ? MarketType::EmgOdd : MarketType::Emg;
  // Runs last so that it beats the mark as well. With domn 1, sess 0 and no lino, the type is
  // first Common and ends as UnSupported.
  if (!lino_opt || !sess_opt) t = MarketType::UnSupported;
  return t;
}

OrderDetail OrderDetail::from_hidden(const OrderDetailHidden& h) {
  OrderDetail d;
  order_rules::fill_detail_common(d, h);
  d.before_qty = h.ttov;
  d.after_qty = h.ttva;
  return d;
}

OrderResult OrderResult::from_hidden(OrderResultHidden h) {
  OrderResult r;
  order_rules::fill_common<OrderDetail>(r, h);
  // Must run before h.mark is moved out on the next line, since the mark decides between the
  // emergency types and the others.
  r.market_type = market_type_of(h.domn, h.lino, h.sess, h.mark);
  r.market = std::move(h.mark);
  r.stock_no = std::move(h.symb);
  r.quantity = h.txsh;
  r.after_qty = h.txvs;
  r.filled_qty = h.txex;
  r.before_qty = h.ttov;
  // txec wins whenever it is present, even as an empty text; ttec is used only when txec is
  // absent.
  r.error_message = h.txec ? std::move(h.txec) : std::move(h.ttec);
  return r;
}

json::ReadResult<OrderResult> OrderResult::deserialize(json::Value&& v) {
  return order_rules::deserialize<OrderResultHidden, OrderResult>(std::move(v));
}

json::ReadResult<OrderResult> OrderResult::deserialize(const json::FastValue& v) {
  return order_rules::deserialize<OrderResultHidden, OrderResult>(v);
}

json::ReadResult<OrderResult> OrderResult::deserialize(const json::Value& v) {
  // The rvalue overload consumes its argument, so a copy protects the caller's value. Without
  // std::move in the call below, this overload would pick itself and recurse without end.
  json::Value copy = v;
  return deserialize(std::move(copy));
}

base::Expected<OrderResult, SdkError> read_order_result(json::Value reply) {
  // Every order call reads its reply here: the record is moved out, not copied.
  return order_rules::read_single<OrderResult>(std::move(reply));
}

base::Expected<std::vector<OrderResult>, SdkError> read_order_results(const json::Value& reply) {
  return order_rules::read_list<OrderResultHidden, OrderResult>(reply);
}

// The empty optional carries no reason for the failure; the error text comes from reading the
// reply again as a json::Value.
std::optional<OrderResult> read_order_result(const json::FastValue& reply) {
  return order_rules::read_single<OrderResult>(reply);
}

std::optional<std::vector<OrderResult>> read_order_results(const json::FastValue& reply) {
  return order_rules::read_list<OrderResultHidden, OrderResult>(reply);
}

}  // namespace zelto::wire
