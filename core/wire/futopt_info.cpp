#include "core/wire/futopt_info.h"

#include <utility>

namespace zelto::wire {

using base::SdkError;

const json::RecordReader<FutOptSymbolMeta>& FutOptSymbolMeta::reader() {
  using json::field;
  static const json::RecordReader<FutOptSymbolMeta> r("FutOptSymbolMeta", {
      field("txsy", &FutOptSymbolMeta::txsy),
      field("symb", &FutOptSymbolMeta::symb),
      field("sptp", &FutOptSymbolMeta::sptp),
      field("orsy", &FutOptSymbolMeta::orsy),
      field("type", &FutOptSymbolMeta::type, json::read_number_text_or_empty),
  });
  return r;
}

base::Expected<std::vector<FutOptSymbolMeta>, SdkError> read_futopt_symbol_metas(
    json::Value reply) {
  json::Value* list = nullptr;
  if (reply.is_object()) {
    auto outer = reply.find("NFOMACOMS");
    if (outer != reply.end() && outer->is_object()) {
      auto inner = outer->find("NFOMACOMS");
      if (inner != outer->end()) list = &*inner;
    }
  }
  if (list == nullptr) return base::unexpected(SdkError(SdkError::Kind::EmptyTargetResponseError));
  if (!list->is_array()) {
    return base::unexpected(
        SdkError(SdkError::Kind::OtherError, json::invalid_type(*list, "a sequence").text));
  }
  std::vector<FutOptSymbolMeta> out;
  out.reserve(list->size());
  for (auto& element : *list) {
    auto r = FutOptSymbolMeta::reader().read(std::move(element));
    if (!r) return base::unexpected(SdkError(SdkError::Kind::OtherError, r.error().text));
    out.push_back(std::move(*r));
  }
  return out;
}

std::int32_t strike_scale(const FutOptSymbolMeta& meta) { return meta.sptp.value_or(10); }

namespace {

std::string future_code_key(const FutOptSymbolMeta& m) {
  if (!m.txsy.empty() || m.type != "1") return m.txsy;
  std::string_view s = m.symb;
  if (s.size() >= 2 && s.substr(0, 2) == "FI") s.remove_prefix(2);
  return std::string(s);
}

template <class F>
void each(const std::vector<FutOptSymbolMeta>& day, const std::vector<FutOptSymbolMeta>& night,
          F&& f) {
  for (const auto& m : day) f(m);
  for (const auto& m : night) f(m);
}

}  // namespace

void FutOptSymbolTables::add_futures(const std::vector<FutOptSymbolMeta>& day,
                                     const std::vector<FutOptSymbolMeta>& night) {
  std::lock_guard codes(future_code_by_symbol_.mutex);
  each(day, night, [&](const FutOptSymbolMeta& m) {
    future_code_by_symbol_.map.try_emplace(m.symb, m.txsy);
  });
  std::lock_guard symbols(future_symbol_by_code_.mutex);
  each(day, night, [&](const FutOptSymbolMeta& m) {
    future_symbol_by_code_.map.try_emplace(future_code_key(m), m.symb);
  });
}

void FutOptSymbolTables::add_options(const std::vector<FutOptSymbolMeta>& day,
                                     const std::vector<FutOptSymbolMeta>& night) {
  std::lock_guard codes(option_code_by_symbol_.mutex);
  each(day, night, [&](const FutOptSymbolMeta& m) {
    option_code_by_symbol_.map.try_emplace(m.symb, OptionCode{m.txsy, strike_scale(m)});
  });
  std::lock_guard scales(option_strike_scale_by_symbol_.mutex);
  each(day, night, [&](const FutOptSymbolMeta& m) {
    if (m.orsy && m.orsy->empty()) {
      option_strike_scale_by_symbol_.map.try_emplace(m.symb, strike_scale(m));
    }
  });
}

std::optional<std::string> FutOptSymbolTables::future_symbol_by_code(std::string_view code) const {
  return future_symbol_by_code_.find(code);
}
std::optional<std::string> FutOptSymbolTables::future_code_by_symbol(
    std::string_view symbol) const {
  return future_code_by_symbol_.find(symbol);
}
std::optional<OptionCode> FutOptSymbolTables::option_code_by_symbol(
    std::string_view symbol) const {
  return option_code_by_symbol_.find(symbol);
}
std::optional<std::int32_t> FutOptSymbolTables::option_strike_scale_by_symbol(
    std::string_view symbol) const {
  return option_strike_scale_by_symbol_.find(symbol);
}

}  // namespace zelto::wire
