#pragma once
// The record-reader framework: every wire record is declared once and read
// from a parsed JSON value in either of its two forms.
//
// Declaring a record
// ------------------
//   struct TAStatus {
//     std::string date, time;
//     std::int64_t code = 0, count = 0;
//     std::optional<std::string> cause, erro;
//     static const json::RecordReader<TAStatus>& reader();
//   };
//
//   const json::RecordReader<TAStatus>& TAStatus::reader() {
//     using namespace json;
//     static const RecordReader<TAStatus> r("TAStatus", {
//         field("date", &TAStatus::date),
//         field("time", &TAStatus::time),
//         field("code", &TAStatus::code),
//         field("count", &TAStatus::count),
//         field("cause", &TAStatus::cause),
//         field("erro", &TAStatus::erro),
//     });
//     return r;
//   }
//
// Fields are listed in declaration order, which is also the position of each
// value in the array form. The value kind follows from the member's type:
//   std::string               text                  "a string"
//   std::int32_t              i32                   "i32"
//   std::int64_t              i64                   "i64"
//   double                    f64 (integers too)    "f64"
//   json::Value               any value, kept whole (never fails)
//   R with R::reader()        nested record         "struct R"
//   std::vector<X>            list of X             "a sequence"
//   std::optional<X>          null -> none, else X; in the object form a
//                             missing key is none as well
// A field may instead name its own reader: any callable taking `Value&` (or
// `const Value&`) and returning ReadResult<U> with U assignable to the member:
//   field("comp", &Rec::comp, read_number_text)
//   field("stpr", &Rec::stpr, read_option_tenths).defaulted()
// Modifiers (chained on the field):
//   .alias("k2")     a further accepted key; the field given under two of its
//                    keys fails with "duplicate field `<own key>`"
//   .absent_none()   object form: a missing key leaves the member at its
//                    default (none) instead of "missing field"
//   .required()      object form: the key must be present even though its
//                    member is optional (null still gives none)
//   .short_none()    array form: an array ending before this position leaves
//                    the member at its default instead of "invalid length"
//   .defaulted()     both of the above
//   .lenient()       any read failure of the value leaves the member at its
//                    default; the record is still read
// A record may embed flattened groups, `flatten(&Rec::group)` where the
// group type has its own reader: such a record is read from objects only; its
// own keys are read first, the remaining entries are set aside, and after the
// own fields' missing check each group, in declaration order, is read in
// object form from the entries set aside.
//
// Reading
// -------
//   json::read<T>(value)        T from a JSON value (object or array form)
//   json::read_list<T>(value)   std::vector<T> from a JSON array
//   T::reader().read(value)     the same as read<T>
// Readers consume an rvalue (texts are moved out); an lvalue is copied first.
//
// The fast backend (fast.h): the same tables read a FastValue, a value of a
// text parsed by simdjson, with the same results and failing wherever the
// json::Value read fails (without a text: see read_fast_or_value, which then
// reads the json::Value and so gives the error text):
//   json::read<T>(fast_value)   T::reader().read(fast_value)
// Field readers of their own need a second form for it, a call taking
// `const FastValue&` (TwoWayReader below pairs two functions); a record with
// a field reader that has none, or with flattened groups, is read from the
// json::Value only (its fast read fails with `again`, as does a key given
// twice in an object, which the json::Value keeps only the last value of).
//
// Rules and error texts (first problem met wins; nothing partial is kept):
// - null, boolean, number or string where a record is expected:
//   "invalid type: <value>, expected struct NAME".
// - Object form: entries are visited in ascending byte order of their keys;
//   unknown keys are skipped, keys match exactly (case-sensitive); the first
//   failing value ends the read; then the first field, in declaration order,
//   that is required and not given fails with "missing field `key`".
// - Array form: element i is field i; an array ending before a field that is
//   not short_none fails with "invalid length i, expected struct NAME with N
//   elements" ("1 element" for N = 1); more than N elements fail, after all N
//   fields have read, with "invalid length <size>, expected fewer elements in
//   array". Optional fields need their element too (null for none).
// - Errors of nested records, list elements and field readers pass up
//   unchanged.
#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json/fast.h"
#include "core/json/json.h"
#include "core/json/read_error.h"
#include "core/base/type_traits.h"

namespace zelto::json {

template <class T>
class RecordReader;

// ---- scalar kinds (also usable as field readers) ---------------------------

ReadResult<std::string> read_text(Value& v);
ReadResult<std::int32_t> read_i32(const Value& v);
ReadResult<std::int64_t> read_i64(const Value& v);
ReadResult<double> read_f64(const Value& v);
// The same on the fast backend.
ReadResult<std::string> read_text(const FastValue& v);
ReadResult<std::int32_t> read_i32(const FastValue& v);
ReadResult<std::int64_t> read_i64(const FastValue& v);
ReadResult<double> read_f64(const FastValue& v);

// A field reader for both value backends: one function for each.
template <class R>
struct TwoWayReader {
  R (*value)(const Value&);
  R (*fast)(const FastValue&);
  R operator()(const Value& v) const { return value(v); }
  R operator()(const FastValue& v) const { return fast(v); }
};

// Number kinds that turn numbers into other forms:
// tenths: null -> none, any number -> number / 10.0                  "f64"
extern const TwoWayReader<ReadResult<std::optional<double>>> read_option_tenths;
// rounded integer: null -> none, any number rounded half away from zero,
// saturated to the signed 64-bit range                                 "f64"
extern const TwoWayReader<ReadResult<std::optional<std::int64_t>>> read_option_rounded_integer;
// number text: any number -> base::number_text of it as a double      "f64"
extern const TwoWayReader<ReadResult<std::string>> read_number_text;
// as read_number_text, null -> the empty text                         "f64"
extern const TwoWayReader<ReadResult<std::string>> read_number_text_or_empty;
// null -> none; an i64 -> number text of it as a double               "i64"
extern const TwoWayReader<ReadResult<std::optional<std::string>>> read_option_number_text;

// ---- kind dispatch by member type -------------------------------------------

namespace detail {

template <class T>
concept HasReader = requires {
  { T::reader() } -> std::same_as<const RecordReader<T>&>;
};

}  // namespace detail

// Reads one value as the kind of type M (see the table above).
template <class M>
ReadResult<M> read_as(Value& v);
template <class M>
ReadResult<M> read_as(const FastValue& v);

// A list of elements of kind E.
template <class E>
ReadResult<std::vector<E>> read_list(Value&& v) {
  if (!v.is_array()) return fail(invalid_type(v, "a sequence"));
  std::vector<E> out;
  out.reserve(v.size());
  for (auto& element : v) {
    auto r = read_as<E>(element);
    if (!r) return fail(std::move(r).error());
    out.push_back(std::move(*r));
  }
  return out;
}
template <class E>
ReadResult<std::vector<E>> read_list(const Value& v) {
  Value copy = v;
  return read_list<E>(std::move(copy));
}
template <class E>
ReadResult<std::vector<E>> read_list(const FastValue& v) {
  if (!v.is_array()) return fast_fail();
  std::vector<E> out;
  out.reserve(v.element_count());
  ReadError error;
  const bool read = v.each_element([&](const FastValue& element) {
    auto r = read_as<E>(element);
    if (!r) {
      error = std::move(r).error();
      return false;
    }
    out.push_back(std::move(*r));
    return true;
  });
  if (!read) return fail(std::move(error));
  return out;
}

namespace detail {
// What the kinds below need of either value backend: the value to hand on
// (a json::Value is moved out) and the value kept whole.
inline Value&& take(Value& v) { return std::move(v); }
inline const FastValue& take(const FastValue& v) { return v; }
inline Value whole(Value& v) { return std::move(v); }
inline Value whole(const FastValue& v) { return v.to_value(); }

template <class M, class V>
ReadResult<M> read_kind(V& v) {
  if constexpr (std::is_same_v<M, std::string>) {
    return read_text(v);
  } else if constexpr (std::is_same_v<M, std::int32_t>) {
    return read_i32(v);
  } else if constexpr (std::is_same_v<M, std::int64_t>) {
    return read_i64(v);
  } else if constexpr (std::is_same_v<M, double>) {
    return read_f64(v);
  } else if constexpr (std::is_same_v<M, Value>) {
    return whole(v);
  } else if constexpr (base::is_optional<M>::value) {
    using X = typename M::value_type;
    if (v.is_null()) return M{};
    auto r = read_kind<X>(v);
    if (!r) return fail(std::move(r).error());
    return M{std::move(*r)};
  } else if constexpr (base::is_vector<M>::value) {
    return read_list<typename M::value_type>(take(v));
  } else if constexpr (HasReader<M>) {
    return M::reader().read(take(v));
  } else {
    static_assert(sizeof(M) == 0, "no value kind for this member type");
  }
}
}  // namespace detail

template <class M>
ReadResult<M> read_as(Value& v) {
  return detail::read_kind<M>(v);
}
template <class M>
ReadResult<M> read_as(const FastValue& v) {
  return detail::read_kind<M>(v);
}

template <class T>
ReadResult<T> read(Value&& v) {
  return read_as<T>(v);
}
template <class T>
ReadResult<T> read(const FastValue& v) {
  return read_as<T>(v);
}
template <class T>
ReadResult<T> read(const Value& v) {
  Value copy = v;
  return read_as<T>(copy);
}

// ---- fields ------------------------------------------------------------------

template <class T>
class Field {
 public:
  using ReadFn = std::function<ReadResult<void>(T&, Value&)>;
  using FastFn = std::function<ReadResult<void>(T&, const FastValue&)>;  // may be empty
  using ResetFn = std::function<void(T&)>;

  Field(std::string key, ReadFn read, FastFn fast, ResetFn reset, bool optional)
      : key_(std::move(key)), read_(std::move(read)), fast_(std::move(fast)),
        reset_(std::move(reset)), absent_none_(optional) {}

  Field alias(std::string key) && {
    aliases_.push_back(std::move(key));
    return std::move(*this);
  }
  Field absent_none() && {
    absent_none_ = true;
    return std::move(*this);
  }
  Field required() && {
    absent_none_ = false;
    return std::move(*this);
  }
  Field short_none() && {
    short_none_ = true;
    return std::move(*this);
  }
  Field defaulted() && {
    absent_none_ = short_none_ = true;
    return std::move(*this);
  }
  Field lenient() && {
    lenient_ = true;
    return std::move(*this);
  }

  const std::string& key() const { return key_; }
  const std::vector<std::string>& aliases() const { return aliases_; }
  bool may_be_absent() const { return absent_none_; }
  bool may_be_short() const { return short_none_; }
  bool reads_fast() const { return static_cast<bool>(fast_); }

  ReadResult<void> read(T& record, Value& v) const {
    auto r = read_(record, v);
    if (!r && lenient_) {
      reset_(record);
      return {};
    }
    return r;
  }
  // Needs reads_fast().
  ReadResult<void> read(T& record, const FastValue& v) const {
    auto r = fast_(record, v);
    if (!r && lenient_ && !r.error().again) {
      reset_(record);
      return {};
    }
    return r;
  }

 private:
  std::string key_;
  std::vector<std::string> aliases_;
  ReadFn read_;
  FastFn fast_;
  ResetFn reset_;
  bool absent_none_ = false;
  bool short_none_ = false;
  bool lenient_ = false;
};

// A field whose kind follows from the member's type.
template <class T, class M>
Field<T> field(std::string key, M T::*member) {
  return Field<T>(
      std::move(key),
      [member](T& record, Value& v) -> ReadResult<void> {
        auto r = read_as<M>(v);
        if (!r) return fail(std::move(r).error());
        record.*member = std::move(*r);
        return {};
      },
      [member](T& record, const FastValue& v) -> ReadResult<void> {
        auto r = read_as<M>(v);
        if (!r) return fail(std::move(r).error());
        record.*member = std::move(*r);
        return {};
      },
      [member](T& record) { record.*member = M{}; }, base::is_optional<M>::value);
}

namespace detail {
// The fast form of a field reader of its own, when it has one.
template <class T, class M, class F>
typename Field<T>::FastFn fast_field_fn(M T::*member, F reader) {
  if constexpr (std::is_invocable_v<const F&, const FastValue&>) {
    return [member, reader = std::move(reader)](T& record,
                                                const FastValue& v) -> ReadResult<void> {
      auto r = reader(v);
      if (!r) return fail(std::move(r).error());
      record.*member = std::move(*r);
      return {};
    };
  } else {
    return {};
  }
}
}  // namespace detail

// A field read by its own reader.
template <class T, class M, class F>
  requires std::is_invocable_v<const F&, Value&>
Field<T> field(std::string key, M T::*member, F reader) {
  return Field<T>(
      std::move(key),
      [member, reader](T& record, Value& v) -> ReadResult<void> {
        auto r = reader(v);
        if (!r) return fail(std::move(r).error());
        record.*member = std::move(*r);
        return {};
      },
      detail::fast_field_fn(member, std::move(reader)),
      [member](T& record) { record.*member = M{}; }, base::is_optional<M>::value);
}

// A flattened group: its keys stand in the record's own object.
template <class T>
struct Group {
  std::function<ReadResult<void>(T&, Value&)> read;  // reads from an object
};

template <class T, class G>
  requires detail::HasReader<G>
Group<T> flatten(G T::*member) {
  return Group<T>{[member](T& record, Value& object) -> ReadResult<void> {
    auto r = G::reader().read_object(object);
    if (!r) return fail(std::move(r).error());
    record.*member = std::move(*r);
    return {};
  }};
}

// ---- the record reader -------------------------------------------------------

template <class T>
class RecordReader {
 public:
  static constexpr std::size_t kMaxFields = 128;

  RecordReader(std::string name, std::vector<Field<T>> fields, std::vector<Group<T>> groups = {})
      : name_(std::move(name)), fields_(std::move(fields)), groups_(std::move(groups)) {
    if (fields_.size() > kMaxFields) std::abort();  // a declaration error
    expected_ = "struct " + name_;
    expected_length_ = expected_ + " with " + std::to_string(fields_.size()) +
                       (fields_.size() == 1 ? " element" : " elements");
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      keys_.push_back({fields_[i].key(), i});
      for (const auto& a : fields_[i].aliases()) keys_.push_back({a, i});
    }
    std::sort(keys_.begin(), keys_.end());
    std::size_t slots = 8;
    while (slots < 2 * keys_.size()) slots *= 2;
    slots_.assign(slots, kNoKey);
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      std::size_t s = key_hash(keys_[k].first) & (slots - 1);
      while (slots_[s] != kNoKey) s = (s + 1) & (slots - 1);
      slots_[s] = static_cast<std::uint16_t>(k);
    }
    reads_fast_ = groups_.empty() && keys_.size() <= kMaxFastKeys &&
                  std::all_of(fields_.begin(), fields_.end(),
                              [](const Field<T>& f) { return f.reads_fast(); });
  }

  const std::string& name() const { return name_; }
  // "struct NAME".
  const std::string& expected() const { return expected_; }
  std::size_t size() const { return fields_.size(); }

  // Reads the record from an object or an array; anything else fails.
  ReadResult<T> read(Value&& v) const {
    if (v.is_object()) return read_object(v);
    if (v.is_array() && groups_.empty()) return read_array(v);
    return fail(invalid_type(v, expected_));
  }
  ReadResult<T> read(const Value& v) const {
    Value copy = v;
    return read(std::move(copy));
  }

  // The object form; `object` must be a JSON object. Values are moved out.
  ReadResult<T> read_object(Value& object) const {
    T record{};
    std::bitset<kMaxFields> seen;
    Value side = groups_.empty() ? Value() : Value::object();
    auto& entries = object.get_ref<Value::object_t&>();
    std::size_t k = 0;  // merge walk: both the entries and keys_ are sorted
    for (auto& [key, value] : entries) {
      while (k < keys_.size() && keys_[k].first < key) ++k;
      if (k == keys_.size() || keys_[k].first != key) {
        if (!groups_.empty()) side.emplace(key, std::move(value));
        continue;
      }
      const std::size_t i = keys_[k].second;
      if (seen[i]) return fail(duplicate_field(fields_[i].key()));
      seen[i] = true;
      auto r = fields_[i].read(record, value);
      if (!r) return fail(std::move(r).error());
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (!seen[i] && !fields_[i].may_be_absent()) return fail(missing_field(fields_[i].key()));
    }
    for (const auto& g : groups_) {
      auto r = g.read(record, side);
      if (!r) return fail(std::move(r).error());
    }
    return record;
  }

  // The fast backend: the same record, or a failure wherever the json::Value
  // read fails.
  ReadResult<T> read(const FastValue& v) const {
    if (!reads_fast_) return fast_again();
    if (v.is_object()) return read_object(v);
    if (v.is_array()) return read_array(v);
    return fast_fail();
  }

  // Known keys are read in ascending byte order, as from a json::Value.
  ReadResult<T> read_object(const FastValue& object) const {
    if (!reads_fast_) return fast_again();
    FastValue given[kMaxFastKeys];  // by position in keys_
    std::bitset<kMaxFastKeys> present;
    bool twice = false;
    object.each_member([&](std::string_view key, const FastValue& value) {
      const std::size_t k = key_position(key);
      if (k == keys_.size()) return true;
      if (present[k]) {
        twice = true;
        return false;
      }
      present[k] = true;
      given[k] = value;
      return true;
    });
    if (twice) return fast_again();
    T record{};
    std::bitset<kMaxFields> seen;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      if (!present[k]) continue;
      const std::size_t i = keys_[k].second;
      if (seen[i]) return fast_fail();  // a field and its alias
      seen[i] = true;
      auto r = fields_[i].read(record, given[k]);
      if (!r) return fail(std::move(r).error());
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (!seen[i] && !fields_[i].may_be_absent()) return fast_fail();
    }
    return record;
  }

  ReadResult<T> read_array(const FastValue& array) const {
    if (!reads_fast_) return fast_again();
    T record{};
    std::size_t n = 0;
    ReadError error;
    const bool read = array.each_element([&](const FastValue& element) {
      const std::size_t i = n++;
      if (i >= fields_.size()) return true;
      auto r = fields_[i].read(record, element);
      if (!r) {
        error = std::move(r).error();
        return false;
      }
      return true;
    });
    if (!read) return fail(std::move(error));
    for (std::size_t i = n; i < fields_.size(); ++i) {
      if (!fields_[i].may_be_short()) return fast_fail();
    }
    if (n > fields_.size()) return fast_fail();
    return record;
  }

  // The array form; `array` must be a JSON array. Values are moved out.
  ReadResult<T> read_array(Value& array) const {
    T record{};
    const std::size_t n = array.size();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (i >= n) {
        if (fields_[i].may_be_short()) continue;
        return fail(invalid_length(i, expected_length_));
      }
      auto r = fields_[i].read(record, array[i]);
      if (!r) return fail(std::move(r).error());
    }
    if (n > fields_.size()) return fail(invalid_length(n, "fewer elements in array"));
    return record;
  }

 private:
  std::string name_;
  std::string expected_;
  std::string expected_length_;
  std::vector<Field<T>> fields_;
  std::vector<Group<T>> groups_;
  std::vector<std::pair<std::string, std::size_t>> keys_;  // keys and aliases, sorted

  // The fast backend finds a member's key by hash (the json::Value read walks
  // both sorted lists instead): slots_ holds positions in keys_, open addressing.
  static constexpr std::uint16_t kNoKey = 0xFFFF;
  std::vector<std::uint16_t> slots_;
  static std::size_t key_hash(std::string_view key) noexcept {
    std::size_t h = key.size();
    for (const char c : key) h = h * 131 + static_cast<unsigned char>(c);
    return h ^ (h >> 7);
  }
  // The key's position in keys_, or keys_.size() when it is none of them.
  std::size_t key_position(std::string_view key) const noexcept {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = key_hash(key) & mask;; s = (s + 1) & mask) {
      const std::uint16_t k = slots_[s];
      if (k == kNoKey) return keys_.size();
      if (same_key(keys_[k].first, key)) return k;
    }
  }
  static constexpr std::size_t kMaxFastKeys = 160;
  bool reads_fast_ = false;
};

}  // namespace zelto::json
