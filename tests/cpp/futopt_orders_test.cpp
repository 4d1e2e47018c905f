// Futures/options order records and symbols: the order record with its
// change history in both forms, its conversion rules, the fill record and the
// fill-history reply, the change builders, and the symbol steps of the order
// calls (mapping an order's symbols, composing an order symbol).
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "core/base/printed.h"
#include "core/json/json.h"
#include "core/trade/futopt/order.h"
#include "core/wire/futopt_filled.h"
#include "core/wire/futopt_info.h"
#include "core/wire/futopt_modify.h"
#include "core/wire/futopt_order_result.h"
#include "tests/cpp/two_backends.h"

namespace zelto::wire {
namespace {

using json::Value;

// Text that does not parse records a test failure and gives a default Value, so the caller carries
// on instead of touching an empty optional.
Value J(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? std::move(*v) : Value();
}

// Folds success and failure into one string: "(read)" when the record was read, else the error
// text. One EXPECT_EQ can then check either outcome.
std::string read_error(std::string_view text) {
  auto r = testing::both<FutOptOrderResult>(J(text));
  return r ? std::string("(read)") : r.error().text;
}

// Members only, without braces, so that object_with can add more after them.
constexpr std::string_view kRequired =
    R"("domn":2,"date":"2024/03/01","txse":"00001","comp":6460,"sett":"8801234")";

// `extra` is a bare list of members with no comma at either end. The joining comma is added only
// when there is something to join, so an empty `extra` still gives valid JSON.
std::string object_with(std::string_view extra) {
  std::string s = "{" + std::string(kRequired);
  if (!extra.empty()) s += "," + std::string(extra);
  return s + "}";
}

// For objects that must be readable. A failed read is recorded with its error text and a default
// record is returned, so the checks after it may fail as well; look at the first failure.
FutOptOrderResult read_object(std::string_view extra) {
  auto r = testing::both<FutOptOrderResult>(J(object_with(extra)));
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().text);
  return r ? *r : FutOptOrderResult{};
}

// An array-form record of `n` elements: the required positions filled, the
// others null.
std::string array_of(std::size_t n) {
  // Positions left out by the calls below stay null, which the reader must take as absent.
  std::vector<std::string> e(n, "null");
  // The bound check lets one list of positions serve lengths that end before some of them:
  // array_of(3) gives [null,2,"d"].
  auto set = [&](std::size_t i, std::string v) {
    if (i < n) e[i] = std::move(v);
  };
  set(1, "2");
  set(2, "\"d\"");
  set(5, "\"s\"");
  set(6, "6460");
  set(7, "\"a\"");
  std::string s = "[";
  for (std::size_t i = 0; i < n; ++i) s += (i ? "," : "") + e[i];
  return s + "]";
}

// ---- the order record --------------------------------------------------------

TEST(FutOptOrderRecord, RequiredFieldsAndKinds) {
  const auto r = read_object("");
  // The reply has the number 6460 for `comp`; the record keeps it as text.
  EXPECT_EQ(r.branch_no, "6460");
  EXPECT_FALSE(r.symbol || r.strike_price || r.call_put || r.details || r.status);
  struct Case {
    std::string text;
    std::string error;
  };
  // With several things wrong, one error is expected: the second row lacks both `date` and `comp`
  // and names `date`, and the third reports the wrong type of `domn`, not the missing members. The
  // length in an array error is not always the element count: 17 elements are reported as 18, but
  // 38 as 38 and 45 as 45.
  const std::vector<Case> cases = {
      {R"({"domn":2,"date":"d","txse":"s","sett":"a"})", "missing field `comp`"},
      {R"({"domn":2,"txse":"s","sett":"a"})", "missing field `date`"},
      {R"({"domn":"1"})", "invalid type: string \"1\", expected i32"},
      {object_with(R"("capu":3)"), "3 parse CallPut to Enum error"},
      {object_with(R"("exdt":2.5)"), "invalid type: floating point `2.5`, expected i64"},
      {"[]", "invalid length 0, expected struct FutOptOrderResultHidden with 44 elements"},
      {array_of(17), "invalid length 18, expected struct FutOptOrderResultHidden with 44 elements"},
      {array_of(38), "invalid length 38, expected struct FutOptOrderResultHidden with 44 elements"},
      {array_of(45), "invalid length 45, expected fewer elements in array"},
      {"\"x\"", "invalid type: string \"x\", expected struct FutOptOrderResultHidden"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error(c.text), c.error) << c.text;
  // The last element may be left out, so 43 elements read as well as the full 44.
  EXPECT_EQ(read_error(array_of(43)), "(read)");
  EXPECT_EQ(read_error(array_of(44)), "(read)");
}

TEST(FutOptOrderRecord, ValuesAndLotsBeyond32Bits) {
  const auto r = read_object(
      R"("stpr":175,"exdt":202404,"capu":2,"losh":3,"txpt":15,"txpr":175,"txem":12.5,)"
      R"("txsh":5000000000,"txvs":5000000001,"txex":5000000002,"ttov":5000000003,)"
      R"("sesy":"TXO","seed":202405,"sesp":205,"secp":1,"sels":2,"curr":"TWD")");
  // Strikes arrive in tenths, so 175 gives 17.5 and the second leg's 205 gives 20.5. The price
  // from `txpr` is not scaled: the same 175 stays 175.0.
  EXPECT_EQ(r.strike_price, 17.5);
  EXPECT_EQ(r.expiry_date, "202404");
  EXPECT_EQ(r.call_put, CallPut::Put);
  // An unknown side, here 3, becomes UnSupported and the record is still read, while an unknown
  // `capu` fails the whole record, as the test above shows.
  EXPECT_EQ(r.buy_sell, BSAction::UnSupported);
  EXPECT_EQ(r.price_type, FutOptPriceType::RangeMarket);
  EXPECT_EQ(r.price, 175.0);
  EXPECT_EQ(r.filled_money, 12.5);
  // These lots are above 4294967295, the largest 32-bit unsigned value, and each differs in its
  // last digit, so a narrowed lot or two swapped fields would show.
  EXPECT_EQ(r.lot, 5000000000);
  EXPECT_EQ(r.after_lot, 5000000001);
  EXPECT_EQ(r.filled_lot, 5000000002);
  EXPECT_EQ(r.before_lot, 5000000003);
  EXPECT_EQ(r.symbol_leg2, "TXO");
  EXPECT_EQ(r.expiry_date_leg2, "202405");
  EXPECT_EQ(r.strike_price_leg2, 20.5);
  EXPECT_EQ(r.call_put_leg2, CallPut::Call);
  EXPECT_EQ(r.buy_sell_leg2, BSAction::Sell);
  EXPECT_EQ(r.currency, "TWD");
}

TEST(FutOptOrderRecord, MarketTypeStatusTimeAndMessageRules) {
  struct Market {
    std::string extra;
    FutOptMarketType expected;
  };
  // An unknown `lino` such as 11 gives UnSupported, and so does a known one combined with `sess`
  // 60. UnDefined is kept for a record that has no `lino`.
  const std::vector<Market> markets = {
      {R"("lino":1)", FutOptMarketType::Future},
      {R"("lino":2)", FutOptMarketType::Option},
      {R"("lino":31)", FutOptMarketType::FutureNight},
      {R"("lino":32)", FutOptMarketType::OptionNight},
      {R"("lino":11)", FutOptMarketType::UnSupported},
      {R"("lino":1,"sess":60)", FutOptMarketType::UnSupported},
      {"", FutOptMarketType::UnDefined},
  };
  for (const auto& m : markets) EXPECT_EQ(read_object(m.extra).market_type, m.expected) << m.extra;
  // Called directly, because the rows above reach UnDefined only by leaving `lino` out; here three
  // given numbers lead to it.
  EXPECT_EQ(futopt_market_type_of(1, 1, 0), FutOptMarketType::UnDefined);

  // Only 14 is turned into 4 here. Its neighbours -14 and 15 pass through unchanged, so this is
  // not a general reduction by ten. Without `ttst`, the status comes from `txst`.
  EXPECT_EQ(read_object(R"("ttst":14)").status, 4);
  EXPECT_EQ(read_object(R"("ttst":-14)").status, -14);
  EXPECT_EQ(read_object(R"("ttst":15)").status, 15);
  EXPECT_EQ(read_object(R"("txst":3)").status, 3);
  EXPECT_TRUE(read_object(R"("txst":0)").is_pre_order);
  EXPECT_FALSE(read_object(R"("txst":1)").is_pre_order);
  // `tttm` wins over `txtm` when both are present, and with neither the time is empty text.
  EXPECT_EQ(read_object(R"("txtm":"10:00")").last_time, "10:00");
  EXPECT_EQ(read_object(R"("tttm":"11:00","txtm":"10:00")").last_time, "11:00");
  EXPECT_EQ(read_object("").last_time, "");

  // A `ttck` of exactly "9090" replaces the message even though `txec` has one. With a leading
  // space it does not match, and the order is then `txec` first, `ttec` second.
  EXPECT_EQ(read_object(R"("ttck":"9090","txec":"A")").error_message,
            std::string(kPriceStabilisationText));
  EXPECT_EQ(read_object(R"("ttck":" 9090","txec":"A","ttec":"B")").error_message, "A");
  EXPECT_EQ(read_object(R"("ttec":"B")").error_message, "B");
}

TEST(FutOptOrderRecord, ChangeHistoryIsLenientAndPricesPerLot) {
  // An unreadable history never fails the order; it is no history.
  for (const char* bad : {R"("x")", "null", "[]", R"({"XBFTXSTTS":[{"ttor":1}]})",
                          R"({"XBFTXSTTS":[{"tttm":"t","ttck":9090}]})"}) {
    // The bad values cover a wrong type, null, an empty envelope, an entry with too few members,
    // and an entry whose `ttck` is a number instead of text.
    const auto r = read_object(std::string(R"("XBFTXSTTS":)") + bad);
    EXPECT_FALSE(r.details) << bad;
  }
  // A readable but empty list gives a present, empty vector, which callers can tell from the
  // missing history above.
  EXPECT_EQ(read_object(R"("XBFTXSTTS":{"XBFTXSTTS":[]})").details,
            std::vector<FutOptOrderDetail>{});
  // Array form at both levels: the outer array is the envelope, the next one the list, and the
  // innermost a nine-element entry with its time in second place.
  EXPECT_EQ(read_object(R"("XBFTXSTTS":[[[null,"t",null,null,null,null,null,null,null]]])")
                .details->size(),
            1u);

  const auto r = read_object(
      R"("XBFTXSTTS":{"XBFTXSTTS":[)"
      R"({"tttp":50,"tttm":"a","ttor":1000,"ttov":4,"ttra":900,"ttva":3,"ttck":"9090","ttec":"e"},)"
      R"({"tttp":10,"tttm":"b","ttor":1000,"ttov":4,"ttra":900,"ttva":3},)"
      R"({"tttp":50,"tttm":"c","ttor":1000,"ttra":900,"ttva":0}]})");
  ASSERT_TRUE(r.details && r.details->size() == 3);
  // For `tttp` 50 the reply's amounts are divided by their lots: 1000 / 4 = 250 before and 900 / 3
  // = 300 after. The undivided 900 is kept as filled_money.
  const auto& fill = (*r.details)[0];
  EXPECT_EQ(fill.before_price, 250.0);
  EXPECT_EQ(fill.after_price, 300.0);
  EXPECT_EQ(fill.filled_money, 900.0);
  // The "9090" text goes into error_message alone; err_msg still holds the entry's own `ttec`.
  EXPECT_EQ(fill.error_message, std::string(kPriceStabilisationText));
  EXPECT_EQ(fill.err_msg, "e");
  // The same numbers under `tttp` 10 are already prices, so they stay 1000 and 900 in spite of the
  // lots, and no filled_money is set.
  const auto& change = (*r.details)[1];
  EXPECT_EQ(change.before_price, 1000.0);
  EXPECT_EQ(change.after_price, 900.0);
  EXPECT_FALSE(change.filled_money);
  // No lot divides by 1; a lot of 0 gives no price instead of inf.
  const auto& zero = (*r.details)[2];
  EXPECT_EQ(zero.before_price, 1000.0);
  EXPECT_FALSE(zero.after_price);
}

TEST(FutOptOrderRecord, RepliesAndDisplay) {
  // A reply without the envelope means no data, while an envelope with a broken record is a parse
  // failure that names the field.
  EXPECT_EQ(read_futopt_order_result(J("{}")).error().display(), "查無資料");
  EXPECT_EQ(read_futopt_order_result(J(R"({"XBFTXORD":{"date":"d"}})")).error().display(),
            "回傳格式解析失敗, 原因 missing field `domn` 請洽所屬營業員");
  // An empty list is a success with no records, not the no-data error.
  EXPECT_EQ(read_futopt_order_results(J(R"({"XBFTXORDS":{"XBFTXORDS":[]}})"))->size(), 0u);
  // The first record is good and the second lacks `sett`. One bad record fails the whole reply, so
  // a caller never gets a shortened list.
  const std::string two = "{\"XBFTXORDS\":{\"XBFTXORDS\":[" + object_with("") +
                          R"(,{"domn":2,"date":"d","txse":"s","comp":1}]}})";
  EXPECT_EQ(read_futopt_order_results(J(two)).error().display(),
            "回傳格式解析失敗, 原因 missing field `sett` 請洽所屬營業員");

  const auto r = read_object(R"("lino":1,"txpr":17500,"XBFTXSTTS":{"XBFTXSTTS":[]})");
  const std::string text = base::pretty(r);
  // rfind with position 0 can match only at the very start, so this checks a prefix.
  EXPECT_EQ(text.rfind("FutOptOrderResult {\n    function_type: None,\n    date: \"2024/03/01\",", 0),
            0u)
      << text;
  EXPECT_NE(text.find("\n    market_type: Future,\n"), std::string::npos);
  // A whole-number price prints without a trailing ".0".
  EXPECT_NE(text.find("\n    price: 17500,\n"), std::string::npos);
  EXPECT_NE(text.find("\n    details: [],\n    error_message: None,\n}"), std::string::npos);
}

// ---- fills -------------------------------------------------------------------

constexpr std::string_view kFill =
    R"({"date":"d","comp":6460,"sett":"a","comm":"c","symb":"FITX","losh":1,"txtr":0,)"
    R"("fxse":"f","agpr":20890,"agsh":5000000000,"fxpr":20890.5,"fxtm":"t","domn":2)";

TEST(FutOptFills, RecordForms) {
  // kFill ends without its closing brace, so each use adds either the brace alone or more members
  // and then the brace.
  auto fill = testing::both<FutOptFilledData>(J(std::string(kFill) + "}"));
  ASSERT_TRUE(fill) << fill.error().text;
  EXPECT_EQ(fill->branch_no, "6460");
  // The average price is an integer in the reply and must still read as a double.
  EXPECT_EQ(fill->filled_avg_price, 20890.0);
  EXPECT_EQ(fill->filled_lot, 5000000000);
  EXPECT_FALSE(fill->strike_price || fill->symbol_leg2 || fill->buy_sell_leg2);

  auto with_legs = testing::both<FutOptFilledData>(
      J(std::string(kFill) + R"(,"exdt":202404,"stpr":205,"capu":1,"sesy":"X","sesp":null})"));
  ASSERT_TRUE(with_legs);
  // Strikes are in tenths here too: 205 gives 20.5. The null `sesp` leaves the second leg's strike
  // absent instead of 0.
  EXPECT_EQ(with_legs->strike_price, 20.5);
  EXPECT_EQ(with_legs->call_put, CallPut::Call);
  EXPECT_FALSE(with_legs->strike_price_leg2);

  auto error_of = [](std::string_view text) {
    auto r = testing::both<FutOptFilledData>(J(text));
    return r ? std::string("(read)") : r.error().text;
  };
  auto array = [](std::size_t n) {
    // Fourteen values come first, then nulls up to `n`, so array(16) ends in two nulls.
    std::string s = R"(["d",1,"a","c","s",1,0,null,null,"f",1.0,1,1.0,"t")";
    for (std::size_t i = 14; i < n; ++i) s += ",null";
    if (n < 14) s = "[" + std::string(n ? "\"d\"" : "") + "]";
    return s + "]";
  };
  // Trailing elements may be left out: 18 read as well as the full 22. Sixteen are too few, and
  // the error then gives 17 as the length.
  EXPECT_EQ(error_of(array(22)), "(read)");
  EXPECT_EQ(error_of(array(18)), "(read)");
  EXPECT_EQ(error_of(array(16)), "invalid length 17, expected struct FutOptFilledData with 22 elements");
  EXPECT_EQ(error_of(array(23)), "invalid length 23, expected fewer elements in array");
  EXPECT_EQ(error_of(R"({"date":"d"})"), "missing field `comp`");
  EXPECT_EQ(error_of(std::string(kFill) + R"(,"capu":3})"), "3 parse CallPut to Enum error");
}

TEST(FutOptFills, HistoryReply) {
  const std::string one = std::string(kFill) + "}";
  auto list = read_futopt_filled_history(J(R"({"XBFTXFILS":{"XBFTXFILS":[)" + one + "]}}"));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 1u);
  EXPECT_EQ(read_futopt_filled_history(J(R"({"XBFTXFILS":{"XBFTXFILS":[]}})"))->size(), 0u);
  // All four mean no data: no envelope, a null one, an envelope without its list, and the envelope
  // as an empty array. Only a list that is present and empty, as above, is a success.
  for (const char* empty : {"{}", R"({"XBFTXFILS":null})", R"({"XBFTXFILS":{}})",
                            R"({"XBFTXFILS":[]})"}) {
    EXPECT_EQ(read_futopt_filled_history(J(empty)).error().display(), "查無資料") << empty;
  }
  // An unreadable envelope is a parse failure, never an empty success.
  EXPECT_EQ(read_futopt_filled_history(J("5")).error().display(),
            "回傳格式解析失敗, 原因 invalid type: integer `5`, expected struct FilledDataResponse "
            "請洽所屬營業員");
  EXPECT_EQ(read_futopt_filled_history(J("[]")).error().display(),
            "回傳格式解析失敗, 原因 invalid length 0, expected struct FilledDataResponse with 1 "
            "element 請洽所屬營業員");
  // The list itself is an object here. Only the error kind is compared, so the wording is free to
  // change.
  EXPECT_EQ(read_futopt_filled_history(J(R"({"XBFTXFILS":{"XBFTXFILS":{}}})")).error().kind,
            base::SdkError::Kind::ResponseParseError);
  // The second fill lacks `agsh`, and the good one before it does not save the reply.
  auto bad = read_futopt_filled_history(
      J(R"({"XBFTXFILS":{"XBFTXFILS":[)" + one + R"(,{"date":"d","comp":1,"sett":"a",)"
        R"("comm":"c","symb":"s","losh":1,"txtr":0,"fxse":"f","agpr":1,"fxpr":1,"fxtm":"t"}]}})"));
  EXPECT_EQ(bad.error().display(), "回傳格式解析失敗, 原因 missing field `agsh` 請洽所屬營業員");
}

// ---- change builders ---------------------------------------------------------

TEST(FutOptChanges, BuiltFromOrderResults) {
  FutOptOrderResult order;
  order.seq_no = "00001";
  order.date = "20240301";
  order.market_type = FutOptMarketType::FutureNight;
  order.symbol = "FITX";
  order.price_type = FutOptPriceType::Limit;

  auto price = futopt_modify_price_from_order(order, std::string("18000"), std::nullopt);
  ASSERT_TRUE(price);
  // The order has no order_no, and that does not stop the change; it is sent as empty text.
  EXPECT_EQ(price->order_no, "");
  // No new type was passed, so with a new price the order's own Limit is used. Without a new price
  // the new type stays empty, and a type that is passed is used either way.
  EXPECT_EQ(price->new_price_type, FutOptPriceType::Limit);
  EXPECT_EQ(price->market_type, FutOptMarketType::FutureNight);
  EXPECT_FALSE(futopt_modify_price_from_order(order, std::nullopt, std::nullopt)->new_price_type);
  EXPECT_EQ(futopt_modify_price_from_order(order, std::nullopt, FutOptPriceType::RangeMarket)
                ->new_price_type,
            FutOptPriceType::RangeMarket);
  // The quantity is copied as given, with no range check at this step: -1 stays -1.
  EXPECT_EQ(futopt_modify_lot_from_order(order, -1)->new_quantity, -1);

  // Only the price change needs the order's price type. Lot changes and cancels are still built
  // without it, but not without a symbol.
  order.price_type.reset();
  EXPECT_EQ(futopt_modify_price_from_order(order, std::nullopt, std::nullopt).error().display(),
            "此單無法進行刪改，請使用委託查詢此單狀態");
  EXPECT_TRUE(futopt_modify_lot_from_order(order, 1));
  EXPECT_TRUE(futopt_cancel_from_order(order));
  order.symbol.reset();
  EXPECT_FALSE(futopt_modify_lot_from_order(order, 1));
  EXPECT_FALSE(futopt_cancel_from_order(order));

  // `price` was built before the resets above and still holds Limit and FITX.
  EXPECT_EQ(base::printed(*price),
            R"(FutOptModifyPrice { txse: "00001", order_no: "", date: "20240301", asty: "1", )"
            R"(market_type: FutureNight, price_type: Limit, stock_no: "FITX", )"
            R"(new_price: Some("18000"), new_price_type: Some(Limit) })");
}

// ---- symbols -----------------------------------------------------------------

FutOptSymbolMeta meta(std::string txsy, std::string symb, std::optional<std::int32_t> sptp,
                      std::optional<std::string> orsy, std::string type) {
  // The values fill FutOptSymbolMeta by position, so their order must match its declaration.
  return {std::move(txsy), std::move(symb), sptp, std::move(orsy), std::move(type)};
}

// Tables shared by the symbol tests. The rows with an empty first name are found by their second
// name without the leading "FI": "MTX" finds FIMTX. The third value of an option row is its strike
// scale: 10, 1, and 0 for the edge case.
void fill(FutOptSymbolTables& t) {
  t.add_futures({meta("TXF", "FITX", std::nullopt, std::nullopt, "1"),
                 meta("", "FIMTX", std::nullopt, std::nullopt, "1")},
                {});
  t.add_options({meta("TXO", "TXO", 10, "", "2"), meta("TEO", "TEO", 1, "", "2"),
                 meta("", "FIXO", 1, "", "2"), meta("ZRO", "ZRO", 0, "", "2")},
                {});
}

// tm counts years from 1900 and months from 0. timegm reads the fields as UTC, so the result does
// not depend on the time zone of the machine, as it would with mktime.
std::chrono::system_clock::time_point at_utc(int year, int month, int day, int hour) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  return std::chrono::system_clock::from_time_t(timegm(&tm));
}

TEST(FutOptOrderSymbols, OrderSymbolsMappedForTheWire) {
  FutOptSymbolTables t;
  fill(t);
  FutOptOrderRequest future;
  future.market_type = FutOptMarketType::FutureNight;
  future.symbol = "TXF";
  future.symbol2 = "MTX";
  // The request is rewritten in place, one leg after the other.
  ASSERT_TRUE(trade::futopt::map_order_symbols(t, future));
  EXPECT_EQ(future.symbol, "FITX");
  EXPECT_EQ(future.symbol2, "FIMTX");
  future.symbol2 = "NOPE";
  EXPECT_EQ(trade::futopt::map_order_symbols(t, future).error().display(), "Symbol Name error");

  struct Strike {
    std::string symbol;
    std::int32_t strike;
    std::optional<std::string> text;
  };
  // The expected text is strike * 10 / scale: 18000 stays 18000 for TXO with scale 10 and becomes
  // 180000 for TEO with scale 1.
  const std::vector<Strike> strikes = {
      {"TXO", 18000, "18000"}, {"TEO", 18000, "180000"}, {"TXO", 12345, "12345"},
      {"TEO", 1, "10"},
      // Above 2^24 the single-precision value's shortest digits, not its exact ones.
      {"TXO", 2147483647, "2147483600"}, {"TEO", 123456789, "1234568000"},
      // A strike scale of 0 sends no strike rather than "inf".
      {"ZRO", 18000, std::nullopt},
  };
  for (const auto& s : strikes) {
    FutOptOrderRequest option;
    option.market_type = FutOptMarketType::Option;
    option.symbol = s.symbol;
    option.strike = s.strike;
    ASSERT_TRUE(trade::futopt::map_order_symbols(t, option)) << s.symbol;
    EXPECT_EQ(option.strike_price, s.text) << s.symbol << " " << s.strike;
    EXPECT_EQ(option.symbol, s.symbol);
  }
  // Each leg uses the scale of its own symbol: 1 * 10 / 10 = 1 for TXO and 12345 * 10 / 1 = 123450
  // for TEO.
  FutOptOrderRequest fraction;
  fraction.market_type = FutOptMarketType::OptionNight;
  fraction.symbol = "TXO";
  fraction.strike = 1;
  fraction.symbol2 = "TEO";
  fraction.strike2 = 12345;
  ASSERT_TRUE(trade::futopt::map_order_symbols(t, fraction));
  EXPECT_EQ(fraction.strike_price, "1");
  EXPECT_EQ(fraction.strike_price2, "123450");

  FutOptOrderRequest unknown;
  // An option order is looked up among the options alone, so TXF, which is in the futures table,
  // is not found.
  unknown.market_type = FutOptMarketType::Option;
  unknown.symbol = "TXF";
  EXPECT_EQ(trade::futopt::map_order_symbols(t, unknown).error().display(), "Symbol Name error");
  // An UnSupported market skips the lookup, so it succeeds even with empty tables.
  FutOptOrderRequest unsupported;
  unsupported.market_type = FutOptMarketType::UnSupported;
  unsupported.symbol = "anything";
  EXPECT_TRUE(trade::futopt::map_order_symbols(FutOptSymbolTables{}, unsupported));
}

TEST(FutOptOrderSymbols, ConvertSymbolWithTheClockFixed) {
  FutOptSymbolTables t;
  fill(t);
  // 2024-12-31 20:00 UTC is already 2025 in UTC+8.
  const auto late_2024 = at_utc(2024, 12, 31, 15);
  const auto new_year_taipei = at_utc(2024, 12, 31, 20);
  using trade::futopt::convert_symbol;
  struct Case {
    std::string symbol, expiry;
    std::optional<double> strike;
    std::optional<CallPut> call_put;
    std::chrono::system_clock::time_point now;
    std::string expected;
  };
  // The ending is a month letter and the last digit of the year. Futures and calls count from A,
  // puts from M: May 2024 is E4 for a call and Q4 for a put; an UnDefined side gets the call
  // letter. The strike is multiplied by the scale, cut to a whole number and padded to five
  // digits: 1750.5 * 10 gives 17505, 530.9 gives 00530. A strike without a side still gives a
  // futures symbol.
  const std::vector<Case> cases = {
      {"FITX", "202406", std::nullopt, std::nullopt, late_2024, "TXFF4"},
      {"FITX", "202503", std::nullopt, std::nullopt, late_2024, "TXFC5"},
      {"FIMTX", "202412", std::nullopt, std::nullopt, late_2024, "MTXL4"},
      {"FITX", "202406", 20000.0, std::nullopt, late_2024, "TXFF4"},
      {"TEO", "202405", 20000.0, CallPut::Call, late_2024, "TEO20000E4"},
      {"TEO", "202405", 20000.0, CallPut::Put, late_2024, "TEO20000Q4"},
      {"TEO", "202403", 950.0, CallPut::Put, late_2024, "TEO00950O4"},
      {"TEO", "202403", 530.9, CallPut::UnDefined, late_2024, "TEO00530C4"},
      {"TXO", "202401", 1750.5, CallPut::Call, late_2024, "TXO17505A4"},
      {"FIXO", "202401", 100.0, CallPut::Call, late_2024, "XO00100A4"},
      {"FITX", "202607", std::nullopt, std::nullopt, new_year_taipei, "TXFG6"},
  };
  for (const auto& c : cases) {
    auto r = convert_symbol(t, c.symbol, c.expiry, c.strike, c.call_put, c.now);
    ASSERT_TRUE(r) << c.symbol << " " << c.expiry << ": " << r.error().display();
    EXPECT_EQ(*r, c.expected);
  }
  struct Failure {
    std::string symbol, expiry;
    std::chrono::system_clock::time_point now;
    std::string error;
  };
  // The expiry year must be the current one in UTC+8 or the next. From 2024, 202503 passes above
  // while 202606 and 202312 fail, and 202412 fails once the new year has begun there. A past month
  // of the current year is accepted. TXO has no strike or side here and is not found as a future.
  const std::vector<Failure> failures = {
      {"FITX", "202413", late_2024, "expiry_date format error, should be YYYYMM"},
      {"FITX", "2024-06", late_2024, "expiry_date format error, should be YYYYMM"},
      {"FITX", "", late_2024, "expiry_date format error, should be YYYYMM"},
      {"FITX", "202606", late_2024, "expiry_date"},
      {"FITX", "202312", late_2024, "expiry_date"},
      {"FITX", "202412", new_year_taipei, "expiry_date"},
      {"TXO", "202406", late_2024, "Symbol Name error"},
  };
  for (const auto& f : failures) {
    auto r = convert_symbol(t, f.symbol, f.expiry, std::nullopt, std::nullopt, f.now);
    ASSERT_FALSE(r) << f.expiry;
    EXPECT_EQ(r.error().display(), f.error) << f.expiry;
  }
  EXPECT_EQ(convert_symbol(FutOptSymbolTables{}, "FITX", "202406", std::nullopt, std::nullopt,
                           late_2024)
                .error()
                .display(),
            "Symbol Name error");
}

}  // namespace
}  // namespace zelto::wire
