// Login reply records, the account selection and the futures/options product
// list with its lookup tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/json.h"
#include "core/wire/account.h"
#include "core/wire/futopt_info.h"
#include "core/session/login.h"

namespace zelto::wire {
namespace {

using base::SdkError;

json::Value J(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? std::move(*v) : json::Value();
}

// ---- PersonalInfo / AccountInner / AccountResponse ---------------------------

TEST(LoginRecords, PersonalInfoForms) {
  auto four = PersonalInfo::reader().read(J(R"(["A1","x",null,"h//1.2.3.4"])"));
  ASSERT_TRUE(four.has_value()) << four.error().text;
  EXPECT_EQ(*four, (PersonalInfo{"A1", "h//1.2.3.4", "x", std::nullopt, 0}));

  auto bare = PersonalInfo::reader().read(J(R"({"ptid":"A1","zz":[1]})"));
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(*bare, (PersonalInfo{"A1", std::nullopt, std::nullopt, std::nullopt, 0}));

  auto full = PersonalInfo::reader().read(
      J(R"({"ptid":"A1","auec":"a","auea":"b","lmor":"l","ausq":7})"));
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->ausq, 7);

  struct Case { const char* text; const char* error; };
  for (const Case& c : std::vector<Case>{
           {R"({"ptid":"A1","ausq":null})", "invalid type: null, expected i32"},
           {R"({"auec":"a"})", "missing field `ptid`"},
           {R"(["A1",null,null,null,1,2])", "invalid length 6, expected fewer elements in array"},
           {R"(["A1",null,null])", "invalid length 3, expected struct PersonalInfo with 5 elements"},
           {R"("A1")", "invalid type: string \"A1\", expected struct PersonalInfo"},
       }) {
    auto r = PersonalInfo::reader().read(J(c.text));
    ASSERT_FALSE(r.has_value()) << c.text;
    EXPECT_EQ(r.error().text, c.error) << c.text;
  }
}

TEST(LoginRecords, AccountInnerForms) {
  auto obj = AccountInner::reader().read(J(
      R"({"comp":6460,"ptid":"98","domn":1,"mode":0,"chmm_21":"1.2.3.4","chmm_30":null,)"
      R"("chst_25":0,"name":"王","extra":{"x":1}})"));
  ASSERT_TRUE(obj.has_value()) << obj.error().text;
  EXPECT_EQ(*obj, (AccountInner{"6460", "98", "王", 1, 0, 0, "1.2.3.4", std::nullopt}));

  auto arr = AccountInner::reader().read(J(R"([12.5,"98",2,0,null,"9.9.9.9",null,"n"])"));
  ASSERT_TRUE(arr.has_value()) << arr.error().text;
  EXPECT_EQ(arr->comp, "12.5");
  EXPECT_EQ(arr->chmm_30, "9.9.9.9");
  EXPECT_EQ(arr->chst_25, std::nullopt);

  struct Case { const char* text; const char* error; };
  for (const Case& c : std::vector<Case>{
           {R"({"comp":"6460","ptid":"1","domn":1,"mode":0,"name":"n"})",
            "invalid type: string \"6460\", expected f64"},
           // required keys are checked in declaration order
           {R"({"name":"n","mode":0})", "missing field `comp`"},
           {R"({"comp":1,"ptid":"1","name":"n"})", "missing field `domn`"},
           {R"({"comp":1,"ptid":"1","domn":1,"mode":0})", "missing field `name`"},
           {R"([1,"1",1,0,null,null,0])",
            "invalid length 7, expected struct AccountInner with 8 elements"},
           {R"({"comp":1,"ptid":"1","domn":1.0,"mode":0,"name":"n"})",
            "invalid type: floating point `1.0`, expected i32"},
       }) {
    auto r = AccountInner::reader().read(J(c.text));
    ASSERT_FALSE(r.has_value()) << c.text;
    EXPECT_EQ(r.error().text, c.error) << c.text;
  }
}

TEST(LoginRecords, AccountResponseForms) {
  auto r = read_account_response(
      J(R"({"TAStatus":{"code":0},"XPSAUTHN":{"ptid":"A1"},"XPPPARTYS":{"XPPPARTYS":[]}})"));
  ASSERT_TRUE(r.has_value()) << r.error().text;
  EXPECT_EQ(r->personal_info.ptid, "A1");
  ASSERT_TRUE(r->accounts.has_value());

  auto null_list = read_account_response(J(R"({"XPSAUTHN":["A1",null,null,null],"XPPPARTYS":null})"));
  ASSERT_TRUE(null_list.has_value());
  EXPECT_FALSE(null_list->accounts.has_value());

  auto missing = read_account_response(J(R"({"XPPPARTYS":{}})"));
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().text, "missing field `XPSAUTHN`");
  auto short_array = read_account_response(J(R"([null])"));
  ASSERT_FALSE(short_array.has_value());
  EXPECT_EQ(short_array.error().text,
            "invalid length 1, expected struct AccountResponse with 2 elements");
}

// ---- account selection -----------------------------------------------------------

base::Expected<std::vector<Account>, SdkError> select(std::string_view holder) {
  std::string text = std::string(R"({"XPSAUTHN":{"ptid":"A1"})");
  if (!holder.empty()) text += std::string(R"(,"XPPPARTYS":)") + std::string(holder);
  text += "}";
  auto response = read_account_response(J(text));
  EXPECT_TRUE(response.has_value()) << text;
  return session::read_login_accounts(*response);
}

TEST(LoginAccounts, KeepsUsableAccountsInReplyOrder) {
  auto accounts = select(R"({"XPPPARTYS":[
      {"comp":1,"ptid":"a","domn":2,"mode":0,"chst_25":0,"name":"A"},
      {"comp":2,"ptid":"b","domn":3,"mode":0,"chst_25":0,"name":"B"},
      {"comp":3,"ptid":"c","domn":1,"mode":10000,"chst_25":0,"name":"C"},
      {"comp":4,"ptid":"d","domn":1,"mode":0,"name":"D"},
      {"comp":5,"ptid":"e","domn":1,"mode":0,"chst_25":null,"name":"E"},
      {"comp":6,"ptid":"f","domn":1,"mode":0,"chst_25":1,"name":"F"},
      {"comp":6460,"ptid":"g","domn":1,"mode":7,"chst_25":0,"name":"G"}]})");
  ASSERT_TRUE(accounts.has_value()) << accounts.error().display();
  EXPECT_EQ(*accounts, (std::vector<Account>{{"1", "a", "futopt", "A"},
                                                   {"6460", "g", "stock", "G"}}));
}

TEST(LoginAccounts, Failures) {
  struct Case { const char* holder; SdkError error; };
  const std::string no_trade =
      SdkError(SdkError::Kind::NoTradeAccountError).display();
  for (const Case& c : std::vector<Case>{
           {"", SdkError(SdkError::Kind::EmptyTargetResponseError)},
           {"null", SdkError(SdkError::Kind::EmptyTargetResponseError)},
           {"{}", SdkError(SdkError::Kind::EmptyTargetResponseError)},
           {"[1]", SdkError(SdkError::Kind::EmptyTargetResponseError)},
           {R"({"XPPPARTYS":{"a":1}})",
            SdkError(SdkError::Kind::ResponseParseError, "invalid type: map, expected a sequence")},
           {R"({"XPPPARTYS":[{"comp":1,"ptid":"a","domn":1,"mode":0,"chst_25":0,"name":"A"},)"
            R"({"comp":"1","ptid":"a","domn":1,"mode":0,"name":"A"}]})",
            SdkError(SdkError::Kind::ResponseParseError,
                     "invalid type: string \"1\", expected f64")},
           {R"({"XPPPARTYS":[]})", SdkError(SdkError::Kind::NoTradeAccountError)},
           {R"({"XPPPARTYS":[{"comp":1,"ptid":"a","domn":1,"mode":10000,"chst_25":0,"name":"A"}]})",
            SdkError(SdkError::Kind::NoTradeAccountError)},
       }) {
    auto r = select(c.holder);
    ASSERT_FALSE(r.has_value()) << c.holder;
    EXPECT_EQ(r.error(), c.error) << c.holder;
  }
  EXPECT_EQ(no_trade.rfind("無簽署完成API使用風險暨聲明書帳號", 0), 0u);
}

// ---- FutOptSymbolMeta --------------------------------------------------------------


TEST(FutOptSymbolMetaReader, ObjectAndArrayForms) {
  auto r = FutOptSymbolMeta::reader().read(J(R"({"txsy":"TX","symb":"FITX","type":1,"xx":2,"long_key":3})"));
  ASSERT_TRUE(r.has_value()) << r.error().text;
  EXPECT_EQ(*r, (FutOptSymbolMeta{"TX", "FITX", std::nullopt, std::nullopt, "1"}));

  auto nulls = FutOptSymbolMeta::reader().read(J(R"({"txsy":"","symb":"S","sptp":null,"orsy":"","type":null})"));
  ASSERT_TRUE(nulls.has_value());
  EXPECT_EQ(*nulls, (FutOptSymbolMeta{"", "S", std::nullopt, "", ""}));

  auto arr = FutOptSymbolMeta::reader().read(J(R"(["T","S",100,null,2.0])"));
  ASSERT_TRUE(arr.has_value()) << arr.error().text;
  EXPECT_EQ(*arr, (FutOptSymbolMeta{"T", "S", 100, std::nullopt, "2"}));

  struct Case { const char* text; const char* error; };
  for (const Case& c : std::vector<Case>{
           {R"({"symb":"S","sptp":1})", "missing field `txsy`"},
           {R"({"txsy":"T","symb":"S"})", "missing field `type`"},
           {R"({"txsy":"T","symb":"S","type":"2"})",
            "invalid type: string \"2\", expected f64"},
           {R"({"txsy":"T","symb":"S","sptp":1.0,"type":1})",
            "invalid type: floating point `1.0`, expected i32"},
           {R"({"txsy":"T","symb":"S","sptp":2147483648,"type":1})",
            "invalid value: integer `2147483648`, expected i32"},
           {R"({"txsy":"T","symb":"S","orsy":5,"type":1})", "invalid type: integer `5`, expected a string"},
           // an entry's error wins over a missing field
           {R"({"symb":"S","sptp":"x","type":1})", "invalid type: string \"x\", expected i32"},
           {R"(["T","S",null,null,1,2])", "invalid length 6, expected fewer elements in array"},
           {R"(["T","S",null,null])", "invalid length 4, expected struct FutOptSymbolMeta with 5 elements"},
           {R"([])", "invalid length 0, expected struct FutOptSymbolMeta with 5 elements"},
           {R"([null,"S",null,null,1])", "invalid type: null, expected a string"},
           {R"(true)", "invalid type: boolean `true`, expected struct FutOptSymbolMeta"},
       }) {
    auto e = FutOptSymbolMeta::reader().read(J(c.text));
    ASSERT_FALSE(e.has_value()) << c.text;
    EXPECT_EQ(e.error().text, c.error) << c.text;
  }
}

TEST(FutOptSymbolMetaReader, ReplyList) {
  auto list = read_futopt_symbol_metas(
      J(R"({"TAStatus":{},"NFOMACOMS":{"NFOMACOMS":[["T","S",null,null,1],{"txsy":"U","symb":"V","type":2}]}})"));
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1].symb, "V");

  auto empty = read_futopt_symbol_metas(J(R"({"NFOMACOMS":{"NFOMACOMS":[]}})"));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());

  struct Case { const char* text; SdkError error; };
  for (const Case& c : std::vector<Case>{
           {R"({"TAStatus":{}})", SdkError(SdkError::Kind::EmptyTargetResponseError)},
           {R"({"NFOMACOMS":[]})", SdkError(SdkError::Kind::EmptyTargetResponseError)},
           {R"({"NFOMACOMS":{"NFOMACOMS":null}})",
            SdkError(SdkError::Kind::OtherError, "invalid type: null, expected a sequence")},
           {R"({"NFOMACOMS":{"NFOMACOMS":[["T","S",null,null,1],["T","S",null,null,"1"]]}})",
            SdkError(SdkError::Kind::OtherError, "invalid type: string \"1\", expected f64")},
       }) {
    auto r = read_futopt_symbol_metas(J(c.text));
    ASSERT_FALSE(r.has_value()) << c.text;
    EXPECT_EQ(r.error(), c.error) << c.text;
  }
}

// ---- the lookup tables -----------------------------------------------------------------

FutOptSymbolMeta meta(std::string txsy, std::string symb, std::string type = "1",
                      std::optional<std::int32_t> sptp = std::nullopt,
                      std::optional<std::string> orsy = std::nullopt) {
  return FutOptSymbolMeta{std::move(txsy), std::move(symb), sptp, std::move(orsy),
                          std::move(type)};
}

TEST(FutOptSymbolTables, FuturesKeepFirstValueDayBeforeNight) {
  FutOptSymbolTables t;
  EXPECT_EQ(t.future_code_by_symbol("FITX"), std::nullopt);
  t.add_futures({meta("TXF", "FITX"), meta("", "FIMTX", "1"), meta("", "FIZZ", "2")},
                {meta("TXN", "FITX"), meta("", "F", "1")});
  EXPECT_EQ(t.future_code_by_symbol("FITX"), "TXF");   // the day record wins
  EXPECT_EQ(t.future_symbol_by_code("TXF"), "FITX");
  EXPECT_EQ(t.future_symbol_by_code("TXN"), "FITX");   // a code of its own
  EXPECT_EQ(t.future_symbol_by_code("MTX"), "FIMTX");  // "FI" cut for type 1
  EXPECT_EQ(t.future_symbol_by_code(""), "FIZZ");      // type 2: the empty key
  EXPECT_EQ(t.future_symbol_by_code("F"), "F");        // one character, unchanged
  EXPECT_EQ(t.future_code_by_symbol("FIMTX"), "");

  // A later load adds keys but never replaces one.
  t.add_futures({meta("TXX", "FITX"), meta("NEW", "FINEW")}, {});
  EXPECT_EQ(t.future_code_by_symbol("FITX"), "TXF");
  EXPECT_EQ(t.future_code_by_symbol("FINEW"), "NEW");
  t.add_futures({}, {});
  EXPECT_EQ(t.future_symbol_by_code("NEW"), "FINEW");
}

TEST(FutOptSymbolTables, OptionsStrikeScale) {
  FutOptSymbolTables t;
  t.add_options({meta("TXO", "TXO", "1", std::nullopt, ""), meta("TEO", "TEO", "1", 5, "X"),
                 meta("TFO", "TFO", "1", 100)},
                {meta("TXN", "TXO", "1", 1, "")});
  EXPECT_EQ(t.option_code_by_symbol("TXO"), (OptionCode{"TXO", 10}));
  EXPECT_EQ(t.option_code_by_symbol("TEO"), (OptionCode{"TEO", 5}));
  EXPECT_EQ(t.option_code_by_symbol("TFO"), (OptionCode{"TFO", 100}));
  EXPECT_EQ(t.option_strike_scale_by_symbol("TXO"), 10);  // orsy "" only, day first
  EXPECT_EQ(t.option_strike_scale_by_symbol("TEO"), std::nullopt);
  EXPECT_EQ(t.option_strike_scale_by_symbol("TFO"), std::nullopt);
}

}  // namespace
}  // namespace zelto::wire

#include "core/base/duration_text.h"

namespace zelto::base {
namespace {

TEST(DurationText, UnitsAndFractions) {
  using std::chrono::nanoseconds;
  EXPECT_EQ(duration_text(std::chrono::milliseconds(1500)), "1.5s");
  EXPECT_EQ(duration_text(std::chrono::seconds(2)), "2s");
  EXPECT_EQ(duration_text(nanoseconds(12'345'678)), "12.345678ms");
  EXPECT_EQ(duration_text(nanoseconds(152'340'200)), "152.3402ms");
  EXPECT_EQ(duration_text(nanoseconds(1'500)), "1.5\xC2\xB5s");
  EXPECT_EQ(duration_text(nanoseconds(999)), "999ns");
  EXPECT_EQ(duration_text(nanoseconds(0)), "0ns");
  EXPECT_EQ(duration_text(nanoseconds(1'000'000'001)), "1.000000001s");
}

}  // namespace
}  // namespace zelto::base
