// The batch list record and the batch list reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/json.h"
#include "core/wire/batch_result.h"

namespace zelto::wire {
namespace {

using base::SdkError;

json::Value J(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? std::move(*v) : json::Value();
}

TEST(BatchResult, BothFormsAndTheirErrors) {
  const BatchResult want{15, "20240105", "6460", "98", "B1"};
  auto obj = BatchResult::reader().read(
      J(R"({"_OXTP":1,"_oxtp":15,"date":"20240105","comp":6460,"sett":"98","txse":"B1","x":[1]})"));
  ASSERT_TRUE(obj.has_value()) << obj.error().text;
  EXPECT_EQ(*obj, want);
  auto array = BatchResult::reader().read(J(R"([15,"20240105",6460,"98","B1"])"));
  ASSERT_TRUE(array.has_value()) << array.error().text;
  EXPECT_EQ(*array, want);

  struct Case { const char* text; const char* error; };
  for (const Case& c : std::vector<Case>{
           {R"({"_oxtp":"0","date":"d","comp":1,"sett":"s","txse":"t"})",
            "invalid type: string \"0\", expected i32"},
           {R"({"_oxtp":2.5,"date":"d","comp":1,"sett":"s","txse":"t"})",
            "invalid type: floating point `2.5`, expected i32"},
           {R"({"_oxtp":0,"date":"d","comp":"1","sett":"s","txse":"t"})",
            "invalid type: string \"1\", expected f64"},
           {R"({"_oxtp":0,"date":"d","comp":1,"sett":"s","txse":null})",
            "invalid type: null, expected a string"},
           {R"({"_oxtp":0,"date":"d","comp":1,"sett":"s"})", "missing field `txse`"},
           {R"({"comp":1,"sett":"s","txse":"t"})", "missing field `_oxtp`"},
           {R"([0,"d",1,"s"])", "invalid length 4, expected struct BatchResult with 5 elements"},
           {R"([0,"d",1,"s","t",6])", "invalid length 6, expected fewer elements in array"},
           {R"(7)", "invalid type: integer `7`, expected struct BatchResult"},
       }) {
    auto r = BatchResult::reader().read(J(c.text));
    ASSERT_FALSE(r.has_value()) << c.text;
    EXPECT_EQ(r.error().text, c.error) << c.text;
  }
}

TEST(BatchResult, ListReply) {
  auto none = read_batch_results(J(R"({"TAStatus":{}})"));
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
  auto empty = read_batch_results(J(R"({"XBFTXORDS":{"XBFTXORDS":[]}})"));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  auto two = read_batch_results(
      J(R"({"XBFTXORDS":{"XBFTXORDS":[[1,"d",1,"s","a"],[2,"d",1,"s","b"]]}})"));
  ASSERT_TRUE(two.has_value());
  ASSERT_EQ(two->size(), 2u);
  EXPECT_EQ((*two)[1].batch_seq_no, "b");
  // One unreadable record fails the whole list with the parse error.
  auto bad = read_batch_results(J(R"({"XBFTXORDS":{"XBFTXORDS":[[1,"d",1,"s","a"],[2]]}})"));
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().kind, SdkError::Kind::ResponseParseError);
  auto not_list = read_batch_results(J(R"({"XBFTXORDS":{"XBFTXORDS":{}}})"));
  ASSERT_FALSE(not_list.has_value());
  EXPECT_EQ(not_list.error().kind, SdkError::Kind::ResponseParseError);
}

}  // namespace
}  // namespace zelto::wire
