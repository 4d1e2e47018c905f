// The condition-order query records: ConditionDetail and ParentChildRecord in
// both forms with their error precedence, the query reply rule, the account
// filter and the printed form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/printed.h"
#include "core/json/json.h"
#include "core/wire/condition_records.h"

namespace zelto::wire {
namespace {

using json::Value;

// A complete child record with all twelve keys. The error text is empty and not null, because a
// child refuses null there while the parent record accepts it.
Value child(std::string acno = "5678") {
  return Value{{"guid", "c1"},          {"acno", acno},           {"contentConvert", "cc"},
               {"notifyConvert", "nc"}, {"buySellConvert", "B"},  {"productConvert", "2330"},
               {"priceConvert", "580"}, {"stockNosConvert", "1"}, {"matchNosConvert", "0"},
               {"stDate", "2024/01/05"}, {"statusCodeConvert", "s"},
               {"statusErrorConvert", ""}};
}

// A complete record with 25 keys, built afresh on each call so that a test can edit its copy
// freely. The nulls in parentGUID and statusErrorConvert are deliberate valid input: these two
// texts are optional.
Value detail(std::string acno = "5678") {
  return Value{{"guid", "g1"},
               {"batchNo", "b1"},
               {"sOrderLevel", "1"},
               {"statusTime", "t"},
               {"orderkindNoName", "kind"},
               {"parentGUID", nullptr},
               {"ticketID", "2330"},
               {"amount", "0"},
               {"childBatchNo", ""},
               {"acno", acno},
               {"contentConvert", "cc"},
               {"notifyConvert", "nc"},
               {"buySellConvert", "B"},
               {"productConvert", "2330"},
               {"priceConvert", "580"},
               {"stockNosConvert", "1"},
               {"matchNosConvert", "0"},
               {"subscribeTime", "st"},
               {"stDate", "2024/01/05"},
               {"statusCodeConvert", "s"},
               {"statusErrorConvert", nullptr},
               {"detailRecordsCount", "1"},
               {"detailRecords", Value::array({child()})},
               {"parentChildRecordsCount", "0"},
               {"parentChildRecords", Value::array()}};
}

// The array form of a record: its values in field order.
Value as_array(const Value& object, const std::vector<std::string>& order) {
  // Follows the given order and not the object's own, which is by key bytes and would put the
  // values in the wrong places.
  Value out = Value::array();
  for (const auto& k : order) out.push_back(object.at(k));
  return out;
}

// Positions matter to the tests below: 4 is the optional kind, 6 the required symbol, 22 the list
// of child records and 24 the last entry. Moving a name here means adjusting those indexes.
const std::vector<std::string> kDetailOrder = {
    "guid", "batchNo", "sOrderLevel", "statusTime", "orderkindNoName", "parentGUID",
    "ticketID", "amount", "childBatchNo", "acno", "contentConvert", "notifyConvert",
    "buySellConvert", "productConvert", "priceConvert", "stockNosConvert", "matchNosConvert",
    "subscribeTime", "stDate", "statusCodeConvert", "statusErrorConvert", "detailRecordsCount",
    "detailRecords", "parentChildRecordsCount", "parentChildRecords"};

const std::vector<std::string> kChildOrder = {
    "guid", "acno", "contentConvert", "notifyConvert", "buySellConvert", "productConvert",
    "priceConvert", "stockNosConvert", "matchNosConvert", "stDate", "statusCodeConvert",
    "statusErrorConvert"};

// Returns the reader's bare text, or a marker in parentheses that cannot be mistaken for an error.
// The value is taken by copy, so callers can go on using theirs.
std::string read_error(Value v) {
  auto r = json::read<ConditionDetail>(std::move(v));
  return r ? std::string("(read)") : r.error().text;
}

std::string child_error(Value v) {
  auto r = json::read<ParentChildRecord>(std::move(v));
  return r ? std::string("(read)") : r.error().text;
}

TEST(ConditionDetailReader, ObjectAndArrayFormsGiveTheSameRecord) {
  auto from_object = json::read<ConditionDetail>(detail());
  ASSERT_TRUE(from_object) << from_object.error().text;
  EXPECT_EQ(from_object->symbol, "2330");
  EXPECT_EQ(from_object->condition_type, std::optional<std::string>("kind"));
  // Null becomes an absent optional in the detail, whereas the empty error text of the child below
  // stays an empty text.
  EXPECT_EQ(from_object->parent_guid, std::nullopt);
  EXPECT_EQ(from_object->error_message, std::nullopt);
  ASSERT_EQ(from_object->detail_records.size(), 1u);
  EXPECT_EQ(from_object->detail_records[0].error_message, "");
  EXPECT_TRUE(from_object->TPSLRecord.empty());

  Value array = as_array(detail(), kDetailOrder);
  // Replaces the object children with one in array form, so both levels are read by position.
  // Equality with the record read from the object then covers the nested list too.
  array[22] = Value::array({as_array(child(), kChildOrder)});  // children in array form too
  auto from_array = json::read<ConditionDetail>(std::move(array));
  ASSERT_TRUE(from_array) << from_array.error().text;
  EXPECT_EQ(*from_array, *from_object);
}

TEST(ConditionDetailReader, OnlyTheRequiredKeysLeaveTheOptionalTextsAbsent) {
  // Leaving these three keys out has the same effect as null. A missing key among the required
  // ones is an error instead.
  Value v = detail();
  v.erase("orderkindNoName");
  v.erase("parentGUID");
  v.erase("statusErrorConvert");
  auto r = json::read<ConditionDetail>(std::move(v));
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->condition_type || r->parent_guid || r->error_message);
}

TEST(ConditionDetailReader, FailureTextsAndTheirPrecedence) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work on
    // the value they are handed.
    void (*edit)(Value&);
    const char* text;
  };
  // Precedence follows two different orders. Values present are read in byte order of their keys,
  // so acno fails before ticketID. Missing keys are looked for afterwards in field order, so
  // ticketID is named before acno. Hence a wrong stDate wins over a missing acno. Unknown keys are
  // skipped whatever they hold.
  const Case cases[] = {
      {"number as kind", [](Value& v) { v["orderkindNoName"] = 5; },
       "invalid type: integer `5`, expected a string"},
      {"empty kind is a text", [](Value& v) { v["orderkindNoName"] = ""; }, "(read)"},
      {"capital K is another key",
       [](Value& v) {
         // The value is copied to the new key before the old one goes. The renamed key is then
         // merely unknown and the optional kind absent, so the record still reads.
         v["orderKindNoName"] = v["orderkindNoName"];
         v.erase("orderkindNoName");
       },
       "(read)"},
      {"count as number", [](Value& v) { v["detailRecordsCount"] = 1; },
       "invalid type: integer `1`, expected a string"},
      {"null guid", [](Value& v) { v["guid"] = nullptr; },
       "invalid type: null, expected a string"},
      {"null list", [](Value& v) { v["detailRecords"] = nullptr; },
       "invalid type: null, expected a sequence"},
      {"only TPSL list missing", [](Value& v) { v.erase("parentChildRecords"); },
       "missing field `parentChildRecords`"},
      {"ticketID and acno missing: table order",
       [](Value& v) {
         v.erase("ticketID");
         v.erase("acno");
       },
       "missing field `ticketID`"},
      {"two numbers: the first key in byte order",
       [](Value& v) {
         v["acno"] = 1;
         v["ticketID"] = 2;
       },
       "invalid type: integer `1`, expected a string"},
      {"a bad value before a missing key",
       [](Value& v) {
         v.erase("acno");
         v["stDate"] = 3;
       },
       "invalid type: integer `3`, expected a string"},
      {"a bad child fails the detail",
       [](Value& v) { v["detailRecords"][0]["priceConvert"] = 580; },
       "invalid type: integer `580`, expected a string"},
      {"unknown keys of any value", [](Value& v) { v["extra"] = Value::array({1, nullptr}); },
       "(read)"},
  };
  for (const auto& c : cases) {
    Value v = detail();
    c.edit(v);
    EXPECT_EQ(read_error(std::move(v)), c.text) << c.name;
  }
}

TEST(ConditionDetailReader, ArrayLengthsAndOtherValues) {
  Value short_array = as_array(detail(), kDetailOrder);
  // Removes the last entry, leaving 24. Too few and too many entries get different texts: the
  // short form names the expected 25, the long one asks for fewer.
  short_array.erase(24);
  EXPECT_EQ(read_error(short_array),
            "invalid length 24, expected struct ConditionDetail with 25 elements");
  Value long_array = as_array(detail(), kDetailOrder);
  long_array.push_back("x");
  EXPECT_EQ(read_error(long_array), "invalid length 26, expected fewer elements in array");
  EXPECT_EQ(read_error(Value::array()),
            "invalid length 0, expected struct ConditionDetail with 25 elements");
  EXPECT_EQ(read_error(Value("x")), "invalid type: string \"x\", expected struct ConditionDetail");
  // In the array form the place is always there, so null is how an optional text is left out. The
  // same null at position 6, a required text, fails.
  Value null_kind = as_array(detail(), kDetailOrder);
  null_kind[4] = nullptr;
  EXPECT_EQ(read_error(null_kind), "(read)");
  Value null_symbol = as_array(detail(), kDetailOrder);
  null_symbol[6] = nullptr;
  EXPECT_EQ(read_error(null_symbol), "invalid type: null, expected a string");
}

TEST(ParentChildRecordReader, FailureTexts) {
  // The GUID is the one key a child may lack in these cases; the required ones below are reported
  // as missing.
  Value no_guid = child();
  no_guid.erase("guid");
  auto r = json::read<ParentChildRecord>(std::move(no_guid));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->guid, std::nullopt);

  Value null_error = child();
  null_error["statusErrorConvert"] = nullptr;
  EXPECT_EQ(child_error(null_error), "invalid type: null, expected a string");
  Value both_missing = child();
  both_missing.erase("acno");
  both_missing.erase("stDate");
  EXPECT_EQ(child_error(both_missing), "missing field `acno`");
  // Keys are case-sensitive: stdate is skipped as unknown, and stDate then counts as missing.
  Value wrong_case = child();
  wrong_case["stdate"] = wrong_case["stDate"];
  wrong_case.erase("stDate");
  EXPECT_EQ(child_error(wrong_case), "missing field `stDate`");
  Value eleven = as_array(child(), kChildOrder);
  eleven.erase(11);
  EXPECT_EQ(child_error(eleven),
            "invalid length 11, expected struct ParentChildRecord with 12 elements");
  EXPECT_EQ(child_error(Value(5)), "invalid type: integer `5`, expected struct ParentChildRecord");
}

// ---- the reply rule --------------------------------------------------------------------

Value reply_with(Value response) { return Value{{"RESPONSE", std::move(response)}}; }

// The default advisory suits successful replies, where its text plays no part in the result.
// Refusals pass their own so that it can be recognised as the error.
Value verdict(const char* code, const char* advisory = "msg") {
  return Value{{"replyCode", code}, {"advisory", advisory}};
}

std::string query_error(Value reply) {
  auto r = read_condition_query_reply(std::move(reply));
  return r ? std::string("(ok)") : r.error().display();
}

TEST(ConditionQueryReply, TheVerdictDecides) {
  // Two accounts come back in the order sent. The reader does no filtering of its own;
  // keep_account is a separate step.
  auto listed = read_condition_query_reply(
      reply_with({{"responses", Value::array({detail(), detail("9")})}, {"reply", verdict("0")}}));
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 2u);
  EXPECT_EQ((*listed)[1].account, "9");

  // Four ways to say that nothing was found: no key, null, an empty list, and null in the array
  // form. With the code "0" each gives an empty list and not an error.
  for (const Value& none : {Value{{"reply", verdict("0")}},
                            Value{{"responses", nullptr}, {"reply", verdict("0")}},
                            Value{{"responses", Value::array()}, {"reply", verdict("0")}},
                            Value::array({nullptr, verdict("0")})}) {
    auto r = read_condition_query_reply(reply_with(none));
    ASSERT_TRUE(r) << none.dump();
    EXPECT_TRUE(r->empty());
  }
  // Any of these codes discards the record sent along and returns the advisory as the error. The
  // comparison is exact text, so "00" and " 0" are not zero.
  for (const char* refused : {"00", " 0", "", "1"}) {
    EXPECT_EQ(query_error(reply_with(
                  {{"responses", Value::array({detail()})}, {"reply", verdict(refused, "no")}})),
              "no")
        << refused;
  }
}

TEST(ConditionQueryReply, AReplyThatDoesNotReadFailsWithTheReadersText) {
  Value second_bad = Value::array({detail(), detail()});
  // One faulty record among good ones fails the whole reply; no partial list is returned.
  second_bad[1].erase("acno");
  // A reply with no RESPONSE reads as null. Where both reply and responses are wrong, reply fails
  // first, as it sorts earlier. A capital R makes Responses an unknown key, so its bad content
  // goes unread and the list is empty.
  const std::pair<Value, const char*> cases[] = {
      {Value::object(), "invalid type: null, expected struct ConditionDetailResult"},
      {Value::array(), "invalid type: null, expected struct ConditionDetailResult"},
      {reply_with({{"responses", Value::object()}, {"reply", verdict("0")}}),
       "invalid type: map, expected a sequence"},
      {reply_with({{"responses", Value::array()}}), "missing field `reply`"},
      {reply_with({{"reply", nullptr}, {"responses", 3}}),
       "invalid type: null, expected struct Reply"},
      {reply_with({{"Responses", Value::array({1})}, {"reply", verdict("0")}}), "(ok)"},
      {reply_with(Value::array({nullptr})),
       "invalid length 1, expected struct ConditionDetailResult with 2 elements"},
      {reply_with(Value::array({nullptr, verdict("0"), 1})),
       "invalid length 3, expected fewer elements in array"},
      {reply_with({{"responses", second_bad}, {"reply", verdict("0")}}),
       "missing field `acno`"},
  };
  for (const auto& [reply, text] : cases) EXPECT_EQ(query_error(reply), text) << reply.dump();
}

TEST(ConditionQueryReply, TheAccountFilterKeepsOrderAndExactMatches) {
  std::vector<ConditionDetail> all;
  // 56780 begins with the wanted account and must still be dropped, so a prefix comparison would
  // fail here.
  for (const char* acno : {"5678", "56780", "1", "5678"}) {
    auto d = json::read<ConditionDetail>(detail(acno));
    ASSERT_TRUE(d);
    // Numbers each record by its place before it is added, giving g0 to g3. The survivors g0 and
    // g3 then show both which ones were kept and that their order held.
    d->guid = std::string("g") + std::to_string(all.size());
    all.push_back(*d);
  }
  auto kept = keep_account(all, "5678");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].guid, "g0");
  EXPECT_EQ(kept[1].guid, "g3");
  EXPECT_TRUE(keep_account(all, "999").empty());
}

TEST(ConditionQueryRecords, PrintedFormListsTheFields) {
  auto c = json::read<ParentChildRecord>(child());
  ASSERT_TRUE(c);
  // The names printed are those of the struct, not the JSON keys: acno appears as account and
  // notifyConvert as action. Some marks the optional GUID, and the other texts print bare.
  EXPECT_EQ(base::printed(*c),
            "ParentChildRecord { guid: Some(\"c1\"), account: \"5678\", condition_content: "
            "\"cc\", action: \"nc\", condition_buy_sell: \"B\", condition_symbol: \"2330\", "
            "condition_price: \"580\", condition_volume: \"1\", condition_filled_volume: \"0\", "
            "start_date: \"2024/01/05\", status: \"s\", error_message: \"\" }");
  auto d = json::read<ConditionDetail>(detail());
  ASSERT_TRUE(d);
  const std::string text = base::printed(*d);
  // Searching backwards from position 0 can match just at the start, so this is a prefix test. The
  // remaining checks look at fragments, including a child printed inside its parent.
  EXPECT_EQ(text.rfind("ConditionDetail { guid: \"g1\", batch_no: \"b1\",", 0), 0u) << text;
  EXPECT_NE(text.find("condition_type: Some(\"kind\"), parent_guid: None,"), std::string::npos);
  EXPECT_NE(text.find("detail_records: [ParentChildRecord { guid: Some(\"c1\"),"),
            std::string::npos);
  EXPECT_NE(text.find("TPSLCount: \"0\", TPSLRecord: [] }"), std::string::npos) << text;
}

TEST(ConditionQueryRecords, MarketAndNightCodes) {
  using M = FutOptConditionMarketType;
  // No market at all means stocks, "T". A night market shares the letter of its day market here,
  // so the letter alone does not identify it. The night code makes the difference: "31" for
  // futures, "32" for options, and absent for a day market or none.
  EXPECT_EQ(condition_market_code(std::nullopt), "T");
  EXPECT_EQ(condition_market_code(M::Future), "F");
  EXPECT_EQ(condition_market_code(M::FutureNight), "F");
  EXPECT_EQ(condition_market_code(M::Option), "O");
  EXPECT_EQ(condition_market_code(M::OptionNight), "O");
  EXPECT_EQ(condition_night_code(M::FutureNight), std::optional<std::string>("31"));
  EXPECT_EQ(condition_night_code(M::OptionNight), std::optional<std::string>("32"));
  EXPECT_EQ(condition_night_code(M::Future), std::nullopt);
  EXPECT_EQ(condition_night_code(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace zelto::wire
