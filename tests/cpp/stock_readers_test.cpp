// Stock reply readers: the wire-code field readers, the stock order record
// with its change history, the fill records, and the reply converters.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/json/fast.h"
#include "core/json/json.h"
#include "core/log/log.h"
#include "core/log/setup.h"
#include "core/wire/reply.h"
#include "core/wire/stock_filled.h"
#include "core/wire/stock_order_result.h"
#include "core/wire/field_readers.h"
#include "core/base/printed.h"
#include "tests/cpp/program_log.h"
#include "tests/cpp/two_backends.h"

namespace zelto::wire {
namespace {

namespace fs = std::filesystem;
using json::Value;

// Parses a JSON literal for the tests below. Text that fails to parse records a test failure that
// shows the text and yields a default Value, which reads as null, so the calling test carries on
// instead of dereferencing an empty result.
Value J(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? std::move(*v) : Value();
}

// ---- logging captured into a temporary log directory -------------------------

class LogCapture {
 public:
  // Points logging at a fresh directory for one test. Logging is reset first so that whatever an
  // earlier test set up does not carry over. mkdtemp rewrites the X characters in place, which is
  // why tmpl is a writable array and not a pointer to a literal.
  LogCapture() {
    log::reset_logging_for_tests();
    char tmpl[] = "/tmp/zelto_stock_readers.XXXXXX";
    if (::mkdtemp(tmpl) != nullptr) root_ = tmpl;
    auto r = log::setup_logging_with(root_ / "log", [] { return log::system_local_time(); }, 2);
    EXPECT_TRUE(r.has_value());
  }
  // Logging is reset before the directory is deleted, so the capture's own setup is gone by the
  // time its files are. The error_code overload of remove_all reports a filesystem error through
  // ec; an exception leaving a destructor would end the test program.
  ~LogCapture() {
    log::reset_logging_for_tests();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // "LEVEL target] message" of every program-file line written since the last call.
  std::vector<std::string> take() {
    // Each call reads the log from the start again and returns only the lines past seen_. A test
    // therefore calls take() once before the step it measures, to discard what is already there,
    // and once after it.
    std::vector<std::string> all;
    for (const auto& text : testing::program_log_lines(root_ / "log")) {
      // "[date time offset LEVEL target] message": drop the three time pieces.
      std::size_t pos = 0;
      // Steps from space to space. In "[d t o INFO x] m" the finds land on 2, 4 and 6, and the
      // text from 7 on is "INFO x] m". A line with fewer than three spaces ends the loop with npos
      // and is kept whole.
      for (int i = 0; i < 3 && pos != std::string::npos; ++i) pos = text.find(' ', pos + 1);
      all.push_back(pos == std::string::npos ? text : text.substr(pos + 1));
    }
    // With 3 lines returned earlier and 5 in the log now, this takes the last two. It relies on
    // the log only growing between calls: seen_ must not exceed all.size().
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }

 private:
  fs::path root_;
  // Count of log lines already handed out by take(); it moves forward even when a caller ignores
  // the returned lines.
  std::size_t seen_ = 0;
};

// What take() leaves in front of a message logged by the code readers. Expected lines are built as
// this prefix plus the message and compared whole, so a changed level or target fails the tests as
// well as a changed text.
constexpr std::string_view kUtils = "INFO sdk_core::zelto::models::utils] ";
// The same kind of prefix for lines logged by the market type rule, which uses a different target
// from the code readers.
constexpr std::string_view kOrderResult = "INFO sdk_core::zelto::models::stock::order_result] ";

// The outcome of one reader call as a text: the variant name, "None", or
// "error: " and the read error's text.
template <class T>
std::string outcome(const json::ReadResult<T>& r) {
  // The error case has to leave first, because the branches below dereference r, and that needs a
  // held value.
  if (!r) return "error: " + r.error().text;
  // Decides at compile time whether the reader yields an optional. If it does, r needs two
  // dereferences to reach the code, and an empty optional becomes "None"; a plain value has no
  // has_value member and takes the other branch.
  if constexpr (requires { r->has_value(); }) {
    if (!r->has_value()) return "None";
    return std::string(wire::log_text(**r));
  } else {
    return std::string(wire::log_text(*r));
  }
}

using CodeReader = std::function<std::string(const Value&)>;
// The readers return different result types. Wrapping each in a lambda that passes through
// outcome() gives them one signature, Value to text, so they can sit in the same table or array.
#define READER(fn) CodeReader([](const Value& v) { return outcome(fn(v)); })

// ---- wire-code field readers ---------------------------------------------------

TEST(CodeReaders, TablesAndTheirLogLines) {
  // Runs codes through the readers and checks both the variant and the log line. Known codes log
  // nothing. The others split in two: some are recognised but give UnSupported, the rest give
  // UnDefined. For read_bs_action, 101 and 102 are UnSupported while their neighbours 100 and 103
  // are UnDefined.
  LogCapture logs;
  const CodeReader bs = READER(read_bs_action), obs = READER(read_option_bs_action),
                   ot = READER(read_order_type), oot = READER(read_option_order_type),
                   fot = READER(read_futopt_order_type),
                   ofot = READER(read_option_futopt_order_type),
                   tif = READER(read_option_time_in_force), pt = READER(read_price_type_code),
                   fpt = READER(read_option_price_type_code), cp = READER(read_option_call_put),
                   oto = READER(read_option_one_or_two_code);
  // The table shows where readers differ on the same code. 15 is UnSupported for
  // read_price_type_code but RangeMarket for read_option_price_type_code, and 1 is LimitUp for the
  // first but UnSupported for the second. Code 3 is an error from read_option_call_put but
  // UnDefined from read_option_one_or_two_code, with the same log line.
  struct Case {
    // A pointer into the named readers above, so those must outlive the table; rows that share a
    // reader do not copy the std::function.
    const CodeReader* reader;
    std::string_view input;
    std::string result;
    std::string log;  // empty: no line
  } cases[] = {
      {&bs, "1", "Buy", ""},
      {&bs, "2", "Sell", ""},
      {&bs, "3", "UnSupported", "3, parse BSAction UnSupported Enum"},
      {&bs, "11", "UnSupported", "11, parse BSAction UnSupported Enum"},
      {&bs, "12", "UnSupported", "12, parse BSAction UnSupported Enum"},
      {&bs, "101", "UnSupported", "101, parse BSAction UnSupported Enum"},
      {&bs, "102", "UnSupported", "102, parse BSAction UnSupported Enum"},
      {&bs, "0", "UnDefined", "0, parse BSAction Undefined Enum"},
      {&bs, "-1", "UnDefined", "-1, parse BSAction Undefined Enum"},
      {&bs, "100", "UnDefined", "100, parse BSAction Undefined Enum"},
      {&bs, "103", "UnDefined", "103, parse BSAction Undefined Enum"},
      {&obs, "2", "Sell", ""},
      {&obs, "7", "UnDefined", "7, parse BSAction Undefined Enum"},
      {&ot, "0", "Stock", ""},
      {&ot, "3", "Margin", ""},
      {&ot, "4", "Short", ""},
      {&ot, "6", "SBL", ""},
      {&ot, "10", "DayTrade", ""},
      {&ot, "5", "UnSupported", "5, parse OrderType UnSupported Enum"},
      {&ot, "13", "UnSupported", "13, parse OrderType UnSupported Enum"},
      {&oot, "14", "UnSupported", "14, parse OrderType UnSupported Enum"},
      {&oot, "7", "UnDefined", "7, parse OrderType Undefined Enum"},
      {&fot, "0", "New", ""},
      {&fot, "1", "Close", ""},
      {&fot, "2", "Auto", ""},
      {&fot, "4", "FdayTrade", ""},
      {&fot, "3", "UnSupported", "3, parse FutOptOrderType UnSupported Enum"},
      {&ofot, "9", "UnSupported", "9, parse FutOptOrderType UnSupported Enum"},
      {&ofot, "5", "UnDefined", "5, parse FutOptOrderType Undefined Enum"},
      {&tif, "0", "ROD", ""},
      {&tif, "10", "FOK", ""},
      {&tif, "20", "IOC", ""},
      {&tif, "100", "UnSupported", "100, parse TimeInForce UnSupported Enum"},
      {&tif, "30", "UnDefined", "30, parse TimeInForce Undefined Enum"},
      {&tif, "7", "UnDefined", "7, parse TimeInForce Undefined Enum"},
      {&pt, "0", "Limit", ""},
      {&pt, "10", "Market", ""},
      {&pt, "1", "LimitUp", ""},
      {&pt, "2", "LimitDown", ""},
      {&pt, "21", "Reference", ""},
      {&pt, "15", "UnSupported", "15, parse PriceType UnSupported Enum"},
      {&pt, "40", "UnSupported", "40, parse PriceType UnSupported Enum"},
      {&pt, "41", "UnSupported", "41, parse PriceType UnSupported Enum"},
      {&pt, "3", "UnDefined", "3, parse PriceType Undefined Enum"},
      {&fpt, "0", "Limit", ""},
      {&fpt, "10", "Market", ""},
      {&fpt, "15", "RangeMarket", ""},
      {&fpt, "21", "Reference", ""},
      {&fpt, "1", "UnSupported", "1, parse FutOptPriceType UnSupported Enum"},
      {&fpt, "2", "UnSupported", "2, parse FutOptPriceType UnSupported Enum"},
      {&fpt, "41", "UnSupported", "41, parse FutOptPriceType UnSupported Enum"},
      {&fpt, "20", "UnDefined", "20, parse FutOptPriceType Undefined Enum"},
      {&cp, "1", "Call", ""},
      {&cp, "2", "Put", ""},
      {&cp, "3", "error: 3 parse CallPut to Enum error", "3, parse CallPut Undefined Enum"},
      {&cp, "-4", "error: -4 parse CallPut to Enum error", "-4, parse CallPut Undefined Enum"},
      {&oto, "1", "Call", ""},
      {&oto, "2", "Put", ""},
      {&oto, "3", "UnDefined", "3, parse CallPut Undefined Enum"},
  };
  // Drops lines written before the loop, so the first case sees only its own.
  logs.take();
  for (const auto& c : cases) {
    EXPECT_EQ((*c.reader)(J(c.input)), c.result) << c.input;
    const auto lines = logs.take();
    if (c.log.empty()) {
      EXPECT_TRUE(lines.empty()) << c.input << ": " << (lines.empty() ? "" : lines[0]);
    } else {
      // Stops the test when the count is not one, because the next line indexes lines[0].
      ASSERT_EQ(lines.size(), 1u) << c.input;
      EXPECT_EQ(lines[0], std::string(kUtils) + c.log);
    }
  }
}

// Only integers that fit i64 count as codes, so 1.0 is refused although it is a whole number, and
// so is the string "1". 9223372036854775808 is 2^63, one above the i64 maximum, and is reported as
// an invalid value, not an invalid type. The two groups of readers differ only on null.
TEST(CodeReaders, ValuesThatAreNotCodes) {
  const CodeReader required[] = {READER(read_bs_action), READER(read_order_type),
                                 READER(read_futopt_order_type)};
  const CodeReader optional[] = {
      READER(read_option_bs_action),       READER(read_option_order_type),
      READER(read_option_futopt_order_type), READER(read_option_time_in_force),
      READER(read_price_type_code),        READER(read_option_price_type_code),
      READER(read_option_call_put),        READER(read_option_one_or_two_code)};
  struct Case {
    std::string_view input;
    std::string error;
  } bad[] = {
      {"1.0", "error: invalid type: floating point `1.0`, expected i64"},
      {"\"1\"", "error: invalid type: string \"1\", expected i64"},
      {"true", "error: invalid type: boolean `true`, expected i64"},
      {"[1]", "error: invalid type: sequence, expected i64"},
      {"9223372036854775808", "error: invalid value: integer `9223372036854775808`, expected i64"},
  };
  for (const auto& reader : required) {
    for (const auto& c : bad) EXPECT_EQ(reader(J(c.input)), c.error) << c.input;
    // A required reader treats null as a wrong type, while the optional readers below turn it into
    // "None" without an error.
    EXPECT_EQ(reader(Value()), "error: invalid type: null, expected i64");
  }
  for (const auto& reader : optional) {
    for (const auto& c : bad) EXPECT_EQ(reader(J(c.input)), c.error) << c.input;
    EXPECT_EQ(reader(Value()), "None");
  }
}

TEST(CodeReaders, NoLineBelowInfo) {
  LogCapture logs;
  logs.take();
  // Codes 7 and 3 each write an Info line in the table test above. With the maximum level at Warn
  // the results must stay the same, including the error from read_option_call_put, and only the
  // lines disappear.
  log::detail::max_level.store(static_cast<int>(log::Level::Warn));
  EXPECT_EQ(outcome(read_bs_action(J("7"))), "UnDefined");
  EXPECT_EQ(outcome(read_option_call_put(J("3"))), "error: 3 parse CallPut to Enum error");
  EXPECT_TRUE(logs.take().empty());
}

// Numbers become text by way of a double. A whole value loses its fraction, so 1500.0 gives
// "1500", and large values come out in plain digits, so 1e21 gives a 1 and 21 zeros.
// read_option_number_text accepts only i64 input but prints it through a double too:
// 123456789012345678 becomes "123456789012345680".
TEST(NumberReaders, TextsTenthsAndTheirErrors) {
  struct Case {
    std::string_view input;
    // The option_text column differs from the others for input that is not an i64.
    // 18446744073709551615 prints as a double in the first two columns but is out of range there,
    // and null is an error, an empty text and "None" in turn.
    std::string number_text, or_empty, option_text;
  } cases[] = {
      {"6460", "6460", "6460", "6460"},
      {"1500.0", "1500", "1500", "error: invalid type: floating point `1500.0`, expected i64"},
      {"12.5", "12.5", "12.5", "error: invalid type: floating point `12.5`, expected i64"},
      {"0.1", "0.1", "0.1", "error: invalid type: floating point `0.1`, expected i64"},
      {"-3", "-3", "-3", "-3"},
      {"1e21", "1000000000000000000000", "1000000000000000000000",
       "error: invalid type: floating point `1e21`, expected i64"},
      {"123456789012345678", "123456789012345680", "123456789012345680", "123456789012345680"},
      // Integers beyond 2^53 read as their double, written with its shortest digits.
      {"4611686018427387905", "4611686018427388000", "4611686018427388000",
       "4611686018427388000"},
      {"-9223372036854775808", "-9223372036854776000", "-9223372036854776000",
       "-9223372036854776000"},
      {"18446744073709551615", "18446744073709552000", "18446744073709552000",
       "error: invalid value: integer `18446744073709551615`, expected i64"},
      {"1e23", "100000000000000000000000", "100000000000000000000000",
       "error: invalid type: floating point `1e23`, expected i64"},
      {"null", "error: invalid type: null, expected f64", "", "None"},
      {"\"5\"", "error: invalid type: string \"5\", expected f64",
       "error: invalid type: string \"5\", expected f64",
       "error: invalid type: string \"5\", expected i64"},
  };
  // Works like outcome(), except that the value held is already a string and needs no log_text
  // call.
  auto text = [](const auto& r) -> std::string {
    if (!r) return "error: " + r.error().text;
    if constexpr (requires { r->has_value(); }) {
      return r->has_value() ? **r : "None";
    } else {
      return *r;
    }
  };
  for (const auto& c : cases) {
    const Value v = J(c.input);
    EXPECT_EQ(text(read_number_text(v)), c.number_text) << c.input;
    EXPECT_EQ(text(read_number_text_or_empty(v)), c.or_empty) << c.input;
    // Shares the or_empty column: for this table read_number_text_u64 behaves just like
    // read_number_text_or_empty, so it also takes -3, 12.5 and null.
    EXPECT_EQ(text(read_number_text_u64(v)), c.or_empty) << c.input;
    EXPECT_EQ(text(read_option_number_text(v)), c.option_text) << c.input;
  }
  // The reader turns a count of tenths into a value, so 125 gives 12.5. EXPECT_EQ compares doubles
  // exactly, with no tolerance.
  EXPECT_EQ(*read_option_tenths(J("125")), 12.5);
  EXPECT_EQ(*read_option_tenths(J("12345")), 1234.5);
  EXPECT_EQ(*read_option_tenths(J("0")), 0.0);
  // A sensitive case for the arithmetic: 7 divided by 10 is the same double as the literal 0.7,
  // whereas 7 times 0.1 is 0.7000000000000001 and would fail.
  EXPECT_EQ(*read_option_tenths(J("7")), 0.7);
  // Null is a successful read that holds no value, so the outer result is dereferenced before the
  // inner optional is asked.
  EXPECT_FALSE(read_option_tenths(J("null"))->has_value());
  EXPECT_EQ(read_option_tenths(J("\"x\"")).error().text, "invalid type: string \"x\", expected f64");
}

// ---- the stock order record ----------------------------------------------------

// One order with every key, an extra report key and a one-entry history.
constexpr std::string_view kOrderObject = R"({
  "_oxtp": 15, "domn": 1, "date": "2023/10/16", "lino": 0, "sess": 0,
  "txse": "00000000001", "comp": 6460, "sett": "0123456", "comm": "x0001", "asty": 1,
  "mark": "TAIEX", "symb": "2881", "losh": 1, "txpt": 0, "txpr": 25.5, "txsh": 3000,
  "txcn": 0, "txst": 1, "ttst": 14, "txtr": 0, "ttpt": 0, "txvp": 25.0, "txun": 1000,
  "txvs": 2000, "txex": 1000, "txem": 25500.5, "ttov": 3000, "ttor": 25.5, "clor": "note",
  "tttm": "10:00:01", "txtm": "09:00:00", "ttec": "B", "txec": null,
  "XBFTXSTTS": {"XBFTXSTTS": [{"tttp": 10, "tttm": "10:00:01", "ttov": 2000, "ttva": 1000,
                               "ttor": 25, "ttra": 24.5, "ttst": 10, "ttec": null}]},
  "txen": "extra", "tten": "x", "ttck": "9090"})";

// The same order in array form.
constexpr std::string_view kOrderArray = R"([15, 1, "2023/10/16", 0, 0, "00000000001", 6460,
  "0123456", "x0001", 1, "TAIEX", "2881", 1, 0, 25.5, 3000, 0, 1, 14, 0, 0, 25.0, 1000, 2000,
  1000, 25500.5, 3000, 25.5, "note", "10:00:01", "09:00:00", "B", null,
  [[[10, "10:00:01", 2000, 1000, 25, 24.5, 10, null]]]])";

// Several lines are derived from kOrderObject and not copied. The number 6460 prints as a quoted
// text, status 4 comes from ttst 14, filled_money 25501 is 25500.5 rounded, and error_message is
// ttec's "B" because txec is null. The 25.0 in txvp prints as 25, without a fraction.
constexpr std::string_view kOrderPretty = R"(OrderResult {
    function_type: 15,
    date: "2023/10/16",
    seq_no: "00000000001",
    branch_no: "6460",
    account: "0123456",
    order_no: "x0001",
    asset_type: 1,
    market: "TAIEX",
    market_type: Common,
    stock_no: "2881",
    buy_sell: Buy,
    price_type: Limit,
    price: 25.5,
    quantity: 3000,
    time_in_force: ROD,
    order_type: Stock,
    is_pre_order: false,
    status: 4,
    after_price_type: Limit,
    after_price: 25,
    unit: 1000,
    after_qty: 2000,
    filled_qty: 1000,
    filled_money: 25501,
    before_qty: 3000,
    before_price: 25.5,
    user_def: "note",
    last_time: "10:00:01",
    details: [
        OrderDetail {
            function_type: 10,
            modified_time: "10:00:01",
            before_qty: 2000,
            after_qty: 1000,
            before_price: 25,
            after_price: 24.5,
            filled_money: None,
            status: 10,
            err_msg: None,
        },
    ],
    error_message: "B",
})";

// The order that kOrderObject and kOrderArray must both turn into, as a value. The list reply test
// compares against it too, so a change to either literal has to be matched here and in
// kOrderPretty.
OrderResult expected_order() {
  OrderResult r;
  r.function_type = 15;
  r.date = "2023/10/16";
  r.seq_no = "00000000001";
  r.branch_no = "6460";
  r.account = "0123456";
  r.order_no = "x0001";
  r.asset_type = 1;
  r.market = "TAIEX";
  r.market_type = wire::MarketType::Common;
  r.stock_no = "2881";
  r.buy_sell = wire::BSAction::Buy;
  r.price_type = wire::PriceType::Limit;
  r.price = 25.5;
  r.quantity = 3000;
  r.time_in_force = wire::TimeInForce::ROD;
  r.order_type = wire::OrderType::Stock;
  r.is_pre_order = false;
  // Derived from ttst 14, which is reported as 4; txst, which is 1, is not used when ttst is
  // present.
  r.status = 4;
  r.after_price_type = wire::PriceType::Limit;
  r.after_price = 25.0;
  r.unit = 1000;
  r.after_qty = 2000;
  r.filled_qty = 1000;
  // txem is 25500.5, and a half rounds away from zero.
  r.filled_money = 25501;
  r.before_qty = 3000;
  r.before_price = 25.5;
  r.user_def = "note";
  r.last_time = "10:00:01";
  // Positional values, so they must follow the member order of OrderDetail. The empty slot before
  // the status is filled_money, which stays unset because the entry's function type is 10; only 50
  // sets it.
  r.details = std::vector<OrderDetail>{
      OrderDetail{10, "10:00:01", 2000, 1000, 25.0, 24.5, std::nullopt, 10, std::nullopt}};
  r.error_message = "B";
  return r;
}

// The object form carries keys the record does not use, such as txen and ttck, which must be
// ignored. The array form has no keys and relies on its 34 elements standing in the record's field
// order.
TEST(StockOrderRecord, ObjectAndArrayFormsGiveTheSameResult) {
  auto from_object = testing::both<OrderResult>(J(kOrderObject));
  ASSERT_TRUE(from_object) << from_object.error().text;
  EXPECT_EQ(*from_object, expected_order());
  auto from_array = testing::both<OrderResult>(J(kOrderArray));
  ASSERT_TRUE(from_array) << from_array.error().text;
  EXPECT_EQ(*from_array, expected_order());
  EXPECT_EQ(base::pretty(*from_object), kOrderPretty);
}

TEST(StockOrderRecord, RequiredKeysAloneAndAMinimalArray) {
  // Reads the raw record without converting it, to see which fields were filled. The five keys
  // here are the required ones; comp arrives as a number and is already stored as text.
  auto r = OrderResultHidden::reader().read(
      J(R"({"domn": 1, "date": "d", "txse": "s", "comp": 6460, "sett": "a"})"));
  ASSERT_TRUE(r) << r.error().text;
  EXPECT_EQ(r->comp, "6460");
  EXPECT_FALSE(r->losh || r->txsh || r->txem || r->clor || r->XBFTXSTTS);
  // 33 elements: the history (and nothing else) may be left off.
  auto a = J(kOrderArray);
  // Index 33 is the last of the 34 elements, so only the history goes. A shorter array is refused,
  // as the 27-element case in the next test shows.
  a.erase(33);
  auto h = OrderResultHidden::reader().read(a);
  ASSERT_TRUE(h) << h.error().text;
  EXPECT_FALSE(h->XBFTXSTTS.has_value());
}

// Pins which error is reported when an input has several faults. Missing fields are named in
// record order, not byte order: without domn and comp the message names domn, although comp sorts
// first.
TEST(StockOrderRecord, ReadErrors) {
  const std::string required = R"("domn": 1, "date": "d", "txse": "s", "comp": 6460, "sett": "a")";
  // Puts the extra key after the five required ones. When it repeats one of them, as with domn,
  // date or the like, the later value is the one read, which is how a single required key is given
  // a bad value.
  auto with = [&](std::string extra) { return "{" + required + ", " + extra + "}"; };
  // For wrong values, "comp" sorts before "date" and "_oxtp" before "txsh", so those errors win.
  // In the row with XBFTXSTTS the capital X sorts first, but a bad history is dropped, so ttov
  // reports. For arrays, [null] passes its first, optional element and runs out at the second,
  // while [null, null] fails there because domn must be an i32.
  struct Case {
    std::string input;
    std::string error;
  } cases[] = {
      {"\"x\"", "invalid type: string \"x\", expected struct OrderResultHidden"},
      {"null", "invalid type: null, expected struct OrderResultHidden"},
      {"5", "invalid type: integer `5`, expected struct OrderResultHidden"},
      {"{}", "missing field `domn`"},
      {R"({"domn": 1, "date": "d", "txse": "s", "sett": "a"})", "missing field `comp`"},
      {R"({"date": "d", "txse": "s", "sett": "a"})", "missing field `domn`"},
      {R"({"DOMN": 1, "date": "d", "txse": "s", "comp": 1, "sett": "a"})", "missing field `domn`"},
      // A wrong value beats a missing key; of two wrong values the first key in byte order wins.
      {R"({"date": 5})", "invalid type: integer `5`, expected a string"},
      {R"({"date": 5, "comp": "6460", "domn": 1})", "invalid type: string \"6460\", expected f64"},
      {R"({"txsh": 5.0, "_oxtp": "x"})", "invalid type: string \"x\", expected i32"},
      {R"({"txsh": 5.0, "XBFTXSTTS": 1, "ttov": 1.5})",
       "invalid type: floating point `1.5`, expected i64"},
      {with(R"("domn": 2147483648)"), "invalid value: integer `2147483648`, expected i32"},
      {with(R"("txsh": 5.0)"), "invalid type: floating point `5.0`, expected i64"},
      {with(R"("txsh": 9223372036854775808)"),
       "invalid value: integer `9223372036854775808`, expected i64"},
      {with(R"("txem": "1234")"), "invalid type: string \"1234\", expected f64"},
      {with(R"("losh": 1.0)"), "invalid type: floating point `1.0`, expected i64"},
      {with(R"("txpr": "25")"), "invalid type: string \"25\", expected f64"},
      {with(R"("date": null)"), "invalid type: null, expected a string"},
      {"[]", "invalid length 0, expected struct OrderResultHidden with 34 elements"},
      {"[null]", "invalid length 1, expected struct OrderResultHidden with 34 elements"},
      {"[null, null]", "invalid type: null, expected i32"},
  };
  for (const auto& c : cases) {
    auto r = testing::both<OrderResult>(J(c.input));
    ASSERT_FALSE(r) << c.input;
    EXPECT_EQ(r.error().text, c.error) << c.input;
  }
  // Array lengths: 27 elements end at ttor; 35 fail after every field read,
  // unless an element fails first.
  auto a = J(kOrderArray);
  // Copies the first 27 elements, leaving the last seven off. Unlike a missing history alone, this
  // is an invalid length.
  Value short27(a.begin(), a.begin() + 27);
  EXPECT_EQ(testing::both<OrderResult>(short27).error().text,
            "invalid length 27, expected struct OrderResultHidden with 34 elements");
  Value long35 = a;
  long35.push_back(1);
  EXPECT_EQ(testing::both<OrderResult>(long35).error().text,
            "invalid length 35, expected fewer elements in array");
  // Index 15 holds txsh, which must be an i64. The array still has 35 elements, yet the element's
  // error replaces the length error because elements are read before the surplus is noticed.
  long35[15] = 5.0;
  EXPECT_EQ(testing::both<OrderResult>(long35).error().text,
            "invalid type: floating point `5.0`, expected i64");
}

// Quantities are kept as 64-bit values with their sign. 3000000000 is above the 32-bit signed
// maximum, and 4294967296 is 2^32, which would become 0 if cut to 32 bits. The money -12.5 rounds
// away from zero to -13.
TEST(StockOrderRecord, NegativeAndLargeQuantitiesRead) {
  auto r = testing::both<OrderResult>(J(
      R"({"domn": 1, "date": "d", "txse": "s", "comp": 1, "sett": "a", "txsh": -5,
          "txvs": 3000000000, "txex": 4294967296, "ttov": -1, "txem": -12.5})"));
  ASSERT_TRUE(r) << r.error().text;
  EXPECT_EQ(r->quantity, -5);
  EXPECT_EQ(r->after_qty, 3000000000);
  EXPECT_EQ(r->filled_qty, 4294967296);
  EXPECT_EQ(r->before_qty, -1);
  EXPECT_EQ(r->filled_money, -13);
}

// An unknown code does not fail the order: each field gets UnSupported or UnDefined, and a line is
// logged. domn 1 with lino and sess 0 is the Common market case, which logs nothing, so the five
// lines expected below all come from the codes.
TEST(StockOrderRecord, UnknownCodesGiveVariantsAndLogLines) {
  LogCapture logs;
  logs.take();
  auto r = testing::both<OrderResult>(J(
      R"({"domn": 1, "lino": 0, "sess": 0, "date": "d", "txse": "s", "comp": 1, "sett": "a",
          "losh": 3, "txpt": 15, "txtr": 5, "txcn": 7, "ttpt": 99})"));
  ASSERT_TRUE(r) << r.error().text;
  EXPECT_EQ(r->buy_sell, wire::BSAction::UnSupported);
  EXPECT_EQ(r->price_type, wire::PriceType::UnSupported);
  EXPECT_EQ(r->order_type, wire::OrderType::UnSupported);
  EXPECT_EQ(r->time_in_force, wire::TimeInForce::UnDefined);
  EXPECT_EQ(r->after_price_type, wire::PriceType::UnDefined);
  // Keys are visited in byte order: losh, ttpt, txcn, txpt, txtr.
  const std::string u(kUtils);
  // The order differs from the input text, where txpt comes before ttpt. Comparing the whole
  // vector also catches an additional or repeated line.
  EXPECT_EQ(logs.take(), (std::vector<std::string>{
                             u + "3, parse BSAction UnSupported Enum",
                             u + "99, parse PriceType Undefined Enum",
                             u + "7, parse TimeInForce Undefined Enum",
                             u + "15, parse PriceType UnSupported Enum",
                             u + "5, parse OrderType UnSupported Enum"}));
}

TEST(StockOrderRecord, AFastReadWritesItsLogLinesOnlyWhenItHolds) {
  LogCapture logs;
  logs.take();
  auto read_text = [](std::string_view text) {
    // Offers two ways to read the same text. The first callback works on the fast value and the
    // second on a parsed Value; the second is needed only when the first gives no answer.
    return json::read_fast_or_value(
        text,
        [](const json::FastValue& v) -> std::optional<json::ReadResult<OrderResult>> {
          auto r = OrderResult::deserialize(v);
          // An empty optional means the fast read has no answer, which hands over to the value
          // read. Returning the failed result instead would make its error the final one.
          if (!r) return std::nullopt;
          return r;
        },
        [](std::optional<Value> v) { return OrderResult::deserialize(std::move(*v)); });
  };
  // The object is left open on purpose: each use below appends either a closing brace or one more
  // key and the brace.
  const std::string head = R"({"domn": 1, "lino": 0, "sess": 0, "date": "d", "txse": "s",
                                "comp": 1, "sett": "a", "losh": 3, "txtr": 5)";
  const std::string u(kUtils);
  const std::vector<std::string> lines = {u + "3, parse BSAction UnSupported Enum",
                                          u + "5, parse OrderType UnSupported Enum"};
  ASSERT_TRUE(read_text(head + "}"));
  EXPECT_EQ(logs.take(), lines);
  // txvs fails after both codes were read (keys in byte order): the fast read
  // fails, the value read gives the error, and each line is written once.
  EXPECT_EQ(read_text(head + R"(, "txvs": 1.5})").error().text,
            "invalid type: floating point `1.5`, expected i64");
  // Both reads meet the codes in losh and txtr before txvs fails. Lines from the abandoned fast
  // read must be discarded, or the log would hold four lines instead of two.
  EXPECT_EQ(logs.take(), lines);
}

// The type is settled in three steps: a lookup on domn, lino and sess, then an override for the
// mark "TAIEMG", then a check for missing values. A later step changes the type but does not take
// back a line logged by an earlier one.
TEST(StockOrderConversion, MarketTypeRule) {
  LogCapture logs;
  using wire::MarketType;
  using O = std::optional<std::int32_t>;
  const std::string U = std::string(kOrderResult) + "unsupported MarketType. ";
  const std::string D = std::string(kOrderResult) + "undefined MarketType. ";
  // For domn 1, lino 20 means IntradayOdd in sess 0, Odd in sess 1 and UnDefined in sess 2. The
  // override turns IntradayOdd into EmgOdd and Common into Emg, and needs the exact mark:
  // "TAIEMGX" and "taiemg" change nothing. A missing lino is looked up as 0, so the row without
  // lino in sess 1 logs "lino=0, sess=1" and still ends as UnSupported.
  struct Case {
    std::int32_t domn;
    O lino, sess;
    std::optional<std::string> mark;
    MarketType type;
    std::string log;
  } cases[] = {
      {1, 0, 0, {}, MarketType::Common, ""},
      {1, 20, 0, {}, MarketType::IntradayOdd, ""},
      {1, 30, 0, {}, MarketType::Fixing, ""},
      {1, 40, 0, {}, MarketType::UnSupported, U + "domn=1, lino=40, sess=0"},
      {1, 25, 0, {}, MarketType::UnDefined, D + "domn=1, lino=25, sess=0"},
      {1, 20, 1, {}, MarketType::Odd, ""},
      {1, 0, 1, {}, MarketType::UnDefined, D + "domn=1, lino=0, sess=1"},
      {1, 80, 1, {}, MarketType::UnSupported, U + "domn=1, lino=80, sess=1"},
      {1, 20, 2, {}, MarketType::UnDefined, D + "domn=1, lino=20, sess=2"},
      {1, 10, 2, {}, MarketType::UnSupported, U + "domn=1, lino=10, sess=2"},
      {1, 0, 60, {}, MarketType::UnSupported, U + "domn=1, lino=0, sess=60"},
      {3, 7, 50, {}, MarketType::UnSupported, U + "domn=3, lino=7, sess=50"},
      {2, 11, 0, {}, MarketType::UnSupported, U + "domn=2, lino=11, sess=0"},
      {2, 12, 5, {}, MarketType::UnSupported, U + "domn=2, lino=12, sess=5"},
      {2, 0, 0, {}, MarketType::UnDefined, D + "domn=2, lino=0, sess=0"},
      {3, 0, 0, {}, MarketType::UnDefined, D + "domn=3, lino=0, sess=0"},
      // The emerging-market override, even after a logged line.
      {1, 20, 0, "TAIEMG", MarketType::EmgOdd, ""},
      {1, 0, 0, "TAIEMG", MarketType::Emg, ""},
      {3, 0, 0, "TAIEMG", MarketType::Emg, D + "domn=3, lino=0, sess=0"},
      {1, 20, 0, "TAIEMGX", MarketType::IntradayOdd, ""},
      {1, 20, 0, "taiemg", MarketType::IntradayOdd, ""},
      // A missing lino or sess makes it UnSupported, whatever came before.
      {1, {}, 0, {}, MarketType::UnSupported, ""},
      {1, {}, 1, {}, MarketType::UnSupported, D + "domn=1, lino=0, sess=1"},
      {1, 20, {}, "TAIEMG", MarketType::UnSupported, ""},
  };
  logs.take();
  for (const auto& c : cases) {
    // Shows a missing lino or sess as -1 and a missing mark as "-", so a failure message tells a
    // missing value from a 0.
    const std::string label = std::to_string(c.domn) + "/" + std::to_string(c.lino.value_or(-1)) +
                              "/" + std::to_string(c.sess.value_or(-1)) + "/" +
                              c.mark.value_or("-");
    EXPECT_EQ(market_type_of(c.domn, c.lino, c.sess, c.mark), c.type) << label;
    const auto lines = logs.take();
    if (c.log.empty()) {
      EXPECT_TRUE(lines.empty()) << label;
    } else {
      EXPECT_EQ(lines, std::vector<std::string>{c.log}) << label;
    }
  }
}

TEST(StockOrderConversion, StatusPreOrderTimeMessageAndMoneyRules) {
  // Adds the given keys to a minimal valid order and converts it. If the read fails, that is
  // recorded and a default OrderResult is returned, so the remaining comparisons still run.
  auto read = [](std::string extra) {
    auto r = testing::both<OrderResult>(
        J(R"({"domn": 1, "date": "d", "txse": "s", "comp": 1, "sett": "a")" +
          (extra.empty() ? "" : ", " + extra) + "}"));
    EXPECT_TRUE(r) << extra;
    return r ? *r : OrderResult{};
  };
  using O = std::optional<std::int32_t>;
  // A positive ttst ending in 4 is reported as 4, so 14, 24 and 104 all give 4, while 15 is kept.
  // Negative codes are kept too: -14 stays -14. ttst wins over txst, txst is used when ttst is
  // missing, and with neither there is no status.
  const std::pair<std::string, O> status[] = {
      {R"("ttst": 14)", 4},  {R"("ttst": 24)", 4},  {R"("ttst": 104)", 4},
      {R"("ttst": 15)", 15}, {R"("ttst": -4)", -4}, {R"("ttst": -14)", -14},
      {R"("ttst": 4, "txst": 9)", 4}, {R"("txst": 3)", 3}, {"", std::nullopt},
  };
  for (const auto& [extra, want] : status) EXPECT_EQ(read(extra).status, want) << extra;
  // Only a txst of 0 marks a pre-order. A ttst of 0 does not count, and a missing txst is not
  // taken as 0.
  EXPECT_TRUE(read(R"("txst": 0)").is_pre_order);
  EXPECT_FALSE(read(R"("txst": 1)").is_pre_order);
  EXPECT_FALSE(read(R"("ttst": 0)").is_pre_order);
  EXPECT_FALSE(read("").is_pre_order);
  // For the time, tttm is preferred, then txtm, then an empty text.
  EXPECT_EQ(read(R"("tttm": "a", "txtm": "b")").last_time, "a");
  EXPECT_EQ(read(R"("txtm": "10:00")").last_time, "10:00");
  EXPECT_EQ(read("").last_time, "");
  // For the message the preference is the other way round from the time and status rules: the tx
  // key, txec, wins over the tt key, ttec. With neither, the message is absent and not an empty
  // text.
  EXPECT_EQ(read(R"("txec": "A", "ttec": "B")").error_message, "A");
  EXPECT_EQ(read(R"("ttec": "B")").error_message, "B");
  EXPECT_EQ(read("").error_message, std::nullopt);
  using L = std::optional<std::int64_t>;
  // Halves round away from zero: 12.5 gives 13, where rounding to even would give 12, and -2.5
  // gives -3. Values beyond the 64-bit range are clamped to its ends, because converting such a
  // double to an integer directly is undefined in C++.
  const std::pair<std::string, L> money[] = {
      {R"("txem": 1234.5)", 1235}, {R"("txem": 1234.4)", 1234}, {R"("txem": 12.5)", 13},
      {R"("txem": -2.5)", -3},     {R"("txem": 100)", 100},     {R"("txem": null)", std::nullopt},
      {R"("txem": 1e30)", INT64_MAX}, {R"("txem": -1e30)", INT64_MIN},
  };
  for (const auto& [extra, want] : money) EXPECT_EQ(read(extra).filled_money, want) << extra;
}

// A history that cannot be read never fails the order here; it leaves details unset. An empty list
// is different and gives an empty vector. One bad entry drops the whole history, even when the
// entry before it is good, as in the row with "TTTM".
TEST(StockOrderHistory, WrapperFormsAndLenience) {
  using Details = std::optional<std::vector<OrderDetail>>;
  // An entry with only its time set, the one value the history reader insists on; the other eight
  // members stay empty.
  const OrderDetail entry{std::nullopt, "t", std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt, std::nullopt,   std::nullopt, std::nullopt};
  struct Case {
    std::string_view history;
    Details details;
  } cases[] = {
      {R"({"XBFTXSTTS": []})", std::vector<OrderDetail>{}},
      {R"({"XBFTXSTTS": [{"tttm": "t"}]})", std::vector<OrderDetail>{entry}},
      {R"({"XBFTXSTTS": [{"tttm": "t"}], "extra": 1})", std::vector<OrderDetail>{entry}},
      {R"([[{"tttm": "t"}]])", std::vector<OrderDetail>{entry}},
      {R"([[[null, "t", null, null, null, null, null, null]]])", std::vector<OrderDetail>{entry}},
      {R"({})", std::nullopt},
      {R"({"XBFTXSTTS": null})", std::nullopt},
      {R"([null])", std::nullopt},
      {R"([])", std::nullopt},
      {R"(null)", std::nullopt},
      {R"("text")", std::nullopt},
      {R"(5)", std::nullopt},
      {R"({"XBFTXSTTS": {}})", std::nullopt},
      {R"([[{"tttm": "t"}], 1])", std::nullopt},
      {R"({"XBFTXSTTS": [{"tttm": "t"}, {"TTTM": "t"}]})", std::nullopt},
      {R"({"XBFTXSTTS": [{"tttmx": "t"}]})", std::nullopt},
      {R"({"XBFTXSTTS": [{"tttm": null}]})", std::nullopt},
      {R"({"XBFTXSTTS": [{"tttm": "t", "ttov": 1.5}]})", std::nullopt},
      {R"({"XBFTXSTTS": [{"tttm": "t", "tttp": 2147483648}]})", std::nullopt},
      {R"({"XBFTXSTTS": [[null, "t", null, null, null, null, null]]})", std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = testing::both<OrderResult>(
        J(R"({"domn": 1, "date": "d", "txse": "s", "comp": 1, "sett": "a", "XBFTXSTTS": )" +
          std::string(c.history) + "}"));
    // The order itself must read successfully in each row, whatever became of its history.
    ASSERT_TRUE(r) << c.history << ": " << r.error().text;
    EXPECT_EQ(r->details, c.details) << c.history;
  }
  // The readers themselves report what the order record drops.
  EXPECT_EQ(json::read<Wrapper>(J("[]")).error().text,
            "invalid length 0, expected struct Wrapper with 1 element");
  EXPECT_EQ(json::read<Wrapper>(J("\"x\"")).error().text,
            "invalid type: string \"x\", expected struct Wrapper");
  EXPECT_EQ(json::read<Wrapper>(J("[[], 1]")).error().text,
            "invalid length 2, expected fewer elements in array");
  EXPECT_EQ(json::read<Wrapper>(J(R"({"XBFTXSTTS": {}})")).error().text,
            "invalid type: map, expected a sequence");
  EXPECT_EQ(json::read<OrderDetailHidden>(J(R"({"ttov": 1})")).error().text,
            "missing field `tttm`");
  // Seven elements are one too few even though the eighth may be null. The order record is more
  // lenient, as its last element may be left off.
  EXPECT_EQ(json::read<OrderDetailHidden>(J("[1, \"t\", 1, 1, 1.0, 1.0, 1]")).error().text,
            "invalid length 7, expected struct OrderDetailHidden with 8 elements");
  EXPECT_EQ(
      json::read<OrderDetailHidden>(J("[1, \"t\", 1, 1, 1.0, 1.0, 1, null, 0]")).error().text,
      "invalid length 9, expected fewer elements in array");
  // A price may be written as an integer and is read as a double; a quantity may be negative.
  auto d = json::read<OrderDetailHidden>(J(R"({"tttm": "t", "ttor": 25, "ttov": -1})"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->ttor, 25.0);
  EXPECT_EQ(d->ttov, -1);
}

// For function type 50 the entry's ttor and ttra are amounts and not prices: each is divided by
// its quantity, and ttra is also kept as filled_money. For other types both are taken as prices
// unchanged, with no filled_money.
TEST(StockOrderHistory, DetailPricesForFunctionType50) {
  auto detail = [](std::string_view text) {
    auto h = json::read<OrderDetailHidden>(J(text));
    EXPECT_TRUE(h) << text;
    return OrderDetail::from_hidden(h ? *h : OrderDetailHidden{});
  };
  using D = std::optional<double>;
  // In the first row 1000 / 4 gives 250 before and 900 / 3 gives 300 after, with money 900.
  // Without quantities the type 50 row keeps 1000 and 900 undivided. With quantities of 0 both
  // prices are absent but the money stays. The last row has a zero quantity and no function type,
  // so nothing is divided and 1000 remains.
  struct Case {
    std::string_view entry;
    D before, after, money;
  } cases[] = {
      {R"({"tttm": "t", "tttp": 50, "ttor": 1000, "ttov": 4, "ttra": 900, "ttva": 3})", 250.0,
       300.0, 900.0},
      {R"({"tttm": "t", "tttp": 10, "ttor": 1000, "ttov": 4, "ttra": 900, "ttva": 3})", 1000.0,
       900.0, std::nullopt},
      {R"({"tttm": "t", "tttp": 50, "ttor": 1000, "ttra": 900})", 1000.0, 900.0, 900.0},
      {R"({"tttm": "t", "tttp": 50, "ttov": 4, "ttva": 3})", std::nullopt, std::nullopt,
       std::nullopt},
      // A zero quantity gives no price instead of inf or NaN.
      {R"({"tttm": "t", "tttp": 50, "ttor": 1000, "ttov": 0, "ttra": 900, "ttva": 0})",
       std::nullopt, std::nullopt, 900.0},
      {R"({"tttm": "t", "ttor": 1000, "ttov": 0})", 1000.0, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto d = detail(c.entry);
    EXPECT_EQ(d.before_price, c.before) << c.entry;
    EXPECT_EQ(d.after_price, c.after) << c.entry;
    EXPECT_EQ(d.filled_money, c.money) << c.entry;
  }
}

// The converters report two different failures. When the expected key path is not in the reply,
// the message is a fixed "no data" text; when something is there but cannot be read, the read
// error is placed inside a longer sentence.
TEST(StockOrderReplies, SingleAndListReplies) {
  const std::string order = R"({"domn": 1, "date": "d", "txse": "s", "comp": 1, "sett": "a"})";
  auto one = read_order_result(J(R"({"XBFTXORD": )" + order + "}"));
  ASSERT_TRUE(one) << one.error().display();
  EXPECT_EQ(one->seq_no, "s");
  EXPECT_EQ(read_order_result(J(R"({"XBFTXORDS": {}})")).error().display(), "查無資料");
  EXPECT_EQ(read_order_result(J("[1]")).error().display(), "查無資料");
  EXPECT_EQ(read_order_result(J(R"({"XBFTXORD": {"date": "d"}})")).error().display(),
            "回傳格式解析失敗, 原因 missing field `domn` 請洽所屬營業員");

  // The second entry is an array of 8 elements. It has the required values in their places but is
  // too short, and one such entry fails the whole list.
  auto list = read_order_results(J(R"({"XBFTXORDS": {"XBFTXORDS": [)" + order + ", " +
                                   R"([null, 2, "d2", null, null, "s2", 2, "a2"]]}})"));
  ASSERT_FALSE(list);  // an array of 8 is too short
  EXPECT_EQ(list.error().display(),
            "回傳格式解析失敗, 原因 invalid length 8, expected struct OrderResultHidden with 34 "
            "elements 請洽所屬營業員");
  // Object and array entries may be mixed in one list, and the results keep the order of the
  // reply.
  auto two = read_order_results(J(R"({"XBFTXORDS": {"XBFTXORDS": [)" + order + ", " +
                                  std::string(kOrderArray) + "]}}"));
  ASSERT_TRUE(two) << two.error().display();
  ASSERT_EQ(two->size(), 2u);
  EXPECT_EQ((*two)[1], expected_order());
  // An empty list is a success with no orders. It is the missing list, two checks further down,
  // that gives the "no data" message.
  auto empty = read_order_results(J(R"({"XBFTXORDS": {"XBFTXORDS": []}})"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(read_order_results(J(R"({"XBFTXORDS": {}})")).error().display(), "查無資料");
  EXPECT_EQ(read_order_results(J(R"({"XBFTXORDS": {"XBFTXORDS": {}}})")).error().display(),
            "回傳格式解析失敗, 原因 invalid type: map, expected a sequence 請洽所屬營業員");
  // Two good orders come before the bad one, and they are not returned: the result is either the
  // full list or the error.
  auto third_bad = read_order_results(J(R"({"XBFTXORDS": {"XBFTXORDS": [)" + order + ", " + order +
                                        R"(, {"domn": 1, "txse": "s", "comp": 1, "sett": "a"}]}})"));
  EXPECT_EQ(third_bad.error().display(),
            "回傳格式解析失敗, 原因 missing field `date` 請洽所屬營業員");
}

TEST(StockOrderPrinted, OptionalValuesFloatsAndDetails) {
  // Starts from a default record, so the fields not set below show how absent values print: an
  // optional as None and the plain last_time text as a pair of quotes.
  OrderResult r;
  r.date = "2023/10/16";
  r.market_type = wire::MarketType::Common;
  r.buy_sell = wire::BSAction::Sell;
  r.price = 12.0;
  r.details = std::vector<OrderDetail>{};
  const std::string pretty = base::pretty(r);
  for (std::string_view line : {"    price: 12,\n", "    quantity: None,\n", "    buy_sell: Sell,\n",
                                "    details: [],\n", "    function_type: None,\n",
                                "    is_pre_order: false,\n", "    last_time: \"\",\n"}) {
    EXPECT_NE(pretty.find(line), std::string::npos) << line;
  }
  r.price = 12.5;
  r.buy_sell.reset();
  EXPECT_NE(base::pretty(r).find("    price: 12.5,\n    quantity: None,\n"), std::string::npos);
  EXPECT_NE(base::pretty(r).find("    buy_sell: None,\n"), std::string::npos);

  // The one-line form keeps the detail list in its multi-line layout.
  auto full = testing::both<OrderResult>(J(kOrderObject));
  ASSERT_TRUE(full);
  // Repeats the one detail so that the expected text below also pins how consecutive entries are
  // joined.
  full->details->push_back(full->details->front());
  const std::string line = base::printed(*full);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // check. The record's own fields are on one line here, unlike in base::pretty.
  EXPECT_EQ(line.rfind("OrderResult { function_type: 15, date: \"2023/10/16\", ", 0), 0u) << line;
  const std::string detail =
      "    OrderDetail {\n        function_type: 10,\n        modified_time: \"10:00:01\",\n"
      "        before_qty: 2000,\n        after_qty: 1000,\n        before_price: 25,\n"
      "        after_price: 24.5,\n        filled_money: None,\n        status: 10,\n"
      "        err_msg: None,\n    },\n";
  EXPECT_NE(line.find("last_time: \"10:00:01\", details: [\n" + detail + detail +
                      "], error_message: \"B\" }"),
            std::string::npos)
      << line;
}

// ---- stock fills -------------------------------------------------------------

constexpr std::string_view kFillObject = R"({"date": "20231016", "comp": 6460, "sett": "0123456",
  "comm": "x0001", "symb": "2881", "losh": 1, "txtr": 0, "txse": null, "fxse": "00000001",
  "agpr": 35.5, "agsh": 1000, "fxpr": 35.5, "fxtm": "10:00:00.000", "domn": 1, "datex": 1})";
// The fourteen elements in field order. The final null stands for clor, which kFillObject simply
// lacks; in the array form it must be written out, because 13 elements are refused.
constexpr std::string_view kFillArray = R"(["20231016", 6460, "0123456", "x0001", "2881", 1, 0,
  null, "00000001", 35.5, 1000, 35.5, "10:00:00.000", null])";
constexpr std::string_view kFillPretty = R"(FilledData {
    date: "20231016",
    branch_no: "6460",
    account: "0123456",
    order_no: "x0001",
    stock_no: "2881",
    buy_sell: Buy,
    order_type: Stock,
    seq_no: None,
    filled_no: "00000001",
    filled_avg_price: 35.5,
    filled_qty: 1000,
    filled_price: 35.5,
    filled_time: "10:00:00.000",
    user_def: None,
})";

// The members are given by position, so this list must follow the declaration order of FilledData.
// Both fill literals convert to this value, and the history reply test compares each returned fill
// with it.
FilledData expected_fill() {
  return FilledData{"20231016",  "6460", "0123456",      "x0001", "2881",       wire::BSAction::Buy,
                    wire::OrderType::Stock, std::nullopt, "00000001", 35.5, 1000, 35.5,
                    "10:00:00.000", std::nullopt};
}

TEST(StockFills, ObjectAndArrayForms) {
  auto o = testing::both<FilledData>(J(kFillObject));
  ASSERT_TRUE(o) << o.error().text;
  EXPECT_EQ(*o, expected_fill());
  auto a = testing::both<FilledData>(J(kFillArray));
  ASSERT_TRUE(a) << a.error().text;
  EXPECT_EQ(*a, expected_fill());
  EXPECT_EQ(base::pretty(*o), kFillPretty);

  // Exercises values the main literal does not: a fractional comp kept as "12.5", codes 3 and 7
  // that give UnSupported and UnDefined without failing the fill, a quantity above 32 bits, and an
  // empty clor, which stays an empty text and is not treated as absent.
  auto f = testing::both<FilledData>(J(
      R"({"date": "d", "comp": 12.5, "sett": "a", "comm": "c", "symb": "s", "losh": 3, "txtr": 7,
          "txse": "q", "fxse": "f", "agpr": 100, "agsh": 3000000000, "fxpr": 1e16, "fxtm": "t",
          "clor": ""})"));
  ASSERT_TRUE(f) << f.error().text;
  EXPECT_EQ(f->branch_no, "12.5");
  EXPECT_EQ(f->buy_sell, wire::BSAction::UnSupported);
  EXPECT_EQ(f->order_type, wire::OrderType::UnDefined);
  EXPECT_EQ(f->filled_qty, 3000000000);
  const std::string p = base::pretty(*f);
  // Floats print differently here than in the order record. 100 appears as 100.0, where an order's
  // price of 12.0 appears as 12, and 1e16 keeps its exponent form.
  for (std::string_view line : {"    filled_avg_price: 100.0,\n", "    filled_price: 1e16,\n",
                                "    user_def: \"\",\n", "    seq_no: \"q\",\n",
                                "    buy_sell: UnSupported,\n"}) {
    EXPECT_NE(p.find(line), std::string::npos) << line << p;
  }
}

TEST(StockFills, ReadErrors) {
  // Returns kFillObject with one key changed, so a case fails for that key alone. An empty value
  // removes the key; other text is parsed as JSON, which is why a string needs its own quotes
  // inside the literal.
  auto with = [](std::string_view key, std::string_view value) {
    auto v = J(kFillObject);
    if (value.empty()) {
      v.erase(std::string(key));
    } else {
      v[std::string(key)] = J(value);
    }
    return v;
  };
  // losh and txtr use the required readers, so null is an error. agsh refuses 1000.0 because it
  // must be an integer. In the last row the wrong first element is reported, not the length of 1,
  // since elements are read in order.
  struct Case {
    Value input;
    std::string error;
  } cases[] = {
      {J("\"x\""), "invalid type: string \"x\", expected struct FilledData"},
      {J("{}"), "missing field `date`"},
      {with("fxtm", ""), "missing field `fxtm`"},
      {with("comp", "\"6460\""), "invalid type: string \"6460\", expected f64"},
      {with("agsh", "1000.0"), "invalid type: floating point `1000.0`, expected i64"},
      {with("agsh", "9223372036854775808"),
       "invalid value: integer `9223372036854775808`, expected i64"},
      {with("losh", "null"), "invalid type: null, expected i64"},
      {with("txtr", "\"0\""), "invalid type: string \"0\", expected i64"},
      {with("date", "5"), "invalid type: integer `5`, expected a string"},
      {J(R"(["20231016", 6460, "0123456", "x0001", "2881", 1, 0, null, "00000001", 35.5, 1000,
            35.5, "10:00:00.000"])"),
       "invalid length 13, expected struct FilledData with 14 elements"},
      {J(R"(["20231016", 6460, "0123456", "x0001", "2881", 1, 0, null, "00000001", 35.5, 1000,
            35.5, "10:00:00.000", null, 1])"),
       "invalid length 15, expected fewer elements in array"},
      {J(R"([5])"), "invalid type: integer `5`, expected a string"},
  };
  for (const auto& c : cases) {
    auto r = testing::both<FilledData>(c.input);
    ASSERT_FALSE(r) << json::dump(c.input);
    EXPECT_EQ(r.error().text, c.error) << json::dump(c.input);
  }
}

TEST(StockFills, HistoryReply) {
  const std::string fill(kFillObject);
  // The outer envelope may be an object or a one-element array, and keys it does not know, such as
  // TAStatus, are ignored. The inner level must be an object with the list under its key: [[]]
  // gives "no data", while an object holding an empty list is a success with no fills.
  struct Case {
    std::string reply;
    std::string error;  // empty: success
    std::size_t count = 0;
  } cases[] = {
      {R"({"XBFTXFILS": {"XBFTXFILS": []}})", "", 0},
      {R"({"XBFTXFILS": {"XBFTXFILS": [)" + fill + ", " + std::string(kFillArray) + "]}}", "", 2},
      {R"({"TAStatus": {}, "XBFTXFILS": {"XBFTXFILS": [)" + fill + "]}}", "", 1},
      {R"([{"XBFTXFILS": [)" + fill + "]}]", "", 1},
      {R"({})", "查無資料"},
      {R"({"XBFTXFILS": null})", "查無資料"},
      {R"({"XBFTXFILS": {"other": []}})", "查無資料"},
      {R"({"XBFTXFILS": [[]]})", "查無資料"},
      {R"({"XBFTXFILS": {"XBFTXFILS": [)" + fill + R"(, {"date": "d"}]}})",
       "回傳格式解析失敗, 原因 missing field `comp` 請洽所屬營業員"},
      {R"({"XBFTXFILS": {"XBFTXFILS": [)" + fill + ", " +
           std::string(R"({"date": "20231016", "comp": 6460, "sett": "0123456", "comm": "x0001",
             "symb": "2881", "losh": 1, "txtr": 0, "fxse": "1", "agpr": 1, "agsh": 1, "fxpr": 1})") +
           "]}}",
       "回傳格式解析失敗, 原因 missing field `fxtm` 請洽所屬營業員"},
      {R"({"XBFTXFILS": {"XBFTXFILS": {}}})",
       "回傳格式解析失敗, 原因 invalid type: map, expected a sequence 請洽所屬營業員"},
      // An envelope that cannot be read is an error, not an empty success.
      {R"("text")",
       "回傳格式解析失敗, 原因 invalid type: string \"text\", expected struct FilledResponse "
       "請洽所屬營業員"},
      {R"([])",
       "回傳格式解析失敗, 原因 invalid length 0, expected struct FilledResponse with 1 element "
       "請洽所屬營業員"},
  };
  for (const auto& c : cases) {
    auto r = read_filled_history(J(c.reply));
    if (c.error.empty()) {
      // The result must hold a value before size() and the loop below use it, so a failure stops
      // the test here.
      ASSERT_TRUE(r) << c.reply << ": " << r.error().display();
      EXPECT_EQ(r->size(), c.count) << c.reply;
      // The fills in the successful replies are all kFillObject or kFillArray, so one expected
      // value serves for both forms.
      for (const auto& f : *r) EXPECT_EQ(f, expected_fill());
    } else {
      ASSERT_FALSE(r) << c.reply;
      EXPECT_EQ(r.error().display(), c.error) << c.reply;
    }
  }
}

// ---- shared reply steps --------------------------------------------------------

TEST(ReplyPointer, FindsMembersAndIndexesOnly) {
  // The keys are chosen for the escapes of JSON Pointer: "x/y" is reached as x~1y and "t~" as t~0,
  // because a bare slash would split the key. The empty key is what the pointer "/" names.
  const Value v = J(R"({"a": {"b": [10, {"c": 3}], "x/y": 1, "t~": 2}, "": 5})");
  // Rows that find nothing cover an index past the end, with a leading zero, with trailing
  // letters, empty, or too large for an integer type, a step into a number, a pointer without its
  // leading slash, and a tilde not followed by 0 or 1.
  struct Case {
    std::string_view pointer;
    std::string found;  // dump of the value, or "-" for nothing
  } cases[] = {
      {"", json::dump(v)}, {"/a/b/0", "10"}, {"/a/b/1/c", "3"}, {"/a/x~1y", "1"}, {"/a/t~0", "2"},
      {"/", "5"},          {"/a/b/2", "-"},  {"/a/b/01", "-"},  {"/a/b/-", "-"},  {"/a/b/x", "-"},
      {"/a/b/0/c", "-"},   {"/q", "-"},      {"a", "-"},        {"/a/t~2", "-"},
      {"/a/b/99999999999999999999999", "-"}, {"/a/b/", "-"}, {"/a/b/1x", "-"}, {"/a/~", "-"},
  };
  for (const auto& c : cases) {
    const Value* found = find_pointer(v, c.pointer);
    EXPECT_EQ(found ? json::dump(*found) : "-", c.found) << c.pointer;
  }
}

TEST(ReplyCollector, FilterConversionAndFirstFailure) {
  // The second entry is a valid record that the filter will remove, the third is an array that is
  // too short, and the fourth is valid but comes after the failure.
  const Value list = J(R"([{"tttm": "a"}, {"tttm": "skip", "ttst": 3}, [1, "b"], {"tttm": "c"}])");
  // The is_object test comes first because the list also holds an array, for which looking up a
  // key has no meaning.
  auto keep = [](const Value& v) { return !(v.is_object() && v.contains("ttst")); };
  // Takes only the first two entries. The second would read without error, so its absence from the
  // result is the work of the filter alone; the conversion then reduces the remaining record to
  // its time text.
  auto r = collect_reply_records<OrderDetailHidden, std::string>(
      Value(list.begin(), list.begin() + 2), base::SdkError::Kind::OtherError, keep,
      [](OrderDetailHidden&& h) { return h.tttm; });
  ASSERT_TRUE(r) << r.error().display();
  EXPECT_EQ(*r, std::vector<std::string>{"a"});
  // With no filter and no conversion the records come back as read. The third entry fails, so the
  // whole call fails, in spite of the good entries on both sides of it.
  auto bad = collect_reply_records<OrderDetailHidden>(list,
                                                             base::SdkError::Kind::OtherError);
  ASSERT_FALSE(bad);
  // With OtherError the read error's text is shown bare. The ResponseParseError case below places
  // the same kind of text inside the sentence used by the reply converters.
  EXPECT_EQ(bad.error().display(), "invalid length 2, expected struct OrderDetailHidden with 8 elements");
  // A null in the list is an unreadable record and not a gap to skip.
  auto null_element = collect_reply_records<OrderDetailHidden>(
      J("[null]"), base::SdkError::Kind::ResponseParseError);
  EXPECT_EQ(null_element.error().display(),
            "回傳格式解析失敗, 原因 invalid type: null, expected struct OrderDetailHidden 請洽所屬營業員");
  auto none = collect_reply_records<OrderDetailHidden>(J("[]"),
                                                              base::SdkError::Kind::OtherError);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

}  // namespace
}  // namespace zelto::wire
