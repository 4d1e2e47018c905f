#include "core/vocab/printed.h"

#include "core/util/debug_text.h"

#include <cstdio>

#include "core/vocab/record_printer.h"

namespace zelto::vocab {

namespace print {

void append_quoted(std::string& out, std::string_view text) {
  // The one debug text form shared by every printed record and read error.
  util::append_debug_quoted(out, text);
}

}  // namespace print

namespace {

using print::RecordPrinter;

template <class F>
std::string form(bool pretty, F&& body) {
  std::string out;
  RecordPrinter p(out, pretty);
  body(p);
  return out;
}

void write(RecordPrinter& p, const Order& o) {
  auto text = [&](const std::string& t) { p.text(t); };
  p.record("Order", [&] {
    p.field("oxtp", [&] { p.enumeration(o.oxtp); });
    p.field("market_type", [&] { p.enumeration(o.market_type); });
    p.field("sess", [&] { p.some(o.sess, text); });
    p.field("date", [&] { p.some(o.date, text); });
    p.field("buy_sell", [&] { p.enumeration(o.buy_sell); });
    p.field("stock_no", [&] { p.text(o.stock_no); });
    p.field("price_type", [&] { p.enumeration(o.price_type); });
    p.field("price", [&] { p.some(o.price, text); });
    p.field("quantity", [&] { p.integer(o.quantity); });
    p.field("time_in_force", [&] { p.enumeration(o.time_in_force); });
    p.field("order_type", [&] { p.enumeration(o.order_type); });
    p.field("user_def", [&] { p.some(o.user_def, text); });
  });
}

void write(RecordPrinter& p, const FutOptOrder& o) {
  auto text = [&](const std::string& t) { p.text(t); };
  p.record("FutOptOrder", [&] {
    p.field("oxtp", [&] { p.enumeration(o.oxtp); });
    p.field("market_type", [&] { p.enumeration(o.market_type); });
    p.field("date", [&] { p.text(o.date); });
    p.field("buy_sell", [&] { p.enumeration(o.buy_sell); });
    p.field("symbol", [&] { p.text(o.symbol); });
    p.field("market", [&] { p.text(o.market); });
    p.field("price_type", [&] { p.enumeration(o.price_type); });
    p.field("price", [&] { p.bare(o.price, text); });
    p.field("lot", [&] { p.bare(o.lot, [&](std::int64_t v) { p.integer(v); }); });
    p.field("time_in_force", [&] { p.enumeration(o.time_in_force); });
    p.field("order_type", [&] { p.enumeration(o.order_type); });
    p.field("symbol2", [&] { p.bare(o.symbol2, text); });
    p.field("buy_sell2", [&] { p.bare(o.buy_sell2, [&](BSAction b) { p.enumeration(b); }); });
    p.field("user_def", [&] { p.bare(o.user_def, text); });
  });
}

void write(RecordPrinter& p, const AuthenticatePhase1& r) {
  p.record("AuthenticatePhase1", [&] {
    p.field("domn", [&] { p.integer(r.domn); });
    p.field("mode", [&] { p.integer(r.mode); });
    p.field("auca", [&] { p.integer(r.auca); });
    p.field("personal_id", [&] { p.text(r.personal_id); });
    p.field("auno", [&] { p.integer(r.auno); });
    // The password is never printed.
    p.field("version", [&] { p.text(r.version); });
    p.field("clerk", [&] { p.text(r.clerk); });
    p.field("is_json", [&] { p.integer(r.is_json); });
  });
}

void write(RecordPrinter& p, const AuthenticatePhase2& r) {
  p.record("AuthenticatePhase2", [&] {
    p.field("domn", [&] { p.integer(r.domn); });
    p.field("mode", [&] { p.integer(r.mode); });
    p.field("auca", [&] { p.integer(r.auca); });
    p.field("personal_id", [&] { p.text(r.personal_id); });
    p.field("auno", [&] { p.integer(r.auno); });
    p.field("plaintext", [&] { p.text(r.plaintext); });
    p.field("signature", [&] { p.text(r.signature); });
    p.field("clerk", [&] { p.text(r.clerk); });
    p.field("serial", [&] { p.text(r.serial); });
    p.field("is_json", [&] { p.integer(r.is_json); });
  });
}

void write(RecordPrinter& p, const models::auth::Account& a) {
  p.record("Account", [&] {
    p.field("branch_no", [&] { p.text(a.branch_no); });
    p.field("account", [&] { p.text(a.account); });
    p.field("account_type", [&] { p.text(a.account_type); });
    p.field("name", [&] { p.text(a.name); });
  });
}

}  // namespace

#define ZELTO_VOCAB_PRINTED(T)                                                              \
  std::string printed(const T& v) {                                                         \
    return form(false, [&](RecordPrinter& p) { write(p, v); });                             \
  }                                                                                         \
  std::string pretty(const T& v) {                                                          \
    return form(true, [&](RecordPrinter& p) { write(p, v); });                              \
  }

ZELTO_VOCAB_PRINTED(Order)
ZELTO_VOCAB_PRINTED(FutOptOrder)
ZELTO_VOCAB_PRINTED(AuthenticatePhase1)
ZELTO_VOCAB_PRINTED(AuthenticatePhase2)
ZELTO_VOCAB_PRINTED(models::auth::Account)

#undef ZELTO_VOCAB_PRINTED

}  // namespace zelto::vocab
