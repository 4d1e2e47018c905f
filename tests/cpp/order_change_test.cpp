// Order-change records: the futures/options price check and the one-line
// display of the four records.
#include <gtest/gtest.h>

#include <string>

#include "core/wire/order_change.h"
#include "core/base/printed.h"

namespace zelto::wire {
namespace {

using wire::FutOptMarketType;
using wire::FutOptPriceType;
using wire::PriceType;

// Runs the validator over a table in which "no price" and "empty price" are different inputs. An
// absent price with new type Limit asks for a price, while an empty text with Limit reaches the
// number check and is refused there. A price together with Market or UnSupported is refused too,
// because those types expect the price to be empty.
TEST(OrderChange, FutOptPriceCheck) {
  using P = FutOptPriceType;
  using O = std::optional<std::string>;
  struct Case {
    O price;
    std::optional<P> type;
    // The type the order has now, as opposed to the new one in type; moving between Limit and
    // Market is refused in both directions.
    P order_type;
    std::string error;  // display text, empty when accepted
  } cases[] = {
      {{}, P::Limit, P::Limit, "Must Provide Price"},
      {{}, P::Market, P::Limit, "MarketPrice cannot change from others"},
      {{}, {}, P::Limit, "Not enough parameter to modify price"},
      {{}, P::RangeMarket, P::Limit, ""},
      {{}, P::Reference, P::Limit, ""},
      {{}, P::UnSupported, P::Limit, ""},
      {{}, P::UnDefined, P::Limit, ""},
      {"abc", {}, P::Limit, ""},
      {"10", P::Market, P::Limit, "Price should be empty"},
      {"10", P::UnSupported, P::Limit, "Price should be empty"},
      {"10", P::Limit, P::Market, "MarketPrice cannot change to others"},
      {"10", P::Limit, P::RangeMarket, "MarketPrice cannot change to others"},
      {"10", P::Limit, P::Reference, ""},
      {"-10.5", P::Limit, P::Limit, ""},
      {"+1.5e3", P::Limit, P::Limit, ""},
      {"1.", P::Limit, P::Limit, ""},
      {".5", P::Limit, P::Limit, ""},
      {"10.123", P::Limit, P::Limit, ""},
      {"10a", P::Limit, P::Limit, "Price should be numbers with up to 2 decimal places, input is 10a"},
      {"", P::Limit, P::Limit, "Price should be numbers with up to 2 decimal places, input is "},
      {".", P::Limit, P::Limit, "Price should be numbers with up to 2 decimal places, input is ."},
      {"1e", P::Limit, P::Limit, "Price should be numbers with up to 2 decimal places, input is 1e"},
      {" 1", P::Limit, P::Limit, "Price should be numbers with up to 2 decimal places, input is  1"},
      // Texts that parse but are not finite are refused as well.
      {"inf", P::Limit, P::Limit, "Price should be numbers with up to 2 decimal places, input is inf"},
      {"NaN", P::Limit, P::Limit, "Price should be numbers with up to 2 decimal places, input is NaN"},
      {"-Infinity", P::Limit, P::Limit,
       "Price should be numbers with up to 2 decimal places, input is -Infinity"},
      {"1e400", P::Limit, P::Limit,
       "Price should be numbers with up to 2 decimal places, input is 1e400"},
  };
  for (const auto& c : cases) {
    // Built field by field, not through FutOptModifyPrice::make, which fills in Limit when a price
    // comes without a type and would hide the rows whose type is absent.
    wire::FutOptModifyPrice m{"s", "o", "d", "1", FutOptMarketType::Future, c.order_type, "TXF",
                              c.price, c.type};
    auto r = validate_futopt_modify_price(m);
    // The placeholder keeps an absent price apart from an empty text in failure messages.
    const std::string label = c.price.value_or("<none>");
    if (c.error.empty()) {
      // The streamed part is evaluated only when the expectation fails, so error() is not called
      // on an accepted record.
      EXPECT_TRUE(r.has_value()) << label << ": " << r.error().display();
    } else {
      // Must be an ASSERT: the next line reads error(), which exists only on a refused record.
      ASSERT_FALSE(r.has_value()) << label;
      EXPECT_EQ(r.error().display(), c.error) << label;
    }
  }
  // The parser itself accepts infinities and NaN in either letter case, so the validator needs a
  // finiteness test of its own to refuse the "inf" and "NaN" rows above.
  EXPECT_TRUE(parses_as_float("inf"));
  EXPECT_TRUE(parses_as_float("-NAN"));
  EXPECT_FALSE(parses_as_float("+"));
  EXPECT_FALSE(parses_as_float("1.2.3"));
}

TEST(OrderChange, OneLineDisplay) {
  // The quote inside txse must come out escaped, and present optionals are wrapped in Some(...).
  EXPECT_EQ(base::printed(wire::ModifyPrice{"s\"1", "o", "d", "1", PriceType::Market, "2881", "10",
                                            PriceType::Limit}),
            R"(ModifyPrice { txse: "s\"1", order_no: "o", date: "d", asty: "1", price_type: Market, stock_no: "2881", new_price: Some("10"), new_price_type: Some(Limit) })");
  // Absent optionals are still listed, as None, so the line has the same fields whatever is set.
  EXPECT_EQ(base::printed(wire::FutOptModifyPrice{"s", "o", "d", "1", FutOptMarketType::FutureNight,
                                            FutOptPriceType::Limit, "TXF", std::nullopt,
                                            std::nullopt}),
            R"(FutOptModifyPrice { txse: "s", order_no: "o", date: "d", asty: "1", market_type: FutureNight, price_type: Limit, stock_no: "TXF", new_price: None, new_price_type: None })");
  // The asty "1" in the text comes from make; the caller does not pass it.
  EXPECT_EQ(base::printed(wire::ModifyQuantity::make("s", "o", "d", wire::MarketType::Common, "2881", 1000)),
            R"(ModifyQuantity { txse: "s", order_no: "o", date: "d", asty: "1", market_type: Common, stock_no: "2881", new_quantity: 1000 })");
  // A negative quantity is displayed as it stands; neither make nor the printing refuses it.
  EXPECT_EQ(base::printed(wire::FutOptModifyLot::make("s", "o", "d", FutOptMarketType::Option, "TXO", -1)),
            R"(FutOptModifyLot { txse: "s", order_no: "o", date: "d", asty: "1", market_type: Option, symbol: "TXO", new_quantity: -1 })");
}

}  // namespace
}  // namespace zelto::wire
