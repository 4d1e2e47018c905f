#pragma once
// The futures/options product list of the trading server (one line per
// product: the product symbol the account records carry and the trading code
// orders are built from) and the four lookup tables the SDK core fills from
// it after every login.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/errors.h"
#include "core/json/record.h"
#include "core/base/expected.h"

namespace zelto::wire {

struct FutOptSymbolMeta {
  std::string txsy;                 // trading code
  std::string symb;                 // product symbol
  std::optional<std::int32_t> sptp;  // strike scale
  std::optional<std::string> orsy;
  std::string type;                 // a number's decimal text; empty for null
  bool operator==(const FutOptSymbolMeta&) const = default;

  static const json::RecordReader<FutOptSymbolMeta>& reader();
};

// The list at "/NFOMACOMS/NFOMACOMS" of a product-list reply, in reply order.
// Nothing there gives EmptyTargetResponseError; a value there that is not an
// array, or an element that does not read, gives OtherError with the reader's
// text.
base::Expected<std::vector<FutOptSymbolMeta>, base::SdkError> read_futopt_symbol_metas(
    json::Value reply);

// The strike scale an options record stands for: sptp, or 10 without one.
std::int32_t strike_scale(const FutOptSymbolMeta& meta);

struct OptionCode {
  std::string code;  // trading code
  std::int32_t strike_scale = 10;
  bool operator==(const OptionCode&) const = default;
};

// The four tables. Entries are only ever added: a key keeps the first value
// stored for it. Each table has its own lock; a fill holds two at once, always
// the code table before the symbol table (futures) and the code table before
// the strike-scale table (options); a lookup holds one. Lookups copy the value.
class FutOptSymbolTables {
 public:
  // Fills future_code_by_symbol (symb -> txsy) and future_symbol_by_code
  // (txsy -> symb; for an empty txsy of type "1" the key is symb with a
  // leading "FI" removed), day records first.
  void add_futures(const std::vector<FutOptSymbolMeta>& day,
                   const std::vector<FutOptSymbolMeta>& night);
  // Fills option_code_by_symbol (symb -> txsy and strike scale) and, for
  // records whose orsy is the empty text, option_strike_scale_by_symbol.
  void add_options(const std::vector<FutOptSymbolMeta>& day,
                   const std::vector<FutOptSymbolMeta>& night);

  std::optional<std::string> future_symbol_by_code(std::string_view code) const;
  std::optional<std::string> future_code_by_symbol(std::string_view symbol) const;
  std::optional<OptionCode> option_code_by_symbol(std::string_view symbol) const;
  std::optional<std::int32_t> option_strike_scale_by_symbol(std::string_view symbol) const;

 private:
  template <class V>
  struct Table {
    mutable std::mutex mutex;
    std::unordered_map<std::string, V> map;
    std::optional<V> find(std::string_view key) const {
      std::lock_guard lock(mutex);
      auto it = map.find(std::string(key));
      if (it == map.end()) return std::nullopt;
      return it->second;
    }
  };
  Table<std::string> future_symbol_by_code_;
  Table<std::string> future_code_by_symbol_;
  Table<OptionCode> option_code_by_symbol_;
  Table<std::int32_t> option_strike_scale_by_symbol_;
};

}  // namespace zelto::wire
