/*
 * Pins the text that printed() and pretty() build from a record's static field lists. Each test
 * struct declares a constexpr list tying names to members, and the tests compare whole strings, so
 * order, quoting, indentation and commas all count. List-wide settings such as bare_optionals()
 * and per-field ones such as unprinted() or in_one_line() are combined to show which of them reach
 * into nested records.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/fields.h"
#include "core/base/printed.h"

namespace zelto::base::test {
namespace {

enum class Side { Buy, Sell };
// Supplies the enum's word for the printed form, where it appears without quotes, as in side:
// Sell.
std::string_view log_text(Side s) { return s == Side::Buy ? "Buy" : "Sell"; }

// Optional members print as Some(...) here.
struct Leg {
  std::string symbol;
  std::optional<std::int64_t> lot;
  static constexpr auto fields =
      field_list("Leg", ro("symbol", &Leg::symbol), rw("lot", &Leg::lot, "口數"));
};

// Bare optionals, a field kept out of the printed form and a computed entry.
struct Login {
  std::string id;
  std::string password;
  std::optional<double> price;
  std::optional<Side> side;
  std::optional<std::vector<Leg>> legs;

  // Ignores the record, so the entry reads the same whatever the password holds, even when it is
  // empty.
  static std::string_view masked(const Login&) { return "***"; }
  static constexpr auto fields =
      field_list("Login", ro("id", &Login::id), rw("password", &Login::password).unprinted(),
                 shown("secret", &Login::masked), rw("price", &Login::price),
                 rw("side", &Login::side), ro("legs", &Login::legs))
          .bare_optionals();
};

TEST(FieldListForm, EntriesInListOrderWithTheListsOptionalStyle) {
  Login absent{"A1", "pw", std::nullopt, std::nullopt, std::nullopt};
  EXPECT_EQ(printed(absent),
            R"(Login { id: "A1", secret: "***", price: None, side: None, legs: None })");

  // The bare price 12.0 prints as 12, without a fraction. The list-wide bare style stops at
  // Login's own entries: Leg's list does not ask for it, so lot still prints as Some(5).
  Login full{"A1", "pw", 12.0, Side::Sell, std::vector<Leg>{{"TXF", 5}, {"MXF", std::nullopt}}};
  // The bare list keeps the multi-line layout; each Leg keeps its own Some(...).
  EXPECT_EQ(printed(full),
            R"(Login { id: "A1", secret: "***", price: 12, side: Sell, legs: [)"
            "\n    Leg {\n        symbol: \"TXF\",\n        lot: Some(\n            5,\n"
            "        ),\n    },\n    Leg {\n        symbol: \"MXF\",\n        lot: None,\n"
            "    },\n] }");
  EXPECT_EQ(printed(Leg{"TXF", 5}), R"(Leg { symbol: "TXF", lot: Some(5) })");
  // An empty list stays as [] on its line even in the pretty form, unlike the filled one above.
  EXPECT_EQ(pretty(Login{"A1", "pw", 0.5, std::nullopt, std::vector<Leg>{}}),
            "Login {\n"
            "    id: \"A1\",\n"
            "    secret: \"***\",\n"
            "    price: 0.5,\n"
            "    side: None,\n"
            "    legs: [],\n"
            "}");
  // Searches for the password's value, not its field name: "password" does not contain "pw", so a
  // match could come just from a leaked value.
  EXPECT_EQ(printed(full).find("pw"), std::string::npos);
}

// Three orders: the attribute list, the printed form and a further pick.
struct Holder {
  std::string branch;
  std::string id;
  std::string kind;
  std::string name;
  static constexpr auto fields =
      field_list("Holder", ro("name", &Holder::name), ro("id", &Holder::id),
                 ro("branch", &Holder::branch), ro("kind", &Holder::kind).unprinted());
  // printed() takes this list in preference to fields when a record has it: Holder prints branch
  // first although fields starts with name.
  static constexpr auto printed_fields = fields.pick("branch", "id", "kind", "name");
  // Has no effect on a plain printed() call; the test reaches it by naming it in in_order.
  static constexpr auto short_fields = fields.pick("name", "branch");
};

struct Wrap {
  std::optional<Holder> holder;
  static constexpr auto fields = field_list("Wrap", ro("holder", &Wrap::holder));
};

// Nothing printed: the name alone.
struct Quiet {
  // Its one field is unprinted, which leaves no entries, so both forms drop the braces as well.
  std::int32_t code = 0;
  static constexpr auto fields = field_list("Quiet", ro("code", &Quiet::code).unprinted());
};

TEST(FieldListForm, PicksReorderAndLeaveOut) {
  // Values follow the member declarations (branch, id, kind, name), not the order of the field
  // list, which starts with name.
  const Holder h{"6460", "26", "stock", "王"};
  // A pick names an unprinted field too.
  EXPECT_EQ(printed(h), R"(Holder { branch: "6460", id: "26", kind: "stock", name: "王" })");
  // Wrap has no bare_optionals(), so the holder gets its Some(...), while the nested Holder still
  // follows its own printed_fields.
  EXPECT_EQ(printed(Wrap{h}),
            R"(Wrap { holder: Some(Holder { branch: "6460", id: "26", kind: "stock", name: "王" }) })");
  EXPECT_EQ(pretty(in_order<Holder::short_fields>(h)),
            "Holder {\n    name: \"王\",\n    branch: \"6460\",\n}");
  EXPECT_EQ(printed(in_order<Holder::short_fields>(h)), R"(Holder { name: "王", branch: "6460" })");
  EXPECT_EQ(printed(Quiet{7}), "Quiet");
  EXPECT_EQ(pretty(Quiet{7}), "Quiet");
}

// A nested record kept on its field's line inside the pretty form.
struct Bracket {
  std::optional<Leg> leg;
  std::optional<Leg> other;
  Leg plain;
  static constexpr auto fields =
      field_list("Bracket", ro("leg", &Bracket::leg).in_one_line(),
                 ro("other", &Bracket::other).in_one_line(), ro("plain", &Bracket::plain).in_one_line())
          .bare_optionals();
};

TEST(FieldListForm, OneLineEntriesStayOnTheirLine) {
  // Covers the three cases of in_one_line(): an optional with a value, an empty one and a plain
  // record. The nested lot keeps Some(5), because Bracket's bare style does not pass into Leg.
  const Bracket b{Leg{"TXF", 5}, std::nullopt, Leg{"MXF", std::nullopt}};
  EXPECT_EQ(pretty(b),
            "Bracket {\n"
            "    leg: Leg { symbol: \"TXF\", lot: Some(5) },\n"
            "    other: None,\n"
            "    plain: Leg { symbol: \"MXF\", lot: None },\n"
            "}");
  EXPECT_EQ(printed(b),
            R"(Bracket { leg: Leg { symbol: "TXF", lot: Some(5) }, other: None, plain: Leg { symbol: "MXF", lot: None } })");
}

}  // namespace
}  // namespace zelto::base::test
