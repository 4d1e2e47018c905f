/*
 * Pins the text of records that describe themselves through a print_form overload instead of a
 * field list. Each overload returns a record_form with a printed name and its members; printed()
 * lays that out on one line and pretty() gives each entry its own line, indented by four spaces
 * per level. Wrappers change the style on the way: bare() drops the Some(...) around an optional,
 * while one_line() and multiline() fix a layout whichever function is called.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/wire/trading_enums.h"
#include "core/base/printed.h"

namespace zelto::base::test {
namespace {

enum class Dir { Up, Down };
// Gives the bare word printed for the enum, so direction shows as Down and not as a number or a
// quoted string.
std::string_view log_text(Dir d) { return d == Dir::Up ? "Up" : "Down"; }

struct AuthEncrypt {
  std::string code;
  std::int32_t is_json = 1;
};
auto print_form(const AuthEncrypt& r) {
  return record_form("AuthEncrypt", member("code", r.code), member("is_json", r.is_json));
}

struct RecoverEvent {};
// A record_form without members prints as the name alone, with no braces, in both layouts.
auto print_form(const RecoverEvent&) { return record_form("RecoverEvent"); }

struct Account {
  std::string branch_no, account;
};
auto print_form(const Account& r) {
  return record_form("Account", member("branch_no", r.branch_no), member("account", r.account));
}

struct Login {
  std::string personal_id;
  std::string password;  // never printed
};
// Just the members named here reach the text, so a field added to the struct stays out of it until
// it is listed.
auto print_form(const Login& r) { return record_form("Login", member("personal_id", r.personal_id)); }

struct Command {
  std::optional<Account> account;
  std::vector<std::int64_t> lots;
  Dir direction = Dir::Up;
  AuthEncrypt data;
};
auto print_form(const Command& r) {
  return record_form("Command", member("account", r.account), member("lots", r.lots),
                     member("direction", r.direction), member("data", r.data));
}

struct Split {
  std::int32_t interval = 0;
  std::optional<std::string> end_time;
};
auto print_form(const Split& r) {
  // The printed name is the string given here, independent of the C++ type: Split prints as
  // SplitDescription.
  return record_form("SplitDescription", member("interval", r.interval), member("end_time", r.end_time));
}

struct Detail {
  std::optional<double> price;
};
// With bare() a price of 1.0 prints as 1 and an empty one as None; without it the value would
// stand inside Some(...).
auto print_form(const Detail& r) { return record_form("OrderDetail", member("price", bare(r.price))); }

struct Result {
  std::optional<std::string> order_no;
  std::optional<double> price;
  double plain = 12.0;
  bool pre = false;
  std::optional<bool> flag;
  std::optional<Dir> dir;
  std::optional<std::vector<Detail>> details;
};
auto print_form(const Result& r) {
  // Mixes bare optionals with plain members because the two styles differ beyond Some(...): a
  // plain double 12.0 keeps its point where a bare 12.0 becomes 12, and a plain bool prints false
  // where a bare one prints False.
  return record_form("Result", member("order_no", bare(r.order_no)), member("price", bare(r.price)),
                     member("plain", r.plain), member("pre", r.pre), member("flag", bare(r.flag)),
                     member("dir", bare(r.dir)), member("details", bare(r.details)));
}

TEST(PrintedForm, OneLine) {
  EXPECT_EQ(printed(AuthEncrypt{"VARNU", 1}), R"(AuthEncrypt { code: "VARNU", is_json: 1 })");
  EXPECT_EQ(printed(RecoverEvent{}), "RecoverEvent");
  EXPECT_EQ(printed(Login{"A123", "secret"}), R"(Login { personal_id: "A123" })");
  // An empty vector prints as [] and an empty optional as None; the entries themselves are not
  // left out.
  EXPECT_EQ(printed(Command{std::nullopt, {}, Dir::Down, {"x", 1}}),
            R"(Command { account: None, lots: [], direction: Down, data: AuthEncrypt { code: "x", is_json: 1 } })");
  EXPECT_EQ(printed(Command{Account{"6460", "26"}, {1, -2}, Dir::Up, {"x", 1}}),
            R"(Command { account: Some(Account { branch_no: "6460", account: "26" }), lots: [1, -2], )"
            R"(direction: Up, data: AuthEncrypt { code: "x", is_json: 1 } })");
  // The expected text is a raw string, so its \n is a backslash and an n: the newline in the input
  // must come out escaped, while the Chinese characters pass unchanged.
  EXPECT_EQ(printed(AuthEncrypt{"say \"hi\"\\ 台積電\n", -1}),
            R"(AuthEncrypt { code: "say \"hi\"\\ 台積電\n", is_json: -1 })");
}

TEST(PrintedForm, Pretty) {
  EXPECT_EQ(pretty(Split{5, std::nullopt}),
            "SplitDescription {\n"
            "    interval: 5,\n"
            "    end_time: None,\n"
            "}");
  EXPECT_EQ(pretty(RecoverEvent{}), "RecoverEvent");
  // An optional record costs two levels of indentation, one for Some( and one for the record:
  // account stands at 4 spaces, Account at 8 and branch_no at 12. The plain record in data costs
  // one.
  EXPECT_EQ(pretty(Command{Account{"6460", "26"}, {1, 2}, Dir::Down, {"x", 1}}),
            "Command {\n"
            "    account: Some(\n"
            "        Account {\n"
            "            branch_no: \"6460\",\n"
            "            account: \"26\",\n"
            "        },\n"
            "    ),\n"
            "    lots: [\n"
            "        1,\n"
            "        2,\n"
            "    ],\n"
            "    direction: Down,\n"
            "    data: AuthEncrypt {\n"
            "        code: \"x\",\n"
            "        is_json: 1,\n"
            "    },\n"
            "}");
  // With nothing inside, None and [] stay on their field's line, but the nested record is still
  // spread out, its empty string shown as a pair of quotes.
  EXPECT_EQ(pretty(Command{std::nullopt, {}, Dir::Up, {"", 0}}),
            "Command {\n    account: None,\n    lots: [],\n    direction: Up,\n"
            "    data: AuthEncrypt {\n        code: \"\",\n        is_json: 0,\n    },\n}");
}

TEST(PrintedForm, BareOptionalsFloatsAndForcedLayouts) {
  // Default construction leaves each optional empty, and plain shows its initial 12.0.
  Result absent;
  EXPECT_EQ(printed(absent),
            "Result { order_no: None, price: None, plain: 12.0, pre: false, flag: None, dir: None, "
            "details: None }");
  Result present{"A1", 12.0, 12.5, true, false, Dir::Down, std::vector<Detail>{}};
  EXPECT_EQ(printed(present),
            R"(Result { order_no: "A1", price: 12, plain: 12.5, pre: true, flag: False, dir: Down, )"
            R"(details: [] })");
  present.price = 0.5;
  // At 1e16 a plain double changes to exponent form instead of gaining a trailing .0.
  present.plain = 1e16;
  present.details = std::vector<Detail>{{1.0}, {std::nullopt}};
  // The bare detail list keeps the multi-line layout inside the one-line form.
  EXPECT_EQ(printed(present),
            R"(Result { order_no: "A1", price: 0.5, plain: 1e16, pre: true, flag: False, dir: Down, )"
            "details: [\n"
            "    OrderDetail {\n"
            "        price: 1,\n"
            "    },\n"
            "    OrderDetail {\n"
            "        price: None,\n"
            "    },\n"
            "] }");
  std::vector<AuthEncrypt> legs{{"a", 1}};
  // The wrapper wins over the function called: one_line() holds under pretty(), and multiline()
  // below holds under printed(), down into the nested records.
  EXPECT_EQ(pretty(one_line(legs)), R"([AuthEncrypt { code: "a", is_json: 1 }])");
  EXPECT_EQ(printed(multiline(legs)), "[\n    AuthEncrypt {\n        code: \"a\",\n        is_json: 1,\n    },\n]");
}

TEST(PrintedForm, TradingEnumerationsPrintTheirLogText) {
  // Runs an enumeration from the wire headers through the same path as the local Dir, first with
  // and then without its Some(...).
  std::optional<wire::BSAction> side = wire::BSAction::Sell;
  EXPECT_EQ(printed(side), "Some(Sell)");
  EXPECT_EQ(printed(bare(side)), "Sell");
}

}  // namespace
}  // namespace zelto::base::test
