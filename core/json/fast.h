#pragma once
// The second value backend of the record readers: texts parsed by simdjson
// into its DOM and read through the same field tables as json::Value (see
// record.h). It serves the hot records (orders, fills, order results and
// their lists); every error text still comes from the nlohmann reading,
// which runs whenever this backend fails (read_fast_or_value below).
//
// A FastDocument is refused, and the text is read as a json::Value instead,
// when simdjson does not take the text (a syntax error, an integer beyond 64
// bits, a number out of the double range ...) or when it nests deeper than
// kMaxDepth. A key given twice in one object, which a json::Value keeps only
// the last value of, fails the record reader's fast read where the reader
// would read it (record.h); to_value() and find() keep the last value too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/json/json.h"

namespace simdjson::dom {
class parser;
}

namespace zelto::json {

// Key equality for the short member names the readers look up, without a
// call to memcmp.
inline bool same_key(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// A value inside a FastDocument: a view, valid while its document lives.
// Cheap to copy.
class FastValue {
 public:
  enum class Type : std::uint8_t { Null, Bool, Int64, Uint64, Double, String, Array, Object };

  Type type() const noexcept;
  bool is_null() const noexcept { return type() == Type::Null; }
  bool is_object() const noexcept { return type() == Type::Object; }
  bool is_array() const noexcept { return type() == Type::Array; }

  // Each getter is false for a value of another type.
  bool get_string(std::string_view& out) const noexcept;
  bool get_bool(bool& out) const noexcept;
  // Integers only, within the type's range.
  bool get_int64(std::int64_t& out) const noexcept;
  // Any number as a double (integers rounded to the nearest).
  bool get_number(double& out) const noexcept;

  // The elements of an array, the members of an object, in text order. The
  // visitor returns false to stop; the result is false when it did.
  template <class F>  // bool(FastValue)
  bool each_element(F&& f) const {
    return each_element_impl(&call_element<F>, &f);
  }
  template <class F>  // bool(std::string_view key, FastValue)
  bool each_member(F&& f) const {
    return each_member_impl(&call_member<F>, &f);
  }
  // The number of elements of an array; 0 for anything else.
  std::size_t element_count() const noexcept;

  // The member under `key` (the last when there are several, as in a
  // json::Value); false when there is none or this is not an object.
  bool find(std::string_view key, FastValue& out) const noexcept;
  // find() of several keys (at most 64) in one walk over the members: out[i]
  // is the member under keys[i] where bit i of the result is set.
  std::uint64_t find_members(const std::string_view* keys, std::size_t count,
                             FastValue* out) const noexcept;

  // The json::Value that parse() gives for the same text.
  Value to_value() const;

 private:
  friend class FastDocument;
  using ElementFn = bool (*)(void*, FastValue);
  using MemberFn = bool (*)(void*, std::string_view, FastValue);
  template <class F>
  static bool call_element(void* f, FastValue v) {
    return (*static_cast<std::remove_reference_t<F>*>(f))(v);
  }
  template <class F>
  static bool call_member(void* f, std::string_view key, FastValue v) {
    return (*static_cast<std::remove_reference_t<F>*>(f))(key, v);
  }
  bool each_element_impl(ElementFn fn, void* f) const;
  bool each_member_impl(MemberFn fn, void* f) const;

  // simdjson's element (a document pointer and a tape index), kept opaque so
  // that only fast.cpp includes simdjson's header. Left unset by the default
  // constructor: readers keep arrays of values they fill as they go.
  alignas(8) unsigned char raw_[16];
};

// The text dump() writes for the json::Value that parse() gives for the same
// text (keys in byte order, the last of a repeated key, the same escaping
// and numbers), without building that value.
std::string dump(const FastValue& v);

// dump() of the JSON value at the start of `text` (as parse_prefix reads it),
// through the fast backend when it takes the text; empty when there is none.
std::string dump_text(std::string_view text);

// One text parsed by simdjson. The parser it uses comes from a pool of the
// thread and goes back there when the document ends.
class FastDocument {
 public:
  // Parses a text holding exactly one JSON value; false (the document then
  // has no root) when it is refused as the header describes.
  bool parse(std::string_view text);
  const FastValue& root() const { return root_; }

  FastDocument();
  ~FastDocument();
  FastDocument(const FastDocument&) = delete;
  FastDocument& operator=(const FastDocument&) = delete;

 private:
  std::unique_ptr<simdjson::dom::parser> parser_;
  FastValue root_{};
};

// The value-backend choice of the hot readers: `fast(root)` on the text's
// FastDocument, and when the document is refused or `fast` gives no result,
// `slow(value)` on the json::Value that parse() gives (an empty optional when
// the text is no JSON value). Side effects of a failed fast read that go
// through the log are dropped: lines logged on this thread while `fast`
// runs are kept back and written only when it succeeds.
//   fast: std::optional<R>(const FastValue&)   slow: R(std::optional<Value>)
template <class Fast, class Slow>
auto read_fast_or_value(std::string_view text, Fast&& fast, Slow&& slow)
    -> decltype(slow(std::optional<Value>{}));

namespace detail {
// Keeps back the log lines of this thread until commit(); the rest is dropped.
class LogHold {
 public:
  LogHold();
  ~LogHold();
  void commit();
  LogHold(const LogHold&) = delete;
  LogHold& operator=(const LogHold&) = delete;

 private:
  std::size_t mark_;
  bool done_ = false;
};
}  // namespace detail

template <class Fast, class Slow>
auto read_fast_or_value(std::string_view text, Fast&& fast, Slow&& slow)
    -> decltype(slow(std::optional<Value>{})) {
  {
    FastDocument doc;
    if (doc.parse(text)) {
      detail::LogHold hold;
      auto r = fast(doc.root());
      if (r) {
        hold.commit();
        return std::move(*r);
      }
    }
  }
  return slow(parse(text));
}

}  // namespace zelto::json
