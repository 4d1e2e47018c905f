#include "core/models/order_change.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zelto::models {

using connector::OrderCheckError;
using connector::SdkError;

ModifyPrice ModifyPrice::make(std::string txse, std::string order_no, std::string date,
                              std::string stock_no, vocab::PriceType price_type,
                              std::optional<std::string> new_price,
                              std::optional<vocab::PriceType> new_price_type) {
  if (!new_price_type && new_price) new_price_type = vocab::PriceType::Limit;
  return ModifyPrice{std::move(txse),     std::move(order_no),  std::move(date),
                     "1",                 price_type,           std::move(stock_no),
                     std::move(new_price), new_price_type};
}

FutOptModifyPrice FutOptModifyPrice::make(std::string txse, std::string order_no,
                                          std::string date, std::string stock_no,
                                          vocab::FutOptMarketType market_type,
                                          vocab::FutOptPriceType price_type,
                                          std::optional<std::string> new_price,
                                          std::optional<vocab::FutOptPriceType> new_price_type) {
  if (!new_price_type && new_price) new_price_type = vocab::FutOptPriceType::Limit;
  return FutOptModifyPrice{std::move(txse),     std::move(order_no), std::move(date),
                           "1",                 market_type,         price_type,
                           std::move(stock_no), std::move(new_price), new_price_type};
}

bool parses_as_float(std::string_view t) {
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  auto lower_equals = [&](std::string_view word) {
    if (t.size() != word.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(t[i])) != word[i]) return false;
    }
    return true;
  };
  if (lower_equals("inf") || lower_equals("infinity") || lower_equals("nan")) return true;
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == t.size();
}

namespace {
// A price text that parses and stands for a finite number.
bool is_finite_price(const std::string& text) {
  if (!parses_as_float(text)) return false;
  std::string_view t = text;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);  // from_chars takes no '+'
  double value = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // An exponent beyond the double range is out of range: refused like inf.
  return ec == std::errc() && p == t.data() + t.size() && std::isfinite(value);
}

connector::Result<void> check_error(OrderCheckError::Kind kind, std::string text = {}) {
  return util::unexpected(connector::Error(SdkError(OrderCheckError{kind, std::move(text)})));
}
}  // namespace

connector::Result<void> FutOptModifyPrice::validate() const {
  using K = OrderCheckError::Kind;
  using P = vocab::FutOptPriceType;
  if (!new_price) {
    if (!new_price_type) return check_error(K::ModifyPriceParamError);
    if (*new_price_type == P::Limit) return check_error(K::NoPriceError);
    if (*new_price_type == P::Market) return check_error(K::ModifyPricePriceFlagOtherChangeToMarketError);
    return {};
  }
  if (!new_price_type) return {};
  if (*new_price_type != P::Limit) return check_error(K::HavePriceError);
  if (price_type == P::Market || price_type == P::RangeMarket) {
    return check_error(K::ModifyPricePriceFlagMarketChangeToOtherError);
  }
  if (!is_finite_price(*new_price)) return check_error(K::PriceFormatError, *new_price);
  return {};
}

namespace {
void common_change_keys(json::Value& payload, const std::string& txse, const std::string& order_no,
                        const std::string& date, const std::string& asty,
                        const std::string& symbol) {
  payload["txse"] = txse;
  payload["comm"] = order_no;
  payload["date"] = date;
  payload["asty"] = asty;
  payload["symb"] = symbol;
}

template <class E>
void put_code(json::Value& payload, const std::string& key, E e) {
  payload[key] = std::string(vocab::wire_code(e));
}
}  // namespace

void serialize_modify_price_payload(json::Value& payload, const ModifyPrice& m) {
  common_change_keys(payload, m.txse, m.order_no, m.date, m.asty, m.stock_no);
  if (m.new_price) payload["ttra"] = *m.new_price;
  if (m.new_price_type) put_code(payload, "ttpt", *m.new_price_type);
}

void serialize_futopt_modify_price_payload(json::Value& payload, const FutOptModifyPrice& m) {
  common_change_keys(payload, m.txse, m.order_no, m.date, m.asty, m.stock_no);
  if (m.new_price) payload["ttra"] = *m.new_price;
  if (m.new_price_type) put_code(payload, "ttpt", *m.new_price_type);
}

void serialize_modify_quantity_payload(json::Value& payload, const ModifyQuantity& m) {
  common_change_keys(payload, m.txse, m.order_no, m.date, m.asty, m.symbol);
  payload["ttva"] = m.new_quantity;
}

void serialize_modify_quantity_payload(json::Value& payload, const FutOptModifyLot& m) {
  common_change_keys(payload, m.txse, m.order_no, m.date, m.asty, m.symbol);
  payload["ttva"] = m.new_quantity;
}

void serialize_futopt_order_payload(json::Value& payload,
                                    const std::vector<vocab::FutOptOrderRequest>& orders) {
  payload["_oxtp"] = "10";
  std::size_t i = 0;
  for (const auto& o : orders) {
    const std::string n = std::to_string(++i);
    auto key = [&](const char* stem) { return stem + n; };
    put_code(payload, key("lino"), o.market_type);
    put_code(payload, key("losh"), o.buy_sell);
    payload[key("symb")] = o.symbol;
    payload[key("mark")] = o.market;
    payload[key("exdt")] = o.expiry_date;
    put_code(payload, key("txpt"), o.price_type);
    payload[key("txpr")] = o.price ? json::Value(*o.price) : json::Value(nullptr);
    payload[key("txsh")] = o.lot ? json::Value(*o.lot) : json::Value(nullptr);
    put_code(payload, key("txcn"), o.time_in_force);
    put_code(payload, key("txtr"), o.order_type);
    if (o.call_put) put_code(payload, key("capu"), *o.call_put);
    if (o.strike_price) payload[key("stpr")] = *o.strike_price;
    if (o.symbol2) payload[key("sesy")] = *o.symbol2;
    if (o.expiry_date2) payload[key("seed")] = *o.expiry_date2;
    if (o.buy_sell2) put_code(payload, key("sels"), *o.buy_sell2);
    if (o.call_put2) put_code(payload, key("secp"), *o.call_put2);
    if (o.strike_price2) payload[key("sesp")] = *o.strike_price2;
    if (o.user_def) payload[key("clor")] = *o.user_def;
  }
}

}  // namespace zelto::models
