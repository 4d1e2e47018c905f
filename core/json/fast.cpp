/*
 * Parses JSON text with simdjson, reads the resulting DOM through small opaque views, and writes
 * such a view back as compact text with sorted keys. FastDocument::parse keeps the root element as
 * raw bytes in a FastValue; the accessors copy those bytes back into a dom::element, ask simdjson,
 * and wrap child elements the same way. Elements refer to the parser's buffers, so a view is good
 * only until its document parses again or ends. dump_to walks these views recursively and appends
 * through TextOut, while dump_text turns to the nlohmann reading for a text simdjson refuses.
 */
#include "core/json/fast.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include <boost/container/small_vector.hpp>
#include <simdjson.h>

#include "core/log/log.h"

namespace zelto::json {
namespace {

namespace dom = simdjson::dom;
// The header fixes raw_ at 16 bytes aligned to 8 without seeing simdjson. The build stops here if
// an element no longer fits that buffer or can no longer be copied with memcpy.
static_assert(sizeof(dom::element) == 16 && alignof(dom::element) <= 8);
static_assert(std::is_trivially_copyable_v<dom::element>);

// Copies the bytes out instead of casting the address, since reading a char array as an object of
// another type is undefined.
dom::element element_of(const unsigned char* raw) {
  dom::element e;
  std::memcpy(static_cast<void*>(&e), raw, sizeof e);
  return e;
}

// Parsers kept for the documents of this thread: a document takes one and
// gives it back, so documents may nest and a parser's buffers are reused.
std::vector<std::unique_ptr<dom::parser>>& pool() {
  // One list for each thread, so taking and returning a parser needs no lock.
  thread_local std::vector<std::unique_ptr<dom::parser>> parsers;
  return parsers;
}

void store_element(unsigned char* raw, const dom::element& e) {
  std::memcpy(raw, static_cast<const void*>(&e), sizeof e);
}

// Starting capacity of a new parser in bytes of text, not a limit: simdjson grows it for a longer
// text.
constexpr std::size_t kInitialCapacity = 1 << 16;

}  // namespace

FastValue::Type FastValue::type() const noexcept {
  switch (element_of(raw_).type()) {
    case dom::element_type::ARRAY: return Type::Array;
    case dom::element_type::OBJECT: return Type::Object;
    case dom::element_type::INT64: return Type::Int64;
    case dom::element_type::UINT64: return Type::Uint64;
    case dom::element_type::DOUBLE: return Type::Double;
    case dom::element_type::STRING: return Type::String;
    case dom::element_type::BOOL: return Type::Bool;
    case dom::element_type::NULL_VALUE: return Type::Null;
  }
  return Type::Null;
}

// The view given out holds the text with its escapes already decoded and points into the parser's
// string buffer, so it must not outlive the document.
bool FastValue::get_string(std::string_view& out) const noexcept {
  return element_of(raw_).get_string().get(out) == simdjson::SUCCESS;
}

bool FastValue::get_bool(bool& out) const noexcept {
  return element_of(raw_).get_bool().get(out) == simdjson::SUCCESS;
}

// simdjson gives the type UINT64 only to integers above the signed range: 9223372036854775807 is
// read here, while 9223372036854775808 and 2.0 are refused.
bool FastValue::get_int64(std::int64_t& out) const noexcept {
  const dom::element e = element_of(raw_);
  if (e.type() != dom::element_type::INT64) return false;  // UINT64 is beyond the range
  return e.get_int64().get(out) == simdjson::SUCCESS;
}

bool FastValue::get_number(double& out) const noexcept {
  const dom::element e = element_of(raw_);
  // value_unsafe() skips the type check, which is sound only because each case has just
  // established the type. Integers past 2^53 may lose their last digits: 9007199254740993 becomes
  // 9007199254740992.
  switch (e.type()) {
    case dom::element_type::INT64:
      out = static_cast<double>(e.get_int64().value_unsafe());
      return true;
    case dom::element_type::UINT64:
      out = static_cast<double>(e.get_uint64().value_unsafe());
      return true;
    case dom::element_type::DOUBLE:
      out = e.get_double().value_unsafe();
      return true;
    default:
      return false;
  }
}

// A value that is no array gives true without a call to fn, just like an empty array; a caller
// that must tell them apart checks is_array() first.
bool FastValue::each_element_impl(ElementFn fn, void* f) const {
  dom::array array;
  if (element_of(raw_).get_array().get(array) != simdjson::SUCCESS) return true;
  for (dom::element e : array) {
    FastValue v;
    store_element(v.raw_, e);
    if (!fn(f, v)) return false;
  }
  return true;
}

std::size_t FastValue::element_count() const noexcept {
  dom::array array;
  if (element_of(raw_).get_array().get(array) != simdjson::SUCCESS) return 0;
  return array.size();
}

// A repeated key is visited each time it is written, since simdjson's DOM keeps all the members.
// Choosing the last one is left to the visitor.
bool FastValue::each_member_impl(MemberFn fn, void* f) const {
  dom::object object;
  if (element_of(raw_).get_object().get(object) != simdjson::SUCCESS) return true;
  for (dom::key_value_pair member : object) {
    FastValue v;
    store_element(v.raw_, member.value);
    if (!fn(f, member.key, v)) return false;
  }
  return true;
}

// Treats the one key as an array of length 1; `out` is left as it was when nothing is found.
bool FastValue::find(std::string_view key, FastValue& out) const noexcept {
  return find_members(&key, 1, &out) != 0;
}

std::uint64_t FastValue::find_members(const std::string_view* keys, std::size_t count,
                                      FastValue* out) const noexcept {
  dom::object object;
  if (element_of(raw_).get_object().get(object) != simdjson::SUCCESS) return 0;
  // The result has one bit for each key, and a shift by 64 or more would be undefined, so keys
  // past the 64th are ignored.
  count = std::min<std::size_t>(count, 64);
  std::uint64_t found = 0;
  for (dom::key_value_pair member : object) {
    const std::string_view key = member.key;
    // Neither loop stops at a match: a later member may repeat the key, and `keys` may list one
    // name twice. For keys p, q and {"q":1,"p":2,"q":3}, out[0] is 2, out[1] is 3 and the result
    // is 3 (bits 0 and 1).
    for (std::size_t i = 0; i < count; ++i) {
      if (!same_key(key, keys[i])) continue;
      store_element(out[i].raw_, member.value);  // the last of a repeated key
      found |= std::uint64_t{1} << i;
    }
  }
  return found;
}

// Builds the tree by recursion, whose depth is bounded by the limit given to the parser. Strings
// are copied, so the result may outlive the document.
Value FastValue::to_value() const {
  const dom::element e = element_of(raw_);
  switch (e.type()) {
    case dom::element_type::NULL_VALUE: return Value();
    case dom::element_type::BOOL: return Value(e.get_bool().value_unsafe());
    case dom::element_type::INT64: {
      // As parse() gives them: a non-negative integer unsigned, a negative one signed.
      const std::int64_t i = e.get_int64().value_unsafe();
      if (i >= 0) return Value(static_cast<std::uint64_t>(i));
      return Value(i);
    }
    case dom::element_type::UINT64: return Value(e.get_uint64().value_unsafe());
    case dom::element_type::DOUBLE: return Value(e.get_double().value_unsafe());
    case dom::element_type::STRING: return Value(std::string(e.get_string().value_unsafe()));
    case dom::element_type::ARRAY: {
      // Made an array from the start: a default Value is null and would stay null for an empty
      // `[]`. The object case does likewise.
      Value out = Value::array();
      each_element([&](FastValue v) {
        out.push_back(v.to_value());
        return true;
      });
      return out;
    }
    case dom::element_type::OBJECT: {
      Value out = Value::object();
      each_member([&](std::string_view key, FastValue v) {
        out[std::string(key)] = v.to_value();  // a later duplicate replaces, as in parse()
        return true;
      });
      return out;
    }
  }
  return Value();
}

// Takes the parser returned last. With an empty pool parser_ stays null, and parse() creates one
// when it is first needed.
FastDocument::FastDocument() {
  auto& parsers = pool();
  if (!parsers.empty()) {
    parser_ = std::move(parsers.back());
    parsers.pop_back();
  }
}

FastDocument::~FastDocument() {
  if (!parser_) return;
  try {
    // push_back may fail to allocate, and an exception leaving a destructor would end the program.
    // parser_ then still owns the parser and frees it with the document.
    pool().push_back(std::move(parser_));
  } catch (...) {
  }
}

// A second call on the same document reuses the buffers and so invalidates views from the first.
// After a false result root() must not be read, as root_ is not updated.
bool FastDocument::parse(std::string_view text) {
  auto& p = parser_;
  if (!p) {
    p = std::make_unique<dom::parser>();
    if (p->allocate(kInitialCapacity, kMaxDepth) != simdjson::SUCCESS) {
      // Drops a parser without its buffers, so that it neither reaches the pool nor is taken for a
      // ready one by the next call.
      p.reset();
      return false;
    }
  }
  // The text is copied into the parser's padded buffer (simdjson reads a little
  // past the end); the buffer is kept for the next document.
  dom::element root;
  if (p->parse(text.data(), text.size(), true).get(root) != simdjson::SUCCESS) return false;
  store_element(root_.raw_, root);
  return true;
}

namespace {

// Appends to a string through a length of its own: room is made (rarely)
// before each piece is copied in, so no character pays for the string's own
// capacity check. The string has its final length when the TextOut ends.
class TextOut {
 public:
  // From here on s_.size() is the room and n_ the length written, with n_ never above s_.size().
  TextOut(std::string& s, std::size_t expected) : s_(s), n_(s.size()) {
    s_.resize(n_ + expected);
  }
  ~TextOut() { s_.resize(n_); }
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  void put(char c) {
    *room(1) = c;
    ++n_;
  }
  void put(std::string_view t) {
    // An empty view may have a null pointer, which memcpy must not be given even for zero bytes.
    if (!t.empty()) std::memcpy(room(t.size()), t.data(), t.size());
    n_ += t.size();
  }

 private:
  char* room(std::size_t k) {
    // Doubling keeps the number of regrowths small; the other bound serves a piece larger than
    // that. With size 256 and n_ 250, a piece of 20 grows the string to 512, one of 1000 to 1314.
    // Growth may move the text, so the pointer is good for one write only.
    if (s_.size() - n_ < k) s_.resize(std::max(2 * s_.size(), n_ + k + 64));
    return s_.data() + n_;
  }
  std::string& s_;
  std::size_t n_;
};

// Byte order of member names, without a call to memcmp for the short ones.
bool key_before(std::string_view a, std::string_view b) noexcept {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, since a signed char would put bytes from 0x80 up before ASCII and
    // break the order std::map gives json::Value.
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  }
  // A prefix comes first ("ab" before "abc"). Equal keys give false, which the duplicate handling
  // in dump_to relies on.
  return a.size() < b.size();
}

void dump_string(std::string_view text, TextOut& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.put('"');
  std::size_t plain = 0;  // start of the run not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Ordinary bytes only lengthen the run, which is copied in one piece at the next escape or at
    // the end. For a"b the quote at 1 copies `a`, sets plain to 2 and writes \", and the last put
    // copies `b`.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.put(text.substr(plain, i - plain));
    plain = i + 1;
    out.put('\\');
    switch (c) {
      case '"': out.put('"'); break;
      case '\\': out.put('\\'); break;
      case '\b': out.put('b'); break;
      case '\f': out.put('f'); break;
      case '\n': out.put('n'); break;
      case '\r': out.put('r'); break;
      case '\t': out.put('t'); break;
      default:
        out.put("u00");
        out.put(kHex[c >> 4]);
        out.put(kHex[c & 0xF]);
    }
  }
  out.put(text.substr(plain));
  out.put('"');
}

// Above this count insertion sort, whose cost grows with the square of the count for jumbled keys,
// gives way to std::stable_sort.
constexpr std::size_t kInsertionSortedMembers = 64;

void dump_to(const FastValue& v, TextOut& out) {
  switch (v.type()) {
    case FastValue::Type::Null: out.put("null"); return;
    case FastValue::Type::Bool: {
      bool b = false;
      v.get_bool(b);
      out.put(b ? "true" : "false");
      return;
    }
    case FastValue::Type::Int64: {
      std::int64_t i = 0;
      v.get_int64(i);
      // Large enough for the longest case, -9223372036854775808, which takes 20 characters, so
      // to_chars cannot run out of room.
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
      out.put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
      return;
    }
    case FastValue::Type::Uint64:
      out.put(std::to_string(v.to_value().get<std::uint64_t>()));
      return;
    case FastValue::Type::Double: {
      // The shortest text dump() writes, by the same function (simdjson has
      // only finite doubles, which dump() writes this way).
      double d = 0;
      v.get_number(d);
      char digits[64];
      const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, d);
      out.put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
      return;
    }
    case FastValue::Type::String: {
      std::string_view s;
      v.get_string(s);
      dump_string(s, out);
      return;
    }
    case FastValue::Type::Array: {
      out.put('[');
      bool first = true;
      v.each_element([&](const FastValue& element) {
        if (!first) out.put(',');
        first = false;
        dump_to(element, out);
        return true;
      });
      out.put(']');
      return;
    }
    case FastValue::Type::Object: {
      // Holds views of the keys and values, so sorting moves no text; up to 48 members need no
      // heap allocation.
      boost::container::small_vector<std::pair<std::string_view, FastValue>, 48> members;
      bool ordered = true;  // each key after the one before, none repeated
      v.each_member([&](std::string_view key, const FastValue& member) {
        if (!members.empty() && !key_before(members.back().first, key)) ordered = false;
        members.emplace_back(key, member);
        return true;
      });
      // Byte order; of a repeated key the last one given.
      if (!ordered) {
        const auto before = [](const auto& a, const auto& b) { return key_before(a.first, b.first); };
        if (members.size() <= kInsertionSortedMembers) {
          // Stable, and quick for a text in nearly that order.
          for (std::size_t i = 1; i < members.size(); ++i) {
            auto member = members[i];
            std::size_t j = i;
            // The strict comparison stops at an equal key, so repeated keys keep their text order
            // and the last one given stays last.
            for (; j > 0 && before(member, members[j - 1]); --j) members[j] = members[j - 1];
            members[j] = member;
          }
        } else {
          std::stable_sort(members.begin(), members.end(), before);
        }
      }
      out.put('{');
      bool first = true;
      for (std::size_t i = 0; i < members.size(); ++i) {
        // Equal keys are neighbours after the sort, so skipping all but the last of them keeps the
        // final value: {"b":1,"a":2,"b":3} is written as {"a":2,"b":3}.
        if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;
        if (!first) out.put(',');
        first = false;
        dump_string(members[i].first, out);
        out.put(':');
        dump_to(members[i].second, out);
      }
      out.put('}');
      return;
    }
  }
}

}  // namespace

namespace {
// `expected`: the room made at first.
std::string dumped(const FastValue& v, std::size_t expected) {
  std::string out;
  {
    // Must end before `out` is returned, since its destructor cuts the string to the written
    // length.
    TextOut text(out, expected);
    dump_to(v, text);
  }
  return out;
}
}  // namespace

std::string dump(const FastValue& v) { return dumped(v, 256); }

std::string dump_text(std::string_view text) {
  {
    FastDocument doc;
    // A dump is about as long as its text.
    if (doc.parse(text)) return dumped(doc.root(), text.size() + 16);
  }
  // Also reached when other text follows the value: simdjson takes only a whole text, while
  // parse_prefix stops after the value, so `[1] x` gives `[1]`.
  auto value = parse_prefix(text);
  return value ? dump(value->value) : std::string();
}

namespace detail {
LogHold::LogHold() : mark_(log::detail::begin_hold()) {}
LogHold::~LogHold() {
  if (!done_) log::detail::end_hold(mark_, false);
}
void LogHold::commit() {
  // Set first, so the destructor does not end the same hold again. Call commit() at most once, as
  // it does not check done_ itself.
  done_ = true;
  log::detail::end_hold(mark_, true);
}
}  // namespace detail

}  // namespace zelto::json
