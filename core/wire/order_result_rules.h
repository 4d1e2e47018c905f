#pragma once
// The rules stock and futures/options order results share: the reported
// status and last time, the prices of a history entry, the history's
// conversion, and reading the single-order and order-list replies.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/errors.h"
#include "core/base/expected.h"
#include "core/json/json.h"
#include "core/json/record.h"
#include "core/wire/field_readers.h"
#include "core/wire/reply.h"

// The reader entries both order records begin with, in their order (keys
// _oxtp to symb); comp is the number's decimal text.
#define ZELTO_ORDER_HEAD_READERS(H)                                                              \
  json::field("_oxtp", &H::_oxtp), json::field("domn", &H::domn),                                \
      json::field("date", &H::date), json::field("lino", &H::lino),                              \
      json::field("sess", &H::sess), json::field("txse", &H::txse),                              \
      json::field("comp", &H::comp, read_number_text), json::field("sett", &H::sett),            \
      json::field("comm", &H::comm), json::field("asty", &H::asty),                              \
      json::field("mark", &H::mark), json::field("symb", &H::symb)

namespace zelto::wire::order_rules {

// The change status when there is one (any x4 reads as 4), else the order's.
inline std::optional<std::int32_t> status_of(std::optional<std::int32_t> ttst,
                                             std::optional<std::int32_t> txst) {
  if (ttst) return *ttst % 10 == 4 ? 4 : *ttst;
  return txst;
}

// The change time, else the order time, else empty.
inline std::string last_time_of(std::optional<std::string>&& tttm,
                                std::optional<std::string>&& txtm) {
  if (tttm) return std::move(*tttm);
  if (txtm) return std::move(*txtm);
  return {};
}

// The prices of one history entry. For function type 50 ttor / ttra are
// totals: each is divided by its quantity (by 1 when the quantity is absent;
// absent for a quantity of 0 rather than inf/NaN), and ttra is the filled
// money.
struct DetailPrices {
  std::optional<double> before_price;
  std::optional<double> after_price;
  std::optional<double> filled_money;
};

inline std::optional<double> per_unit(std::optional<double> total,
                                      std::optional<std::int64_t> quantity) {
  if (!total) return std::nullopt;
  const double divisor = quantity ? static_cast<double>(*quantity) : 1.0;
  if (divisor == 0.0) return std::nullopt;
  return *total / divisor;
}

template <class DetailHidden>
DetailPrices detail_prices(const DetailHidden& h) {
  if (h.tttp == 50) return {per_unit(h.ttor, h.ttov), per_unit(h.ttra, h.ttva), h.ttra};
  return {h.ttor, h.ttra, std::nullopt};
}

// The attributes every history entry takes alike (all but its quantities and
// its own messages).
template <class Detail, class DetailHidden>
void fill_detail_common(Detail& d, const DetailHidden& h) {
  d.function_type = h.tttp;
  d.modified_time = h.tttm;
  d.status = h.ttst;
  d.err_msg = h.ttec;
  auto prices = detail_prices(h);
  d.before_price = prices.before_price;
  d.after_price = prices.after_price;
  d.filled_money = prices.filled_money;
}

// The history converted entry by entry; none stays none.
template <class Detail, class DetailHidden>
std::optional<std::vector<Detail>> details_of(
    const std::optional<std::vector<DetailHidden>>& history) {
  if (!history) return std::nullopt;
  std::vector<Detail> details;
  details.reserve(history->size());
  for (const auto& entry : *history) details.push_back(Detail::from_hidden(entry));
  return details;
}

// The attributes every order result takes alike from its wire record (all but
// its market, symbol, quantities and message). Moves the texts it takes out.
template <class Detail, class Result, class Hidden>
void fill_common(Result& r, Hidden& h) {
  r.function_type = h._oxtp;
  r.date = std::move(h.date);
  r.seq_no = std::move(h.txse);
  r.branch_no = std::move(h.comp);
  r.account = std::move(h.sett);
  r.order_no = std::move(h.comm);
  r.asset_type = h.asty;
  r.unit = h.txun;
  r.buy_sell = h.losh;
  r.price_type = h.txpt;
  r.price = h.txpr;
  r.after_price = h.txvp;
  r.time_in_force = h.txcn;
  r.order_type = h.txtr;
  r.status = status_of(h.ttst, h.txst);
  r.is_pre_order = h.txst == 0;
  r.after_price_type = h.ttpt;
  r.filled_money = h.txem;
  r.before_price = h.ttor;
  r.user_def = std::move(h.clor);
  r.last_time = last_time_of(std::move(h.tttm), std::move(h.txtm));
  r.details = details_of<Detail>(h.XBFTXSTTS);
}

// Reads the wire record from one value (array or object form) and converts
// it; the read error is handed back unchanged.
template <class Hidden, class Result>
json::ReadResult<Result> deserialize(json::Value&& v) {
  auto h = Hidden::reader().read(std::move(v));
  if (!h) return json::fail(std::move(h).error());
  return Result::from_hidden(std::move(*h));
}

template <class Hidden, class Result>
json::ReadResult<Result> deserialize(const json::FastValue& v) {
  auto h = Hidden::reader().read(v);
  if (!h) return json::fail(std::move(h).error());
  return Result::from_hidden(std::move(*h));
}

// The reply of a single order call: the record at "/XBFTXORD", moved out.
// Nothing there: EmptyTargetResponseError; unreadable: ResponseParseError
// carrying the read error's text.
template <class Result>
base::Expected<Result, base::SdkError> read_single(json::Value reply) {
  auto body = reply.find("XBFTXORD");  // end() for a reply that is not an object
  if (body == reply.end()) {
    return base::unexpected(base::SdkError(base::SdkError::Kind::EmptyTargetResponseError));
  }
  auto r = Result::deserialize(std::move(*body));
  if (!r) {
    return base::unexpected(
        base::SdkError(base::SdkError::Kind::ResponseParseError, r.error().text));
  }
  return std::move(*r);
}

// The reply of a list call: the array at "/XBFTXORDS/XBFTXORDS", in order.
template <class Hidden, class Result>
base::Expected<std::vector<Result>, base::SdkError> read_list(const json::Value& reply) {
  const json::Value* body = find_pointer(reply, "/XBFTXORDS/XBFTXORDS");
  if (!body) {
    return base::unexpected(base::SdkError(base::SdkError::Kind::EmptyTargetResponseError));
  }
  return collect_reply_records<Hidden, Result>(*body, base::SdkError::Kind::ResponseParseError,
                                               {}, &Result::from_hidden);
}

// Both replies on the fast value backend: the same results when they read
// (a reply that fails gives none, and is then read as a json::Value, which
// gives its error).
template <class Result>
std::optional<Result> read_single(const json::FastValue& reply) {
  json::FastValue body;
  if (!reply.find("XBFTXORD", body)) return std::nullopt;
  auto r = Result::deserialize(body);
  if (!r) return std::nullopt;
  return std::move(*r);
}

template <class Hidden, class Result>
std::optional<std::vector<Result>> read_list(const json::FastValue& reply) {
  json::FastValue outer, body;
  if (!reply.find("XBFTXORDS", outer) || !outer.find("XBFTXORDS", body) || !body.is_array()) {
    return std::nullopt;
  }
  std::vector<Result> out;
  out.reserve(body.element_count());
  const bool read = body.each_element([&](const json::FastValue& element) {
    auto h = Hidden::reader().read(element);
    if (!h) return false;
    out.push_back(Result::from_hidden(std::move(*h)));
    return true;
  });
  if (!read) return std::nullopt;
  return out;
}

}  // namespace zelto::wire::order_rules
