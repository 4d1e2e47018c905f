// Stock account replies: the inventory, gains and losses, bank balance,
// settlement, maintenance, margin quota and day-trade records, their reply
// envelopes and converters, the realized summary, and the printed forms.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/base/printed.h"
#include "core/json/json.h"
#include "core/wire/local_clock.h"
#include "core/wire/stock_bank_remain.h"
#include "core/wire/stock_inventory.h"
#include "core/wire/stock_maintenance.h"
#include "core/wire/stock_margin_loan_quota.h"
#include "core/wire/stock_realized.h"
#include "core/wire/stock_settlement.h"
#include "core/wire/stock_unrealized.h"

namespace zelto::wire {
namespace {

using json::Value;

// A mistyped literal fails the test with its text and yields a default Value, so the caller
// carries on without touching an empty result.
Value J(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? std::move(*v) : Value();
}

// Reads one record directly, without a reply envelope, so the message is the bare reason. A
// successful read gives "read", which matches no expected message and so shows up in the
// comparison.
template <class T>
std::string read_error(std::string_view text) {
  auto r = json::read<T>(J(text));
  return r ? "read" : r.error().text;
}

// Turns a reply's outcome into text, so that an unexpected success appears as "success" in a
// failed comparison instead of error() being called on a value.
template <class T>
std::string failure(const ReplyResult<T>& r) {
  return r ? "success" : r.error().display();
}

// The sentence that the inventory, unrealized, realized, settlement and maintenance readers put
// around a reason. The bank and quota readers give the reason bare, so their tests do not use
// this.
std::string parse_text(std::string_view reason) {
  return "回傳格式解析失敗, 原因 " + std::string(reason) + " 請洽所屬營業員";
}

// ---- inventories ---------------------------------------------------------------

constexpr std::string_view kInventoryLine =
    R"({"date":"20240105","ptid":"9801234","comp":6460,"symb":"2330","fsno":0,
        "fsda":1,"fsdo":2,"fsdr":3,"fsdm":4,"fsdz":5,"fsca":6,"fsco":7,"fscr":8,"fscm":9,
        "fsde":11,"fsdb":12,"fsdv":13,"fsdn":14,"fsdw":15,"fsce":16,"fscb":17,"fscv":18,
        "fscn":19,"extra":[1]})";

// Without arguments this is the full sample line; with a key alone that member is removed; with
// both, it is replaced. edit_value is JSON text, so a string needs its own quotes: "7" sets a
// number, "\"6460\"" a string.
Value inventory_line(std::string_view edit_key = {}, std::string_view edit_value = {}) {
  Value v = J(kInventoryLine);
  if (!edit_key.empty()) {
    if (edit_value.empty()) v.erase(std::string(edit_key));
    else v[std::string(edit_key)] = J(edit_value);
  }
  return v;
}

// Wraps the lines as {"XBFTXACC":{"XBBACCFSS":{"XBBACCFSS":lines}}}; the inner name occurs twice,
// once for the object and once for the list in it.
Value inventory_reply(Value lines) {
  Value reply = Value::object();
  reply["XBFTXACC"] = {{"XBBACCFSS", {{"XBBACCFSS", std::move(lines)}}}};
  return reply;
}

TEST(StockInventory, LineReadsWithBothGroupsAndOddLotsOnlyForStock) {
  auto list = read_inventories(inventory_reply(Value::array({inventory_line()})));
  ASSERT_TRUE(list.has_value()) << list.error().display();
  ASSERT_EQ(list->size(), 1u);
  const Inventory& line = list->front();
  // comp arrives as the number 6460 and is kept as text.
  EXPECT_EQ(line.branch_no, "6460");
  EXPECT_EQ(line.account, "9801234");
  // The sample numbers its counts, so a mixed-up field shows at once: fsda 1 to fscm 9 fill the
  // regular group, and fsde 11 to fscn 19 the odd one.
  EXPECT_EQ(line.lastday_qty, 1);
  EXPECT_EQ(line.sell_value, 9);
  EXPECT_EQ(line.odd.lastday_qty, 11);
  EXPECT_EQ(line.odd.sell_value, 19);

  auto margin = read_inventories(inventory_reply(Value::array({inventory_line("fsno", "3")})));
  ASSERT_TRUE(margin.has_value());
  EXPECT_EQ(margin->front().order_type, OrderType::Margin);
  // With fsno 3 the odd-lot members are still in the line, yet the group stays at its defaults.
  EXPECT_EQ(margin->front().odd, InventoryOdd{});
  EXPECT_EQ(margin->front().sell_value, 9);  // the regular lots are kept
}

TEST(StockInventory, CountsBeyond32BitsAndNegativeCountsRead) {
  auto list = read_inventories(inventory_reply(
      Value::array({inventory_line("fsdm", "3000000000"), inventory_line("fsda", "-5")})));
  ASSERT_TRUE(list.has_value()) << list.error().display();
  // 3000000000 is above the 32-bit maximum of 2147483647, so the counts must be 64 bits wide.
  EXPECT_EQ((*list)[0].buy_value, 3000000000);
  EXPECT_EQ((*list)[1].lastday_qty, -5);
}

TEST(StockInventory, ReadErrorsInTheirPrecedence) {
  struct Case {
    Value line;
    std::string error;
  };
  // Each of these three lines has two faults, to fix which one is reported.
  Value no_fsno_fsda = inventory_line("fsno");
  no_fsno_fsda.erase("fsda");
  Value no_fsda_fsde = inventory_line("fsda");
  no_fsda_fsde.erase("fsde");
  Value bad_ptid_no_fsdo = inventory_line("ptid", "7");
  bad_ptid_no_fsdo.erase("fsdo");
  // A wrong type in a member that is present comes before a missing member: ptid 7 is reported
  // although fsdo is absent. Among missing members fsno comes before fsda, and fsda before fsde.
  // Whole numbers written as 1000.0 are refused for an i64, and comp wants a number, not text.
  const std::vector<Case> cases = {
      {J("[1]"), "invalid type: sequence, expected struct InventoryInner"},
      {J("null"), "invalid type: null, expected struct InventoryInner"},
      {no_fsno_fsda, "missing field `fsno`"},
      {no_fsda_fsde, "missing field `fsda`"},
      {inventory_line("fscn"), "missing field `fscn`"},
      {inventory_line("comp", "\"6460\""), "invalid type: string \"6460\", expected f64"},
      {inventory_line("fsda", "1000.0"), "invalid type: floating point `1000.0`, expected i64"},
      {inventory_line("fsda", "null"), "invalid type: null, expected i64"},
      {inventory_line("date", "null"), "invalid type: null, expected a string"},
      {bad_ptid_no_fsdo, "invalid type: integer `7`, expected a string"},
  };
  for (const auto& c : cases) {
    // A good line stands in front of the bad one, so this also shows that one unreadable line
    // fails the whole reply and is not skipped.
    auto r = read_inventories(inventory_reply(Value::array({inventory_line(), c.line})));
    EXPECT_EQ(failure(r), parse_text(c.error)) << c.line.dump();
  }
}

TEST(StockInventory, EnvelopeAndMissingList) {
  // A null or absent member at any of these outer levels means no inventories, which is a success
  // with an empty list. The envelope may also come as an array, here with null as its one element.
  EXPECT_EQ(read_inventories(J(R"({"XBFTXACC":null})"))->size(), 0u);
  EXPECT_EQ(read_inventories(J(R"({"other":1})"))->size(), 0u);
  EXPECT_EQ(read_inventories(J(R"({"XBFTXACC":{"XBBACCFSS":{}}})"))->size(), 0u);
  EXPECT_EQ(read_inventories(J(R"([null])"))->size(), 0u);
  // An envelope that does not read is a failure, never an empty success.
  EXPECT_EQ(failure(read_inventories(J(R"("text")"))),
            parse_text("invalid type: string \"text\", expected struct InventoryResponse"));
  EXPECT_EQ(failure(read_inventories(J(R"([1,2])"))),
            parse_text("invalid length 2, expected fewer elements in array"));
  // The list itself is stricter than the levels around it: an object in its place is an error, not
  // an empty list.
  EXPECT_EQ(failure(read_inventories(J(R"({"XBFTXACC":{"XBBACCFSS":{"XBBACCFSS":{}}}})"))),
            parse_text("invalid type: map, expected a sequence"));
}

// ---- unrealized ----------------------------------------------------------------

TEST(StockUnrealized, ObjectAndArrayFormsAndWideAmounts) {
  // The object form reads by name: jodo3006 is only close to jodo30060, so its text value is
  // passed over without an error.
  Value object = J(R"({"date":"20240105","sett":"9801234","comp":6460.0,"symb":"2330",
      "losh":1,"astr":0,"aspr":25,"asvs":-3,"assh":2000,"jodo30060":2147483648,
      "joco30060":0,"jodo3006":"skipped"})");
  // The same record by position. Apart from 6460 against 6460.0 and 25.0 against 25, which must
  // read alike, the values are the same, so the two results can be compared whole.
  Value array = J(R"(["20240105","9801234",6460,"2330",1,0,25.0,-3,2000,2147483648,0])");
  Value lines = {object, array};
  // The extra pair of braces around the XBBASSETS object makes the inner XBBASLDRS a list with one
  // entry; the records sit two levels further down.
  Value reply = {{"XBBASLDRS", {{"XBBASLDRS", {{{"XBBASSETS", {{"XBBASSETS", lines}}}}}}}}};
  auto list = read_unrealized(reply);
  ASSERT_TRUE(list.has_value()) << list.error().display();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0], (*list)[1]);
  EXPECT_EQ((*list)[0].branch_no, "6460");
  EXPECT_EQ((*list)[0].cost_price, 25.0);
  EXPECT_EQ((*list)[0].tradable_qty, -3);
  // 2147483648 is one more than a 32-bit integer can hold.
  EXPECT_EQ((*list)[0].unrealized_profit, 2147483648);
}

TEST(StockUnrealized, ReadErrorsAndEnvelope) {
  // An array must have exactly 11 elements. Ten are reported against the expected record, twelve
  // as too many.
  EXPECT_EQ(read_error<UnrealizedData>(R"(["20240105","9801234",6460,"2330",1,0,25.0,1,2,3])"),
            "invalid length 10, expected struct Unrealized with 11 elements");
  EXPECT_EQ(read_error<UnrealizedData>(R"(["20240105","9801234",6460,"2330",1,0,25.0,1,2,3,4,5])"),
            "invalid length 12, expected fewer elements in array");
  EXPECT_EQ(read_error<UnrealizedData>(R"("x")"),
            "invalid type: string \"x\", expected struct Unrealized");
  EXPECT_EQ(read_error<UnrealizedData>(R"({"date":"d","sett":"s","comp":1,"symb":"x","losh":1,
      "astr":0,"aspr":1,"asvs":1.5,"assh":1,"jodo30060":1,"joco30060":1})"),
            "invalid type: floating point `1.5`, expected i64");
  EXPECT_EQ(read_error<UnrealizedData>(R"({"date":"d","sett":"s","comp":1,"symb":"x","losh":1,
      "astr":0,"aspr":1,"asvs":1,"assh":1,"jodo3006":1,"joco30060":1})"),
            "missing field `jodo30060`");
  EXPECT_EQ(read_unrealized(J(R"({"XBBASLDRS":null})"))->size(), 0u);
  EXPECT_EQ(read_unrealized(J("{}"))->size(), 0u);
  // An empty object has no records and succeeds, but an empty array lacks the envelope's one
  // element and fails.
  EXPECT_EQ(failure(read_unrealized(J("[]"))),
            parse_text("invalid length 0, expected struct UnrealizedResponse with 1 element"));
  EXPECT_EQ(failure(read_unrealized(J(R"({"XBBASLDRS":{"XBBASLDRS":[{"XBBASSETS":
      {"XBBASSETS":[null]}}]}})"))),
            parse_text("invalid type: null, expected struct Unrealized"));
}

// ---- realized and the summary ---------------------------------------------------

std::string realized_line(std::string_view symb, int losh, int astr, long long qty, double price,
                          std::string_view detail) {
  // detail is inserted as JSON and symb without escaping, so both must already be fit for it.
  // std::to_string writes a double with six decimals, so a price of 10.0 arrives as 10.000000.
  return std::string(R"({"date":"20240105","comp":6460,"sett":"9801234","symb":")") +
         std::string(symb) + R"(","losh":)" + std::to_string(losh) + R"(,"opsh":)" +
         std::to_string(qty) + R"(,"oppr":)" + std::to_string(price) + R"(,"astr":)" +
         std::to_string(astr) + R"(,"XBBOPAST":)" + std::string(detail) + "}";
}

Value realized_reply(const std::vector<std::string>& lines) {
  std::string array = "[";
  // The text starts as "[", so a size above 1 means a line is already there and a comma is due. No
  // lines at all give a valid empty list.
  for (const auto& l : lines) array += (array.size() > 1 ? "," : "") + l;
  array += "]";
  return J(R"({"XBBOPACCS":{"XBBOPACCS":[{"XBBOPRNSS":{"XBBOPRNSS":)" + array + "}}]}}");
}

TEST(StockRealized, LinesTakeTheFirstDetailOnly) {
  auto list = read_realized(realized_reply({
      realized_line("2330", 1, 0, 1000, 10.0, R"([{"jodo10060":120},{"jodo10060":999}])"),
      realized_line("2330", 2, 10, 5000000000, 11.5, R"([[null,3000000000]])"),
      realized_line("2317", 1, 0, 1, 1.0, "[]"),
  }));
  ASSERT_TRUE(list.has_value()) << list.error().display();
  // Only the first detail counts, so this is 120 and not 120 + 999. joco10060 is absent from it
  // and reads as 0.
  EXPECT_EQ((*list)[0].realized_profit, 120);
  EXPECT_EQ((*list)[0].realized_loss, 0);
  EXPECT_EQ((*list)[1].buy_sell, BSAction::Sell);
  // losh 2 gives Sell and astr 10 gives DayTrade.
  EXPECT_EQ((*list)[1].order_type, OrderType::DayTrade);
  EXPECT_EQ((*list)[1].filled_qty, 5000000000);
  // This detail came as the array [null,3000000000]: profit first, here null, then loss.
  EXPECT_EQ((*list)[1].realized_loss, 3000000000);
  EXPECT_EQ((*list)[2].realized_profit, 0);  // an empty detail list gives zeros
  EXPECT_EQ((*list)[2].branch_no, "6460");
}

TEST(StockRealized, ReadErrors) {
  // The array form needs all nine elements; the detail list is the one left out here.
  EXPECT_EQ(read_error<RealizedInner>(R"(["d",1,"s","x",1,1,1.0,0])"),
            "invalid length 8, expected struct RealizedInner with 9 elements");
  EXPECT_EQ(read_error<RealizedInner>(R"({"date":"d","comp":1,"sett":"s","symb":"x","losh":1,
      "opsh":1,"oppr":1,"astr":0,"XBBOPAST":{}})"),
            "invalid type: map, expected a sequence");
  // XBBOPAST sorts before every lower-case key.
  EXPECT_EQ(read_error<RealizedInner>(R"({"date":1,"comp":1,"sett":"s","symb":"x","losh":1,
      "opsh":1,"oppr":1,"astr":0,"XBBOPAST":[[1]]})"),
            "invalid length 1, expected struct DetailInner with 2 elements");
  EXPECT_EQ(read_error<RealizedInner>(R"({"date":"d","comp":1,"sett":"s","symb":"x","losh":1,
      "opsh":1000.0,"oppr":1,"astr":0,"XBBOPAST":[]})"),
            "invalid type: floating point `1000.0`, expected i64");
  // An array must hold both elements, even if null, while the object form may leave members out:
  // {"jodo10060":120} reads with a loss of 0, but [] fails.
  EXPECT_EQ(read_error<DetailInner>("[]"),
            "invalid length 0, expected struct DetailInner with 2 elements");
  EXPECT_EQ(read_error<DetailInner>(R"({"jodo10060":12.0})"),
            "invalid type: floating point `12.0`, expected i64");
  // As with the unrealized reply, an empty object is an empty success and an empty array a
  // failure.
  EXPECT_EQ(read_realized(J("{}"))->size(), 0u);
  EXPECT_EQ(failure(read_realized(J("[]"))),
            parse_text("invalid length 0, expected struct RealizedResponse with 1 element"));
}

TEST(StockRealized, SummaryGroupsByStockSideAndOrderType) {
  auto lines = read_realized(realized_reply({
      realized_line("2330", 1, 0, 1000, 10.0, R"([{"jodo10060":500}])"),
      realized_line("2317", 1, 0, 10, 1.0, "[]"),
      realized_line("2330", 1, 0, 2000, 11.5, R"([{"joco10060":200}])"),
      realized_line("2330", 2, 0, 1000, 12.0, R"([{"jodo10060":1,"joco10060":2}])"),
  }));
  ASSERT_TRUE(lines.has_value()) << lines.error().display();
  // The two dates are handed in and copied to each entry, not worked out from the lines.
  auto summary = summarize_realized(*lines, "20240105", "20240105");
  // Four lines make three groups, in the order each first appears: 2330 buys, 2317 buys, 2330
  // sells. The third line joins the first group although 2317 stands between them.
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_EQ(summary[0].stock_no, "2330");
  EXPECT_EQ(summary[0].buy_sell, BSAction::Buy);
  EXPECT_EQ(summary[0].filled_qty, 3000);
  // The average is weighted by quantity: (1000 * 10.0 + 2000 * 11.5) / 3000 = 11.0. A plain mean
  // of the two prices would be 10.75.
  EXPECT_DOUBLE_EQ(summary[0].filled_avg_price, 11.0);
  // Profit minus loss over the group: 500 - 200. The sell group below has 1 - 2 = -1.
  EXPECT_EQ(summary[0].realized_profit_and_loss, 300);
  EXPECT_EQ(summary[0].start_date, "20240105");
  EXPECT_EQ(summary[0].branch_no, "6460");
  EXPECT_EQ(summary[1].stock_no, "2317");
  EXPECT_EQ(summary[2].buy_sell, BSAction::Sell);
  EXPECT_EQ(summary[2].realized_profit_and_loss, -1);
  EXPECT_TRUE(summarize_realized({}, "a", "b").empty());
}

TEST(StockRealized, SummaryOfZeroQuantityAndExtremeAmounts) {
  Realized zero;
  zero.stock_no = "2330";
  auto s = summarize_realized({zero}, "d", "d");
  // A group with no quantity divides zero by zero; the result is NaN, neither an error nor 0.
  EXPECT_TRUE(std::isnan(s[0].filled_avg_price));
  Realized big = zero;
  big.filled_qty = 1;
  big.realized_profit = std::numeric_limits<std::int64_t>::max();
  // Subtracting -1 from the largest 64-bit value would overflow, which is undefined for signed
  // integers in C++.
  big.realized_loss = -1;
  s = summarize_realized({big, big}, "d", "d");
  // The sum stops at the maximum instead of wrapping to a negative amount, and adding the second
  // line leaves it there.
  EXPECT_EQ(s[0].realized_profit_and_loss, std::numeric_limits<std::int64_t>::max());
}

// ---- bank balance ----------------------------------------------------------------

Value bank_reply(std::string_view rows) {
  // rows is JSON text for the innermost list. The same name is used on all four object levels,
  // with a one-entry list between the second and the third.
  return J(std::string(R"({"XBBASLDRS":{"XBBASLDRS":[{"XBBASLDRS":{"XBBASLDRS":)") +
           std::string(rows) + "}}]}}");
}

TEST(StockBankRemain, ObjectAndArrayFormsOfTheRecord) {
  auto a = json::read<BankRemain>(
      J(R"({"comp":6460,"sett":"26","curr":"TWD","dbor":1000,"dbpr":800})"));
  auto b = json::read<BankRemain>(J(R"([6460,"26","TWD",1000,800])"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  // The record keeps the array's order: comp as text, sett, curr, then dbor as balance and dbpr as
  // available balance.
  EXPECT_EQ(*a, (BankRemain{"6460", "26", "TWD", 1000, 800}));
  // Amounts must be whole numbers; 1000.5 is refused, not rounded.
  EXPECT_EQ(read_error<BankRemain>(R"({"comp":1,"sett":"26","curr":"TWD","dbor":1000.5,"dbpr":1})"),
            "invalid type: floating point `1000.5`, expected i64");
  EXPECT_EQ(read_error<BankRemain>(R"({"comp":1,"sett":26,"curr":"TWD","dbor":1,"dbpr":1})"),
            "invalid type: integer `26`, expected a string");
  EXPECT_EQ(read_error<BankRemain>(R"({"sett":"26","curr":"TWD","dbor":1})"),
            "missing field `comp`");
  EXPECT_EQ(read_error<BankRemain>(R"([1,"26","TWD",1])"),
            "invalid length 4, expected struct BankRemain with 5 elements");
}

TEST(StockBankRemain, OnlyTwdRowsAreRead) {
  // The USD row lacks the other members but does no harm, because a row is picked by currency
  // before it is read in full. Of the two TWD rows the first is used.
  auto r = read_bank_remain(bank_reply(
      R"([{"curr":"USD","broken":true},{"comp":6460,"sett":"26","curr":"TWD","dbor":-20,
          "dbpr":8000000000},{"comp":1,"sett":"2","curr":"TWD","dbor":1,"dbpr":1}])"));
  ASSERT_TRUE(r.has_value()) << r.error().display();
  EXPECT_EQ(r->balance, -20);
  EXPECT_EQ(r->available_balance, 8000000000);
  // Rows in array form are not picked even if they hold TWD, so this counts as no data.
  EXPECT_EQ(failure(read_bank_remain(bank_reply(R"([{"curr":"USD"},[1,"2","TWD",3,4]])"))),
            "查無資料");
  EXPECT_EQ(failure(read_bank_remain(bank_reply("[]"))), "查無資料");
  EXPECT_EQ(failure(read_bank_remain(J("{}"))), "查無資料");
  // Once a TWD row is picked it must be complete. The message is the bare reason, without the
  // sentence from parse_text.
  EXPECT_EQ(failure(read_bank_remain(bank_reply(R"([{"curr":"TWD","sett":"2"}])"))),
            "missing field `comp`");
  EXPECT_EQ(failure(read_bank_remain(bank_reply(R"({"curr":"TWD"})"))),
            "invalid type: map, expected a sequence");
}

// ---- settlements -----------------------------------------------------------------

Value settlement_reply(std::string_view days, std::string_view comp = "6460") {
  // days and comp are both JSON text, so a test can pass a wrong type such as 6460.0 for comp.
  return J(std::string(R"({"XBBOPACCS":{"ptid":"9801234","comp":)") + std::string(comp) +
           R"(,"XBBOPACCS":)" + std::string(days) + "}}");
}

TEST(StockSettlement, DaysWithValueListsInBothForms) {
  auto r = settlement_reply(R"([
      {"date":"20240105","XBBOPLDRS":{"XBBOPLDRS":[{"setd":"20240109","cror1000":1500,
        "dbor1000":2000,"crmx10":20,"cror1":3000000000,"dbor1":1,"curr":"TWD"},
        {"setd":"ignored"}]}},
      ["20240106",[[["20240110",1,2,3,4,5,6,7,8,null]]]]])");
  auto data = read_settlement(r);
  ASSERT_TRUE(data.has_value()) << data.error().display();
  EXPECT_EQ(data->account, (BranchAccount{"6460", "9801234"}));
  ASSERT_TRUE(data->details.has_value());
  ASSERT_EQ(data->details->size(), 2u);
  const Settlement& a = (*data->details)[0];
  // Each day may list several values, but only the first one is taken.
  EXPECT_EQ(a.settlement_date, "20240109");
  // The buy side is money going out: cror1000 1500 becomes -1500.
  EXPECT_EQ(a.buy_settlement, -1500);
  EXPECT_EQ(a.sell_settlement, 2000);
  // 2000 - 1500 = 500.
  EXPECT_EQ(a.total_settlement_amount, 500);
  // A missing figure stays empty in its own field but counts as 0 in a total: the buy fee is
  // empty, and the total fee is still 0 + 20 = 20. With both taxes missing the total tax is 0, not
  // empty.
  EXPECT_EQ(a.buy_fee, std::nullopt);
  EXPECT_EQ(a.total_fee, 20);
  // 3000000000 + 1, again beyond 32 bits.
  EXPECT_EQ(a.total_bs_value, 3000000001);
  EXPECT_EQ(a.total_tax, 0);
  EXPECT_EQ(a.currency, "TWD");
  const Settlement& b = (*data->details)[1];
  EXPECT_EQ(b.date, "20240106");
  EXPECT_EQ(b.buy_value, 1);
  // In the array form the buy settlement is the third number after the date, 3, and the sell
  // settlement the seventh, 7, so the total is 7 - 3 = 4.
  EXPECT_EQ(b.buy_settlement, -3);
  EXPECT_EQ(b.total_settlement_amount, 4);
  EXPECT_EQ(b.currency, std::nullopt);
}

TEST(StockSettlement, DaysWithoutAUsableListHaveTheDateAlone) {
  // Missing, null, wrong shapes, an unreadable value, and an empty list (which has
  // no first value): each day is read with its date and no figures.
  auto data = read_settlement(settlement_reply(R"([
      ["d1"], {"date":"d2"}, {"date":"d3","XBBOPLDRS":null}, {"date":"d4","XBBOPLDRS":5},
      {"date":"d5","XBBOPLDRS":[1,2]}, {"date":"d6","XBBOPLDRS":{"XBBOPLDRS":"x"}},
      {"date":"d7","XBBOPLDRS":{"XBBOPLDRS":[{"setd":"s"},{"cror1":1}]}},
      {"date":"d8","XBBOPLDRS":{"XBBOPLDRS":[{"setd":"s","cror1":735500.0}]}},
      {"date":"d9","XBBOPLDRS":{"XBBOPLDRS":[]}}, {"date":"d10","XBBOPLDRS":{}}])"));
  ASSERT_TRUE(data.has_value()) << data.error().display();
  // In d7 the first value would read by itself, but the second has no setd, and that makes the
  // whole list unusable even though only the first is ever taken. In d8 the amount 735500.0 is not
  // written as an integer.
  ASSERT_EQ(data->details->size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    Settlement expected;
    expected.date = "d" + std::to_string(i + 1);
    // Comparing with an otherwise default Settlement shows that the totals stay empty as well;
    // they become 0 only when there is a value to add up.
    EXPECT_EQ((*data->details)[i], expected) << i;
  }
}

TEST(StockSettlement, ReplyFailures) {
  EXPECT_EQ(failure(read_settlement(J("{}"))), "查無資料");
  EXPECT_EQ(failure(read_settlement(J(R"({"XBBOPACCS":null})"))), "查無資料");
  // An account without its list of days is no data, while the empty list at the end of this test
  // is a success with zero days.
  EXPECT_EQ(failure(read_settlement(J(R"({"XBBOPACCS":{"ptid":"1","comp":1}})"))), "查無資料");
  EXPECT_EQ(failure(read_settlement(J("[1,2]"))),
            parse_text("invalid length 2, expected fewer elements in array"));
  // The date is required. Unlike unreadable figures, a day without it fails the whole reply.
  EXPECT_EQ(failure(read_settlement(settlement_reply(R"([{"XBBOPLDRS":null}])"))),
            parse_text("missing field `date`"));
  EXPECT_EQ(failure(read_settlement(settlement_reply(R"([[5]])"))),
            parse_text("invalid type: integer `5`, expected a string"));
  EXPECT_EQ(failure(read_settlement(settlement_reply(R"([["d",null,null]])"))),
            parse_text("invalid length 3, expected fewer elements in array"));
  // comp must be an integer here, whereas the unrealized record accepts 6460.0.
  EXPECT_EQ(failure(read_settlement(settlement_reply("[]", "6460.0"))),
            parse_text("invalid type: floating point `6460.0`, expected i64"));
  EXPECT_EQ(failure(read_settlement(settlement_reply("{}"))),
            parse_text("invalid type: map, expected a sequence"));
  auto empty = read_settlement(settlement_reply("[]"));
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->details, std::vector<Settlement>{});
}

// ---- maintenance -----------------------------------------------------------------

TEST(StockMaintenance, SummaryDetailsAndFallbacks) {
  // The time is passed to the reader and used again for the expected date, so the test does not
  // depend on when it runs, midnight included.
  const auto now = std::chrono::system_clock::now();
  auto data = read_maintenance(
      J(R"({"XPXFIAST":{"dbor":5000000000,"cror":-1,"crpr":0,"scrn":165,
          "XPXFSINSS":{"XPXFSINSS":[{"symb":"2330","cixx":"A1","txtr":null},
            ["2317","B2",3,1000,20.5,19,10,154300.5,7,1.5,0.1,0.2,0.3]]}}})"),
      "9801234", "6460", now);
  ASSERT_TRUE(data.has_value()) << data.error().display();
  // The reply has no scvd, ptid or comp, so the date comes from now and the account and branch
  // from the arguments.
  EXPECT_EQ(data->date, local_date_text(now));
  EXPECT_EQ(data->account, "9801234");
  EXPECT_EQ(data->branch_no, "6460");
  // Summary members missing from the reply stay empty, while crpr, sent as 0, remains a real 0.
  EXPECT_EQ(data->maintenance_summary,
            (MaintenanceSummary{5000000000, -1, std::nullopt, std::nullopt, 0, 165.0}));
  ASSERT_EQ(data->maintenance_detail.size(), 2u);
  MaintenanceDetail first;
  first.stock_no = "2330";
  first.order_no = "A1";
  // A line needs only symb, cixx and txtr, and txtr may be null; everything else keeps its
  // default.
  EXPECT_EQ(data->maintenance_detail[0], first);
  EXPECT_EQ(data->maintenance_detail[1].order_type, OrderType::Margin);
  EXPECT_EQ(data->maintenance_detail[1].collateral, 154300.5);

  // When the reply brings its own date, account and branch, they win over the arguments, so
  // 9801234 and 6460 do not appear in the result.
  auto own = read_maintenance(J(R"({"XPXFIAST":{"scvd":"20240105","ptid":"1","comp":2,
      "dbor":1,"cror":1,"crpr":1,"scrn":1.5}})"), "9801234", "6460");
  ASSERT_TRUE(own.has_value()) << own.error().display();
  EXPECT_EQ(own->date, "20240105");
  EXPECT_EQ(own->account, "1");
  EXPECT_EQ(own->branch_no, "2");
  EXPECT_TRUE(own->maintenance_detail.empty());
}

TEST(StockMaintenance, FailuresAreNeverAZeroSummaryOrAnEmptyResponse) {
  struct Case {
    std::string reply;
    std::string message;
  };
  // The four members a summary must have. The rows below add one fault each to them, so the
  // message can come from nothing else.
  const std::string ok = R"("dbor":1,"cror":1,"crpr":1,"scrn":1)";
  // An absent or null XPXFIAST is no data; anything present but unreadable is a parse failure that
  // names its reason. Names are case-sensitive, so DBOR does not count as dbor, and an optional
  // member such as dbba still has to be of the right type when it is sent.
  const std::vector<Case> cases = {
      {"{}", "查無資料"},
      {R"({"XPXFIAST":null})", "查無資料"},
      {"[1,2]", parse_text("invalid length 2, expected fewer elements in array")},
      {R"("text")",
       parse_text("invalid type: string \"text\", expected struct MaintenanceNewResponse")},
      {R"({"XPXFIAST":{"dbor":1,"cror":1,"scrn":1}})", parse_text("missing field `crpr`")},
      {R"({"XPXFIAST":{"DBOR":1,"cror":1,"crpr":1,"scrn":1}})", parse_text("missing field `dbor`")},
      {R"({"XPXFIAST":{"dbor":1051000.0,"cror":1,"crpr":1,"scrn":1}})",
       parse_text("invalid type: floating point `1051000.0`, expected i64")},
      {R"({"XPXFIAST":{"dbor":1,"cror":1,"crpr":1,"scrn":1,"dbba":154300.5}})",
       parse_text("invalid type: floating point `154300.5`, expected i64")},
      {R"({"XPXFIAST":{)" + ok + R"(,"XPXFSINSS":{"XPXFSINSS":[{"symb":"2330","cixx":"A1"}]}}})",
       parse_text("missing field `txtr`")},
      {R"({"XPXFIAST":{)" + ok + R"(,"XPXFSINSS":{"XPXFSINSS":[{"symb":"2330","cixx":"A1",
          "txtr":0,"txsh":1000.0}]}}})",
       parse_text("invalid type: floating point `1000.0`, expected i64")},
      {R"({"XPXFIAST":{)" + ok +
           R"(,"XPXFSINSS":{"XPXFSINSS":[["2330","A1",0,1,1,1,1,1,1,1,1,1]]}}})",
       parse_text("invalid length 12, expected struct MaintenanceDetail with 13 elements")},
      {R"({"XPXFIAST":{)" + ok + R"(,"XPXFSINSS":{"XPXFSINSS":"x"}}})",
       parse_text("invalid type: string \"x\", expected a sequence")},
      {R"({"XPXFIAST":{)" + ok + R"(,"scvd":20240105}})",
       parse_text("invalid type: integer `20240105`, expected a string")},
      {R"({"XPXFIAST":{)" + ok + R"(,"comp":"6460"}})",
       parse_text("invalid type: string \"6460\", expected i64")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(read_maintenance(J(c.reply), "a", "b")), c.message) << c.reply;
  }
}

// ---- margin quota and day-trade information ------------------------------------

Value quota_reply(std::string_view elements) {
  // elements is JSON text for the innermost list; that list sits in the only entry of the outer
  // one.
  return J(std::string(R"({"XBIFSINSS":{"XBIFSINSS":[{"XPIGAUGES":{"XPIGAUGES":)") +
           std::string(elements) + "}}]}}");
}

TEST(StockQuota, OneListHoldsBothKinds) {
  auto reply = quota_reply(R"([
      {"ggno":3,"symb":"2330","ggdd":"20240105","ggso":10,"ggsr":5000000000,"gglo":1,"gglr":2,
       "gglx":60,"ggsx":-1,"ggif":9},
      {"ggno":1,"symb":"2330","ggdd":"20240106","ggso":7,"ggif":2,"gglx":60},
      {"ggno":3,"ggdd":"20240107"}])");
  // Both readers get the same reply and pick their own elements by ggno: 3 for the margin quota, 1
  // for day trading.
  auto margin = read_margin_short_quota(reply);
  ASSERT_TRUE(margin.has_value()) << margin.error().display();
  // The first margin element is used, so the later one dated 20240107 has no effect.
  EXPECT_EQ(margin->date, "20240105");
  EXPECT_EQ(margin->shortsell_tradable_quota, 5000000000);
  EXPECT_EQ(margin->margin_ratio, 60);
  EXPECT_EQ(margin->short_ratio, -1);
  auto info = read_day_trade_stock_info(reply);
  ASSERT_TRUE(info.has_value()) << info.error().display();
  EXPECT_EQ(info->date, "20240106");
  EXPECT_EQ(info->daytrade_orig_quota, 7);
  EXPECT_EQ(info->status, 2);
  EXPECT_EQ(info->precollect_single, std::nullopt);
}

TEST(StockQuota, DayTradeTakesMissingValuesFromTheSecondRecord) {
  auto info = read_day_trade_stock_info(quota_reply(R"([
      {"ggno":1,"symb":"1101","ggdd":"20240105","ggsr":1},
      {"ggno":1,"symb":"9999","ggdd":"20240106","ggso":5000,"ggsr":2,"ggif":4},
      {"ggno":1,"ggdd":"20240107","gglo":77}])"));
  ASSERT_TRUE(info.has_value()) << info.error().display();
  EXPECT_EQ(info->stock_no, "1101");
  EXPECT_EQ(info->date, "20240105");
  // Values are filled in one by one: ggso is missing from the first record, so 5000 comes from the
  // second, while ggsr stays at the first record's 1 and is not replaced by 2.
  EXPECT_EQ(info->daytrade_orig_quota, 5000);
  EXPECT_EQ(info->daytrade_tradable_quota, 1);
  EXPECT_EQ(info->status, 4);
  EXPECT_EQ(info->precollect_single, std::nullopt);  // the third record is never used
}

TEST(StockQuota, ArrayFormsAndFailures) {
  auto seven = quota_reply(R"([["2330","20240105",1,2,3,4,5]])");
  // Array elements carry no ggno, so both readers try them, and the length decides: seven elements
  // fit the day-trade record, eight the margin record.
  EXPECT_EQ(failure(read_margin_short_quota(seven)),
            "invalid length 7, expected struct MarginShortQuota with 8 elements");
  ASSERT_TRUE(read_day_trade_stock_info(seven).has_value());
  EXPECT_EQ(read_day_trade_stock_info(seven)->status, 5);
  auto eight = quota_reply(R"([[null,"20240105",1,2,3,4,5,6]])");
  EXPECT_EQ(read_margin_short_quota(eight)->short_ratio, 6);
  EXPECT_EQ(failure(read_day_trade_stock_info(eight)),
            "invalid length 8, expected fewer elements in array");

  auto only_day_trade = quota_reply(R"([{"ggno":1,"ggdd":"d"}])");
  // A list that is there but has no margin element gives a different message from the empty reply
  // further down.
  EXPECT_EQ(failure(read_margin_short_quota(only_day_trade)), "無資料");
  EXPECT_EQ(failure(read_margin_short_quota(quota_reply("[]"))), "無資料");
  EXPECT_EQ(failure(read_day_trade_stock_info(J("{}"))), "查無資料");
  EXPECT_EQ(failure(read_margin_short_quota(quota_reply("{}"))),
            "invalid type: map, expected a sequence");
  // A bad element fails only the list of its own kind.
  auto bad_margin = quota_reply(R"([{"ggno":3,"symb":"2330"},{"ggno":1,"ggdd":"d"}])");
  // ggdd is required and symb is not, as the rows below without symb show.
  EXPECT_EQ(failure(read_margin_short_quota(bad_margin)), "missing field `ggdd`");
  EXPECT_TRUE(read_day_trade_stock_info(bad_margin).has_value());
  // One more than the 32-bit maximum has the right type but is out of range, hence "invalid
  // value"; 60.5 in the next check is the wrong type.
  EXPECT_EQ(read_error<MarginShortQuota>(R"({"ggdd":"d","gglx":2147483648})"),
            "invalid value: integer `2147483648`, expected i32");
  EXPECT_EQ(read_error<MarginShortQuota>(R"({"ggdd":"d","gglx":60.5})"),
            "invalid type: floating point `60.5`, expected i32");
  EXPECT_EQ(read_error<DayTradeStockInfo>(R"({"ggdd":null})"),
            "invalid type: null, expected a string");
  EXPECT_EQ(read_error<DayTradeStockInfo>(R"({"GGDD":"d","symb":"2330"})"), "missing field `ggdd`");
}

// ---- printed forms ----------------------------------------------------------------

TEST(StockAccountingPrinted, RecordsAndNestedRecords) {
  BankRemain bank{"6460", "26", "TWD", -20, 8000000000};
  // Printed forms put each member on its own line, indented by four spaces per level, with a comma
  // after the last one too.
  EXPECT_EQ(base::pretty(bank),
            "BankRemain {\n    branch_no: \"6460\",\n    account: \"26\",\n"
            "    currency: \"TWD\",\n    balance: -20,\n    available_balance: 8000000000,\n}");

  Inventory inv;
  inv.date = "d";
  inv.order_type = OrderType::Stock;
  inv.odd.sell_value = 3;
  const std::string text = base::pretty(inv);
  EXPECT_NE(text.find("    order_type: Stock,\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    odd: InventoryOdd {\n        lastday_qty: 0,\n"), std::string::npos);
  // The odd group is the record's last member, so the text ends by closing the inner record and
  // then the outer one.
  EXPECT_TRUE(text.ends_with("        sell_value: 3,\n    },\n}")) << text;

  RealizedSummary summary;
  summary.filled_avg_price = 100.0;
  // A whole floating-point value keeps its .0, which tells it apart from an integer.
  EXPECT_NE(base::pretty(summary).find("    filled_avg_price: 100.0,\n"), std::string::npos);
  summary.filled_avg_price = std::nan("");
  EXPECT_NE(base::pretty(summary).find("    filled_avg_price: NaN,\n"), std::string::npos);

  SettlementData settlement;
  settlement.account = {"6460", "9801234"};
  settlement.details = std::vector<Settlement>{Settlement{}};
  settlement.details->front().date = "20240105";
  settlement.details->front().buy_value = 150;
  const std::string s = base::pretty(settlement);
  // The account prints under the name AccountRes, although the C++ type is called BranchAccount.
  // Optional members show None when empty and the plain value when set.
  EXPECT_TRUE(s.starts_with("SettlementData {\n    account: AccountRes {\n"
                            "        branch_no: \"6460\",\n        account: \"9801234\",\n    },\n"
                            "    details: [\n        Settlement {\n"
                            "            date: \"20240105\",\n"
                            "            settlement_date: None,\n"
                            "            buy_value: 150,\n"))
      << s;
  EXPECT_TRUE(s.ends_with("            currency: None,\n        },\n    ],\n}")) << s;
  // An absent list prints as None, while an empty one, like maintenance_detail below, prints as
  // [].
  settlement.details.reset();
  EXPECT_TRUE(base::pretty(settlement).ends_with("    details: None,\n}"));

  MaintenanceData m;
  m.maintenance_summary.maintenance_ratio = 0;
  m.maintenance_summary.collateral = 5;
  const std::string mt = base::pretty(m);
  EXPECT_NE(mt.find("    maintenance_summary: MaintenanceSummary {\n"), std::string::npos) << mt;
  // The ratio was set from the integer 0 but is stored as a floating-point value, so it prints as
  // 0.0 beside the integer amounts.
  EXPECT_NE(mt.find("        collateral: 5,\n        margin_loan_amt: 0,\n"
                    "        maintenance_ratio: 0.0,\n    },\n    maintenance_detail: [],\n}"),
            std::string::npos)
      << mt;
  MaintenanceDetail d;
  d.order_type = OrderType::Margin;
  d.price = 150;
  d.collateral = 0.5;
  const std::string dt = base::pretty(d);
  EXPECT_NE(dt.find("    order_type: Margin,\n    quantity: None,\n    price: 150,\n"),
            std::string::npos)
      << dt;
  EXPECT_NE(dt.find("    collateral: 0.5,\n"), std::string::npos);
}

}  // namespace
}  // namespace zelto::wire
