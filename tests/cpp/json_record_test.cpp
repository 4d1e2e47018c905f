/*
 * These tests pin down how JSON text is parsed, written back and read into C++ structs, including
 * the exact wording of each expected error. Record types declare a static reader listing their
 * fields, and the reader accepts both an object and a positional array. The parameterized tests
 * run twice: once on the general Value tree, and once on FastDocument, whose result is
 * cross-checked against the Value read. The general read is the reference throughout: the fast one
 * may hand a text back to it, but must not succeed where it fails. Later tests cover the fast
 * backend's own limits, its member lookup and its ordering when dumping.
 */
#include <gtest/gtest.h>

#include "core/json/fast.h"
#include "core/json/json.h"
#include "core/json/record.h"

namespace zelto::json {
namespace {

// A parse failure is recorded without stopping the test, and a default Value is returned so that
// the caller still has something to work on. Use it only for text that is meant to parse.
Value J(std::string_view text) {
  auto v = parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? std::move(*v) : Value();
}

// ---- conventions -------------------------------------------------------------

TEST(JsonConventions, KeysInByteOrderLastDuplicateWinsNumbersKeepTheirForm) {
  // Byte order puts digits first, then capitals, then the underscore, then small letters, hence 9,
  // B, _a, a, b. The key a occurs twice and keeps 6, the later value.
  auto v = J(R"({"b":1,"_a":2,"B":3,"a":4,"9":5,"a":6})");
  EXPECT_EQ(dump(v), R"({"9":5,"B":3,"_a":2,"a":6,"b":1})");
  EXPECT_TRUE(J("5").is_number_unsigned());
  EXPECT_TRUE(J("-5").is_number_integer());
  EXPECT_FALSE(J("-5").is_number_unsigned());
  EXPECT_TRUE(J("5.0").is_number_float());
  EXPECT_TRUE(J("5e0").is_number_float());
  EXPECT_TRUE(J("18446744073709551616").is_number_float());  // beyond 64 bits
}

TEST(JsonConventions, CompactTextAndItsEscaping) {
  Value v = Value::object();
  // The text mixes characters that need an escape (quote, backslash, newline, tab, control byte 1)
  // with two that pass through as they are: the non-ASCII character and the slash.
  v["t"] = std::string("q\"b\\ \n\t\x01 台 /");
  v["n"] = -3;
  v["f"] = 1.5;
  // Members were inserted as t, n, f but come out as f, n, t, because the output follows key order
  // and not insertion order.
  EXPECT_EQ(dump(v), "{\"f\":1.5,\"n\":-3,\"t\":\"q\\\"b\\\\ \\n\\t\\u0001 台 /\"}");
  v["bad"] = std::string("\xff");  // invalid UTF-8 never throws
  // The stray byte is written as the replacement character U+FFFD, whose UTF-8 form is the three
  // bytes EF BF BD.
  EXPECT_EQ(dump(v["bad"]), "\"\xEF\xBF\xBD\"");
}

TEST(JsonConventions, ParseRefusesBadTextWithoutThrowing) {
  // The texts cover blank input, values cut short, a misspelt literal, invalid UTF-8 inside a
  // string, and anything left after a complete value, as in "1 2".
  for (std::string_view bad : {"", "   ", "{", "{\"a\":}", "[1,2", "1 2", "nul", "\"abc",
                               "{\"a\":1}x", "\"\xff\""}) {
    EXPECT_FALSE(parse(bad).has_value()) << bad;
  }
  // The brackets are balanced, so depth is the only reason to refuse this text. The limit is
  // inclusive: kMaxDepth nested arrays parse and one more does not.
  std::string deep(kMaxDepth + 1, '[');
  deep += std::string(kMaxDepth + 1, ']');
  EXPECT_FALSE(parse(deep).has_value());
  std::string ok(kMaxDepth, '[');
  ok += std::string(kMaxDepth, ']');
  EXPECT_TRUE(parse(ok).has_value());
}

// Unlike parse, parse_prefix accepts text after the value. A value cut short, a stray closing
// brace and empty input still give no result.
TEST(JsonConventions, PrefixReadsOneValueAndReportsItsEnd) {
  struct Case {
    std::string_view text;
    std::string value;
    // Byte offset just past the value, counted from the start of the text with leading blanks
    // included. In the second case the array opens at offset 2 and closes at offset 8, so end is
    // 9; the bracket inside the quoted string does not count.
    std::size_t end;
  } cases[] = {
      {R"({"a":"}"}{"b":1})", R"({"a":"}"})", 9},
      {R"(  ["\"]"] x)", R"(["\"]"])", 9},
      {"12{", "12", 2},
      {"true,", "true", 4},
      {R"("s"{})", R"("s")", 3},
  };
  for (const auto& c : cases) {
    auto p = parse_prefix(c.text);
    ASSERT_TRUE(p.has_value()) << c.text;
    EXPECT_EQ(dump(p->value), c.value);
    EXPECT_EQ(p->end, c.end);
  }
  EXPECT_FALSE(parse_prefix("{\"a\":1").has_value());
  EXPECT_FALSE(parse_prefix("}").has_value());
  EXPECT_FALSE(parse_prefix("").has_value());
}

// ---- records used by the tests ----------------------------------------------

struct Inner {
  std::int32_t n = 0;
  // The reader is a function-local static, so it is built once, on first use, and then shared. The
  // name given to it is what messages show after "expected struct".
  static const RecordReader<Inner>& reader() {
    static const RecordReader<Inner> r("Inner", {field("n", &Inner::n)});
    return r;
  }
};

// Every kind once, a required field first and last so that order shows.
struct Sample {
  std::string date;                      // required text
  std::int32_t lino = 0;                 // required i32
  std::int64_t code = 0;                 // required i64
  double pric = 0;                       // required f64
  std::optional<std::string> cause;      // optional text
  std::optional<std::int32_t> sess;      // optional i32
  std::optional<Inner> unit;             // optional nested record
  std::vector<Inner> list;               // required list
  std::optional<double> stpr;            // defaulted tenths
  static const RecordReader<Sample>& reader() {
    // The order of this list is part of the contract: it gives each field its position in the
    // array form, and it decides which absent field is reported first in the object form. Moving
    // an entry changes both. The defaulted field stays last so that an array may stop before it.
    static const RecordReader<Sample> r("Sample", {
        field("date", &Sample::date),
        field("lino", &Sample::lino),
        field("code", &Sample::code),
        field("pric", &Sample::pric),
        field("cause", &Sample::cause),
        field("sess", &Sample::sess),
        field("unit", &Sample::unit),
        field("list", &Sample::list),
        field("stpr", &Sample::stpr, read_option_tenths).defaulted(),
    });
    return r;
  }
};

// The reader's tests run on both value backends. On the fast one a text is
// read from its FastDocument and checked against the json::Value read: the
// fast read succeeds exactly where that one does (or leaves the read to it
// with `again`); its failures carry the json::Value read's error text, as
// read_fast_or_value gives it.
enum class Backend { Value, Fast };

class RecordReaderOn : public ::testing::TestWithParam<Backend> {
 protected:
  // Reads one text as T on the backend under test. The Value read is done for both parameters,
  // since it is the reference for success and the source of the error text.
  template <class T>
  ReadResult<T> read_text(std::string_view text) {
    auto value_read = read<T>(J(text));
    if (GetParam() == Backend::Value) return value_read;
    FastDocument doc;
    if (!doc.parse(text)) {
      // The failure is recorded but not fatal, and the Value result is returned so that the caller
      // can go on with its checks.
      ADD_FAILURE() << "simdjson refused " << text;
      return value_read;
    }
    // The document is local to this call, so a record returned from here must own its data, as
    // std::string and Value members do.
    auto fast = read<T>(doc.root());
    if (fast) {
      // Only success is compared here. The contents of the fast record are checked by the
      // expectations in the calling test.
      EXPECT_TRUE(value_read) << "only the fast read succeeds: " << text;
      return fast;
    }
    // A fast failure is acceptable in two cases: it asks for another read through `again`, or the
    // Value read fails as well.
    EXPECT_TRUE(fast.error().again || !value_read) << "only the value read succeeds: " << text;
    // The fast backend reports no wording of its own, which is why the Value result is returned
    // below for tests that compare messages.
    EXPECT_TRUE(fast.error().text.empty()) << text;
    return value_read;
  }
  template <class T>
  ReadResult<std::vector<T>> read_list_text(std::string_view text) {
    return read_text<std::vector<T>>(text);
  }

  // A field reader of both backends on one value.
  template <class Reader>
  auto kind(const Reader& reader, std::string_view text) {
    // Both calls must yield the same result type, because the return type is deduced from all the
    // return statements.
    auto value_read = reader(J(text));
    if (GetParam() == Backend::Value) return value_read;
    FastDocument doc;
    EXPECT_TRUE(doc.parse(text)) << text;
    auto fast = reader(doc.root());
    // This is stricter than read_text: there is no exemption for `again`, so both backends must
    // agree on success for a single scalar.
    EXPECT_EQ(static_cast<bool>(fast), static_cast<bool>(value_read)) << text;
    return fast ? fast : value_read;
  }

  // Success gives the marker "<ok>", so a text that unexpectedly reads well shows up as a plain
  // mismatch and error() is not called on a good result.
  std::string error_of(std::string_view text) {
    auto r = read_text<Sample>(text);
    return r ? std::string("<ok>") : r.error().text;
  }
};

// The instantiation has no prefix, so the backend name is the only suffix, as in
// RecordReaderOn.ErrorTexts/Fast.
INSTANTIATE_TEST_SUITE_P(, RecordReaderOn, ::testing::Values(Backend::Value, Backend::Fast),
                         [](const auto& info) {
                           return info.param == Backend::Value ? "Value" : "Fast";
                         });

// Holds an explicit null for an optional field, an integer for a double, and a list mixing both
// record forms: {"n":1} and [2].
constexpr std::string_view kFullObject =
    R"({"date":"20240105","lino":1,"code":-7,"pric":12,"cause":"c","sess":null,)"
    R"("unit":{"n":3},"list":[{"n":1},[2]],"stpr":25})";

TEST_P(RecordReaderOn, ObjectAndArrayFormsReadTheSameRecord) {
  // The same record three ways: keys in declaration order, keys reversed with two unknown ones
  // added, and a plain array. Unknown keys are ignored, and "DATE" counts as unknown because keys
  // are matched case-sensitively.
  const std::string_view forms[] = {
      kFullObject,
      R"({"stpr":25,"list":[[1],{"n":2}],"unit":[3],"sess":null,"cause":"c","pric":12.0,)"
      R"("code":-7,"lino":1,"date":"20240105","extra":[1,{"x":null}],"DATE":5})",
      R"(["20240105",1,-7,12,"c",null,{"n":3},[{"n":1},[2]],25])",
  };
  for (auto text : forms) {
    auto r = read_text<Sample>(text);
    ASSERT_TRUE(r) << text << " " << r.error().text;
    EXPECT_EQ(r->date, "20240105");
    EXPECT_EQ(r->lino, 1);
    EXPECT_EQ(r->code, -7);
    EXPECT_EQ(r->pric, 12.0);
    EXPECT_EQ(r->cause, "c");
    EXPECT_FALSE(r->sess.has_value());
    ASSERT_TRUE(r->unit.has_value());
    EXPECT_EQ(r->unit->n, 3);
    ASSERT_EQ(r->list.size(), 2u);
    EXPECT_EQ(r->list[1].n, 2);
    // The text holds 25 tenths, which the field's reader turns into 2.5.
    EXPECT_EQ(r->stpr, 2.5);
  }
}

TEST_P(RecordReaderOn, OptionalAndDefaultedFieldsMayBeAbsent) {
  // The list is not optional, so it is present here even though it is empty.
  auto r = read_text<Sample>(R"({"date":"d","lino":1,"code":0,"pric":0,"list":[]})");
  ASSERT_TRUE(r) << r.error().text;
  EXPECT_FALSE(r->cause || r->sess || r->unit || r->stpr);
  EXPECT_TRUE(r->list.empty());
  // The array may end before the defaulted field only.
  auto a = read_text<Sample>(R"(["d",1,0,0,null,null,null,[]])");
  ASSERT_TRUE(a) << a.error().text;
  EXPECT_FALSE(a->stpr.has_value());
}

// The wording is compared exactly, and with several faults in one text the order of checks decides
// which is reported. A whole number outside the range is an "invalid value", as 2147483648 is one
// above the i32 maximum, while 5.0 is an "invalid type" although it has no fraction.
TEST_P(RecordReaderOn, ErrorTexts) {
  struct Case {
    std::string_view text;
    std::string_view error;
  } cases[] = {
      // form
      {"null", "invalid type: null, expected struct Sample"},
      {"true", "invalid type: boolean `true`, expected struct Sample"},
      {"5", "invalid type: integer `5`, expected struct Sample"},
      {"-5", "invalid type: integer `-5`, expected struct Sample"},
      {"2.0", "invalid type: floating point `2.0`, expected struct Sample"},
      {R"("x\"y")", R"(invalid type: string "x\"y", expected struct Sample)"},
      // missing fields: first in declaration order
      {"{}", "missing field `date`"},
      {R"({"date":"d","code":0,"list":[]})", "missing field `lino`"},
      {R"({"Date":"d","lino":1,"code":0,"pric":0,"list":[]})", "missing field `date`"},
      // kinds
      {R"({"date":5})", "invalid type: integer `5`, expected a string"},
      {R"({"date":null})", "invalid type: null, expected a string"},
      {R"({"lino":2147483648})", "invalid value: integer `2147483648`, expected i32"},
      {R"({"lino":-2147483649})", "invalid value: integer `-2147483649`, expected i32"},
      {R"({"lino":5.0})", "invalid type: floating point `5.0`, expected i32"},
      {R"({"lino":"12"})", R"(invalid type: string "12", expected i32)"},
      {R"({"code":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"code":1.0})", "invalid type: floating point `1.0`, expected i64"},
      {R"({"code":"12"})", R"(invalid type: string "12", expected i64)"},
      {R"({"code":1e16})", "invalid type: floating point `1e16`, expected i64"},
      {R"({"pric":[1]})", "invalid type: sequence, expected f64"},
      {R"({"pric":{}})", "invalid type: map, expected f64"},
      {R"({"list":{}})", "invalid type: map, expected a sequence"},
      {R"({"list":[{"n":1},{},{"n":"x"}]})", "missing field `n`"},
      {R"({"unit":7})", "invalid type: integer `7`, expected struct Inner"},
      {R"({"unit":[1,2]})", "invalid length 2, expected fewer elements in array"},
      {R"({"unit":[]})", "invalid length 0, expected struct Inner with 1 element"},
      {R"({"stpr":"1"})", R"(invalid type: string "1", expected f64)"},
      // precedence in the object form: the first failing key in byte order,
      // and any failing entry before a missing field
      {R"({"pric":"x","code":"y"})", R"(invalid type: string "y", expected i64)"},
      {R"({"sess":"x","date":"d"})", R"(invalid type: string "x", expected i32)"},
      // array form
      {"[]", "invalid length 0, expected struct Sample with 9 elements"},
      {R"(["d",1,0])", "invalid length 3, expected struct Sample with 9 elements"},
      {R"(["d",1,0,0,null,null,null])", "invalid length 7, expected struct Sample with 9 elements"},
      {R"(["d",1,0,0,null,null,null,[],null,1])", "invalid length 10, expected fewer elements in array"},
      // a wrong element before a missing one; extra elements checked last
      {R"(["d","x",0])", R"(invalid type: string "x", expected i32)"},
      {R"(["d",1,0,0,null,null,null,[],"t",1])", R"(invalid type: string "t", expected f64)"},
      {R"([null,1,0,0,null,null,null,[]])", "invalid type: null, expected a string"},
  };
  // Two traces: {"pric":"x","code":"y"} reports code, which sorts before pric although it comes
  // later in the text. ["d","x",0] has only 3 of 9 elements, yet the bad second element is
  // reported before the short length.
  for (const auto& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.text;
}

TEST(RecordReader, ReadsFromACopyOrConsumesTheValue) {
  const Value v = J(kFullObject);
  // Reading from a const value leaves it intact, so the same v can be inspected and copied below.
  ASSERT_TRUE(read<Sample>(v));
  EXPECT_EQ(v["date"], "20240105");  // the caller's value is untouched
  Value w = v;
  // The moved form may consume its argument, so w is a separate copy and is not used again.
  ASSERT_TRUE(Sample::reader().read(std::move(w)));
}

TEST_P(RecordReaderOn, ListsOfRecords) {
  auto ok = read_list_text<Inner>(R"([{"n":1},[2],{"n":3,"x":0}])");
  ASSERT_TRUE(ok);
  ASSERT_EQ(ok->size(), 3u);
  EXPECT_EQ((*ok)[2].n, 3);
  EXPECT_TRUE(read_list_text<Inner>("[]")->empty());
  EXPECT_EQ(read_list_text<Inner>(R"({"n":1})").error().text,
            "invalid type: map, expected a sequence");
  EXPECT_EQ(read_list_text<Inner>("null").error().text, "invalid type: null, expected a sequence");
  // Elements are read in order and the first failure ends the read: the second lacks n, so the
  // wrong type in the third is not reported.
  EXPECT_EQ(read_list_text<Inner>(R"([{"n":1},{"m":2},{"n":"x"}])").error().text,
            "missing field `n`");
  EXPECT_EQ(read_list_text<Inner>(R"([{"n":1},"s"])").error().text,
            R"(invalid type: string "s", expected struct Inner)");
}

// ---- alternative keys ----------------------------------------------------------

struct Alt {
  // A Value field takes whatever JSON is present, null included, so it fails only through its key:
  // absent, or given under two names.
  Value response;
  std::string reply;
  // The four names all fill one field, and errors use the first name whichever key the text had.
  // The struct name in messages is the string given here and not the C++ type name.
  static const RecordReader<Alt>& reader() {
    static const RecordReader<Alt> r(
        "ConditionResult",
        {field("SmartOrderResponse", &Alt::response)
             .alias("SmartOrder2Response")
             .alias("SmartOrderDTResponse")
             .alias("SmartOrderAPIResponse"),
         field("reply", &Alt::reply)});
    return r;
  }
};

TEST_P(RecordReaderOn, AlternativeKeysAndDuplicateField) {
  auto r = read_text<Alt>(R"({"SmartOrderDTResponse":{"a":1},"reply":"r"})");
  ASSERT_TRUE(r) << r.error().text;
  EXPECT_EQ(r->response, J(R"({"a":1})"));
  // Two different names for the same field are an error even though neither key is repeated in the
  // text.
  EXPECT_EQ(read_text<Alt>(R"({"SmartOrderResponse":1,"SmartOrderAPIResponse":2,"reply":"r"})")
                .error()
                .text,
            "duplicate field `SmartOrderResponse`");
  // The duplicate is reported ahead of the absent reply, and under the primary name, which does
  // not occur in this text.
  EXPECT_EQ(read_text<Alt>(R"({"SmartOrder2Response":1,"SmartOrderAPIResponse":2})").error().text,
            "duplicate field `SmartOrderResponse`");
  EXPECT_EQ(read_text<Alt>(R"({"reply":"r"})").error().text, "missing field `SmartOrderResponse`");
  // A key repeated in the text keeps its last value: no duplicate.
  EXPECT_TRUE(read_text<Alt>(R"({"reply":"a","reply":"b","SmartOrderResponse":null})"));
  // The first reply has the wrong type but is replaced by the later one before types are checked,
  // so the read succeeds.
  EXPECT_EQ(read_text<Alt>(R"({"reply":1,"reply":"b","SmartOrderResponse":0})")->reply, "b");
  // The array form knows no aliases: one element per field.
  EXPECT_EQ(read_text<Alt>(R"([null,"r"])")->reply, "r");
  EXPECT_EQ(read_text<Alt>(R"([null])").error().text,
            "invalid length 1, expected struct ConditionResult with 2 elements");
}

// ---- lenient fields and absent-none / short-none codes ---------------------------

struct Order {
  std::string txse;
  std::optional<std::vector<Inner>> details;  // lenient
  std::optional<std::int32_t> ttov;
  // Only the middle field is lenient: a value it cannot read becomes an empty optional and the
  // record still succeeds.
  static const RecordReader<Order>& reader() {
    static const RecordReader<Order> r(
        "Order", {field("txse", &Order::txse), field("XBFTXSTTS", &Order::details).lenient(),
                  field("ttov", &Order::ttov)});
    return r;
  }
};

TEST_P(RecordReaderOn, LenientFieldDropsItsFailure) {
  // In the last text the first element is good and the second lacks n. The whole list is dropped,
  // not just the bad element.
  for (std::string_view bad : {"null", "5", R"("s")", R"({"n":1})", R"([{"n":1},{"m":1}])"}) {
    std::string text = R"({"txse":"1","XBFTXSTTS":)" + std::string(bad) + "}";
    auto r = read_text<Order>(text);
    ASSERT_TRUE(r) << text;
    EXPECT_FALSE(r->details.has_value()) << text;
  }
  // The nested array is a list of one Inner, itself in array form, so its n is 4.
  auto ok = read_text<Order>(R"(["1",[[4]],2])");
  ASSERT_TRUE(ok);
  ASSERT_TRUE(ok->details.has_value());
  EXPECT_EQ((*ok->details)[0].n, 4);
  // Still needs its element in the array form; other fields still fail.
  EXPECT_EQ(read_text<Order>(R"(["1"])").error().text,
            "invalid length 1, expected struct Order with 3 elements");
  // The bad lenient value is swallowed, but the read goes on and still stops at ttov, which is not
  // lenient.
  EXPECT_EQ(read_text<Order>(R"({"txse":"1","XBFTXSTTS":1,"ttov":1.5})").error().text,
            "invalid type: floating point `1.5`, expected i32");
}

// ---- flattened groups ------------------------------------------------------------

struct StockGroup {
  std::int32_t a = 0, b = 0;
  static const RecordReader<StockGroup>& reader() {
    static const RecordReader<StockGroup> r(
        "InventoryStock", {field("fsda", &StockGroup::a), field("fsdo", &StockGroup::b)});
    return r;
  }
};
struct OddGroup {
  std::int32_t a = 0, b = 0;
  static const RecordReader<OddGroup>& reader() {
    static const RecordReader<OddGroup> r(
        "InventoryOdd", {field("fsde", &OddGroup::a), field("fsdb", &OddGroup::b)});
    return r;
  }
};
struct Line {
  std::string date;
  std::string ptid;
  StockGroup stock;
  OddGroup odd;
  // The keys of flattened groups sit beside date and ptid in the same object, not in nested ones.
  // The order of the groups is the order in which they are checked.
  static const RecordReader<Line>& reader() {
    static const RecordReader<Line> r("InventoryInner",
                                      {field("date", &Line::date), field("ptid", &Line::ptid)},
                                      {flatten(&Line::stock), flatten(&Line::odd)});
    return r;
  }
};

// A record with flattened groups has no array form. Member order in the text is free, and unknown
// keys are still ignored when groups are present.
TEST_P(RecordReaderOn, FlattenedGroups) {
  auto r = read_text<Line>(
      R"({"fsdb":4,"fsde":3,"fsdo":2,"fsda":1,"date":"d","ptid":"p","zz":[1],"AA":null})");
  ASSERT_TRUE(r) << r.error().text;
  EXPECT_EQ(r->stock.a, 1);
  EXPECT_EQ(r->stock.b, 2);
  EXPECT_EQ(r->odd.a, 3);
  EXPECT_EQ(r->odd.b, 4);
  // Own fields are settled first, then each group in turn. With "fsde":"x" and no fsda, the
  // message is about fsda: the first group is incomplete, so the bad value in the second group is
  // not reached.
  struct Case {
    std::string_view text, error;
  } cases[] = {
      {R"(["d","p"])", "invalid type: sequence, expected struct InventoryInner"},
      // own fields' missing check before any group error
      {R"({"date":"d","fsda":"x"})", "missing field `ptid`"},
      // a wrong own value before a missing group key
      {R"({"date":"d","ptid":5})", "invalid type: integer `5`, expected a string"},
      // the first group before the second; a wrong value before a missing key
      {R"({"date":"d","ptid":"p","fsde":"x"})", "missing field `fsda`"},
      {R"({"date":"d","ptid":"p","fsda":1,"fsdo":1.0})",
       "invalid type: floating point `1.0`, expected i32"},
      {R"({"date":"d","ptid":"p","fsda":1,"fsdo":2,"fsdb":1})", "missing field `fsde`"},
      {R"({"date":"d","ptid":"p","fsda":1,"fsdo":2,"fsde":3000000000})",
       "invalid value: integer `3000000000`, expected i32"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_text<Line>(c.text).error().text, c.error) << c.text;
}

// ---- number kinds ------------------------------------------------------------------

TEST_P(RecordReaderOn, NumberKinds) {
  EXPECT_EQ(*kind(read_option_tenths, "25"), 2.5);
  // The comparison is exact. Dividing 7 by 10 gives the double nearest 0.7, while multiplying by
  // 0.1 would give 0.7000000000000001 and fail here.
  EXPECT_EQ(*kind(read_option_tenths, "7"), 0.7);
  EXPECT_EQ(*kind(read_option_tenths, "0"), 0.0);
  EXPECT_FALSE(kind(read_option_tenths, "null")->has_value());
  EXPECT_EQ(kind(read_option_tenths, R"("5")").error().text, R"(invalid type: string "5", expected f64)");

  // Halves round away from zero in both directions: 12.5 gives 13 and -12.5 gives -13.
  EXPECT_EQ(*kind(read_option_rounded_integer, "12.5"), 13);
  EXPECT_EQ(*kind(read_option_rounded_integer, "-12.5"), -13);
  EXPECT_EQ(*kind(read_option_rounded_integer, "100"), 100);
  // Values beyond the 64-bit range are clamped to its nearest end instead of overflowing.
  EXPECT_EQ(*kind(read_option_rounded_integer, "1e30"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(*kind(read_option_rounded_integer, "-1e30"), std::numeric_limits<std::int64_t>::min());
  EXPECT_FALSE(kind(read_option_rounded_integer, "null")->has_value());

  EXPECT_EQ(*kind(read_number_text, "6460"), "6460");
  EXPECT_EQ(*kind(read_number_text, "1500.0"), "1500");
  // The number passes through a double. At this size doubles are 16 apart, so the value ending in
  // 678 becomes the one ending in 680; exact digits of long integers are not kept.
  EXPECT_EQ(*kind(read_number_text, "123456789012345678"), "123456789012345680");
  EXPECT_EQ(kind(read_number_text, "null").error().text, "invalid type: null, expected f64");
  EXPECT_EQ(kind(read_number_text, R"("6460")").error().text,
            R"(invalid type: string "6460", expected f64)");
  EXPECT_EQ(*kind(read_number_text_or_empty, "null"), "");
  EXPECT_EQ(*kind(read_number_text_or_empty, "2.0"), "2");
  // The first star opens the read result and the second opens the optional inside it.
  EXPECT_EQ(**kind(read_option_number_text, "1500"), "1500");
  EXPECT_FALSE(kind(read_option_number_text, "null")->has_value());
  // This reader expects an i64, so a fraction is an error here.
  EXPECT_EQ(kind(read_option_number_text, "1500.5").error().text,
            "invalid type: floating point `1500.5`, expected i64");
}

// ---- the fast backend's own rules ---------------------------------------------------

TEST(FastBackend, RefusesTheTextsThatParseRefusesOrReadsDifferently) {
  // One document object is parsed into repeatedly, including after failures.
  FastDocument doc;
  std::string ok(kMaxDepth, '[');
  ok += std::string(kMaxDepth, ']');
  EXPECT_TRUE(doc.parse(ok));
  std::string deep(kMaxDepth + 1, '[');
  deep += std::string(kMaxDepth + 1, ']');
  EXPECT_FALSE(doc.parse(deep));
  // The integer 18446744073709551616 is 2^64, one above the unsigned range. parse reads it as a
  // float, but the fast backend refuses it, so such text has to go through the general read.
  for (std::string_view bad : {"", "   ", "{", "[1,2", "1 2", "nul", "{\"a\":1}x", "\"\xff\"",
                               "\"\\ud800\"", "18446744073709551616", "-9223372036854775809"}) {
    EXPECT_FALSE(doc.parse(bad)) << bad;
  }
}

TEST(FastBackend, ValuesAreThoseParseGives) {
  for (std::string_view text :
       {R"({"b":1,"a":-2,"a":3.5,"c":[null,true,"t\u00e9\n",18446744073709551615,{"x":{}}]})",
        R"({"_B":"q\"\\/\b\f\r\t\u0001\u001f\u007f台","A":[1e16,0.1,-0.0,2.50,1E-7]})",
        "0", "-1", "1.0", "1e2", "-9223372036854775808", R"("")", "[]"}) {
    FastDocument doc;
    ASSERT_TRUE(doc.parse(text)) << text;
    // The tree is checked by two routes: converted to a Value first, and dumped straight from the
    // fast root.
    const Value fast = doc.root().to_value();
    const Value value = J(text);
    EXPECT_EQ(dump(fast), dump(value)) << text;
    EXPECT_EQ(dump(doc.root()), dump(value)) << text;
    // Dumped text cannot tell a signed 0 from an unsigned 0, so the type of the root is compared
    // as well.
    EXPECT_EQ(fast.type(), value.type()) << text;
  }
  FastDocument doc;
  ASSERT_TRUE(doc.parse(R"({"k":1,"k":2})"));
  EXPECT_EQ(dump(doc.root()), R"({"k":2})");
  FastValue k;
  ASSERT_TRUE(doc.root().find("k", k));
  EXPECT_EQ(k.to_value(), 2);  // the last, as in a json::Value
}

// Members in any order, short lists and long ones: names that are prefixes
// of others, bytes above 0x7f, the empty name, repeated names (the last counts).
TEST(FastBackend, DumpOrdersMembersAsParseDoes) {
  std::string many = "{";
  // Counting down from 90 with the remainder by 70 makes k1 to k20 occur twice. For k20 the value
  // 90 comes first and 20 later, so the dump must show 20.
  for (int i = 90; i > 0; --i) many += "\"k" + std::to_string(i % 70) + "\":" + std::to_string(i) + ",";
  // The closing member takes up the trailing comma, and its name "k" is a prefix of every other
  // key in the object.
  many += "\"k\":0}";
  for (const std::string& text :
       {std::string(R"({"b":1,"ab":2,"a":3,"\u00e9":4,"z":5,"a":6,"":7})"),
        std::string(R"({"a":{"d":1,"c":[{"y":1,"x":2}]},"A":0})"), many}) {
    FastDocument doc;
    ASSERT_TRUE(doc.parse(text)) << text;
    EXPECT_EQ(dump(doc.root()), dump(J(text))) << text;
    // dump_text works from the text itself and must give the same output as parsing and dumping.
    EXPECT_EQ(dump_text(text), dump(J(text))) << text;
  }
}

TEST(FastBackend, FindMembersTakesTheLastOfEachKeyInOneWalk) {
  FastDocument doc;
  ASSERT_TRUE(doc.parse(R"({"a":1,"bb":2,"a":3,"":4,"b":5})"));
  const std::string_view keys[] = {"a", "bb", "c", ""};
  FastValue out[4];
  // Bit i of the result stands for keys[i]. The keys a, bb and the empty name are found and c is
  // not, so bits 0, 1 and 3 are set. The slot for c is therefore not examined, and the unrequested
  // b is ignored.
  EXPECT_EQ(doc.root().find_members(keys, 4, out), 0b1011u);
  EXPECT_EQ(out[0].to_value(), 3);
  EXPECT_EQ(out[1].to_value(), 2);
  EXPECT_EQ(out[3].to_value(), 4);
  FastDocument array;
  ASSERT_TRUE(array.parse(R"([{"a":1}])"));
  // A value that is not an object gives an empty mask, even when its elements are objects holding
  // a requested key.
  EXPECT_EQ(array.root().find_members(keys, 4, out), 0u);
}

TEST(FastBackend, AKeyGivenTwiceLeavesTheReadToTheValue) {
  // Tries the fast read first and hands the text to the general one when the first callable
  // returns no result. The second callable dereferences the parsed value, so the text given here
  // must be valid JSON.
  auto read_both = [](std::string_view text) {
    return read_fast_or_value(
        text,
        [](const FastValue& v) -> std::optional<ReadResult<Order>> {
          auto r = read<Order>(v);
          // The texts describe good records, so the only failure allowed on the fast side is a
          // request to read again.
          EXPECT_TRUE(r || r.error().again);
          if (!r) return std::nullopt;
          return r;
        },
        [](std::optional<Value> v) { return read<Order>(std::move(*v)); });
  };
  // The last value counts, also inside a lenient field, which must not
  // swallow the fast backend's refusal.
  auto r = read_both(R"({"txse":"1","txse":"2","XBFTXSTTS":[{"n":1,"n":2}]})");
  ASSERT_TRUE(r) << r.error().text;
  EXPECT_EQ(r->txse, "2");
  ASSERT_TRUE(r->details.has_value());
  EXPECT_EQ((*r->details)[0].n, 2);
  FastDocument doc;
  ASSERT_TRUE(doc.parse(R"({"txse":"1","XBFTXSTTS":[{"n":1,"n":2}]})"));
  // The repeated n lies inside the lenient field, yet the refusal reaches the top. Were it
  // swallowed, details would be empty and the general read would not take place.
  EXPECT_TRUE(read<Order>(doc.root()).error().again);
}

// These renderings supply the middle part of the reader's error messages, so changing one changes
// the texts expected in the tests above.
TEST(Describe, ValueRenderings) {
  EXPECT_EQ(describe(J("false")), "boolean `false`");
  EXPECT_EQ(describe(J("0.5")), "floating point `0.5`");
  EXPECT_EQ(describe(J("1.5e-7")), "floating point `1.5e-7`");
  // Plain decimals from 0.00001 up to below 1e16, a whole value keeping ".0";
  // exponent form outside that band; an integer beyond 64 bits is a float.
  EXPECT_EQ(describe(J("2")), "integer `2`");
  EXPECT_EQ(describe(J("2.0")), "floating point `2.0`");
  EXPECT_EQ(describe(J("1e-5")), "floating point `0.00001`");
  EXPECT_EQ(describe(J("9e-6")), "floating point `9e-6`");
  // The limit of the plain decimal form concerns floats; integers keep all their digits, up to 20
  // in the largest unsigned value below.
  EXPECT_EQ(describe(J("9999999999999998")), "integer `9999999999999998`");
  EXPECT_EQ(describe(J("9999999999999998.0")), "floating point `9999999999999998.0`");
  EXPECT_EQ(describe(J("1e16")), "floating point `1e16`");
  EXPECT_EQ(describe(J("-2.5e20")), "floating point `-2.5e20`");
  EXPECT_EQ(describe(J("18446744073709551616")), "floating point `1.8446744073709552e19`");
  EXPECT_EQ(describe(J("-9223372036854775808")), "integer `-9223372036854775808`");
  EXPECT_EQ(describe(J("18446744073709551615")), "integer `18446744073709551615`");
  EXPECT_EQ(describe(J(R"("a\tb\\\u0001台")")), R"(string "a\tb\\\u{1}台")");
}

}  // namespace
}  // namespace zelto::json
