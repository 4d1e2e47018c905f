#include "core/wire/order.h"

#include <gtest/gtest.h>

#include <string>

namespace zelto::wire {
namespace {

Order valid_order() {
  return Order::make(BSAction::Buy, "2330", "500", 1000, MarketType::Common, PriceType::Limit,
                     TimeInForce::ROD, OrderType::Stock, std::nullopt);
}

std::string check_text(const Order& o) {
  const auto r = check_stock_order(o);
  return r ? "ok" : r.error().display();
}

const std::string kUnit = "Quantity must be multiply of 1000, input is ";
const std::string kMax = "Quantity must small or equal to 499000, input is ";
const std::string kOdd = "Quantity must < 1000, input is ";
const std::string kPrice = "Price should be numbers with up to 2 decimal places, input is ";
const std::string kUnsupported = "No UnSupported or UnDefined type";

TEST(StockOrderCheck, RulesAndTheirExactTexts) {
  struct Case {
    const char* what;
    void (*edit)(Order&);
    std::string text;
  };
  const Case cases[] = {
      {"valid", [](Order&) {}, "ok"},
      {"empty symbol", [](Order& o) { o.stock_no = ""; },
       "Symbol should not be null and empty. Please recheck the symbol input."},
      {"blank symbol is not empty", [](Order& o) { o.stock_no = " "; }, "ok"},
      {"empty symbol before zero quantity",
       [](Order& o) { o.stock_no = ""; o.quantity = 0; },
       "Symbol should not be null and empty. Please recheck the symbol input."},
      {"zero", [](Order& o) { o.quantity = 0; }, "Quantity must >= 1, input is 0"},
      {"negative", [](Order& o) { o.quantity = -3; }, "Quantity must >= 1, input is -3"},
      {"quantity before missing price",
       [](Order& o) { o.quantity = 0; o.price.reset(); }, "Quantity must >= 1, input is 0"},
      {"common 1500", [](Order& o) { o.quantity = 1500; }, kUnit + "1500"},
      {"common 499000", [](Order& o) { o.quantity = 499000; }, "ok"},
      {"common 500000", [](Order& o) { o.quantity = 500000; }, kMax + "500000"},
      {"fixing 999", [](Order& o) { o.market_type = MarketType::Fixing; o.quantity = 999; },
       kUnit + "999"},
      {"odd 999", [](Order& o) { o.market_type = MarketType::Odd; o.quantity = 999; }, "ok"},
      {"odd 1000", [](Order& o) { o.market_type = MarketType::Odd; o.quantity = 1000; },
       kOdd + "1000"},
      {"intraday odd 1000",
       [](Order& o) { o.market_type = MarketType::IntradayOdd; o.quantity = 1000; },
       kOdd + "1000"},
      {"emg odd 1000", [](Order& o) { o.market_type = MarketType::EmgOdd; o.quantity = 1000; },
       kOdd + "1000"},
      {"emg 500", [](Order& o) { o.market_type = MarketType::Emg; o.quantity = 500; }, "ok"},
      {"emg 1500", [](Order& o) { o.market_type = MarketType::Emg; o.quantity = 1500; },
       kUnit + "1500"},
      {"emg 500000", [](Order& o) { o.market_type = MarketType::Emg; o.quantity = 500000; },
       kMax + "500000"},
      {"market type unsupported", [](Order& o) { o.market_type = MarketType::UnSupported; },
       kUnsupported},
      {"market type undefined", [](Order& o) { o.market_type = MarketType::UnDefined; },
       kUnsupported},
      {"limit without price", [](Order& o) { o.price.reset(); }, "Must Provide Price"},
      {"10.5", [](Order& o) { o.price = "10.5"; }, "ok"},
      {"10.", [](Order& o) { o.price = "10."; }, "ok"},
      {".5", [](Order& o) { o.price = ".5"; }, "ok"},
      {"10.555", [](Order& o) { o.price = "10.555"; }, "ok"},
      {"leading blank", [](Order& o) { o.price = " 10"; }, kPrice + " 10"},
      {"exponent", [](Order& o) { o.price = "1e3"; }, kPrice + "1e3"},
      {"minus", [](Order& o) { o.price = "-1"; }, kPrice + "-1"},
      {"empty price", [](Order& o) { o.price = ""; }, kPrice},
      {"lone stop", [](Order& o) { o.price = "."; }, kPrice + "."},
      {"two stops", [](Order& o) { o.price = "1.2.3"; }, kPrice + "1.2.3"},
      {"price type unsupported",
       [](Order& o) { o.price_type = PriceType::UnSupported; }, kUnsupported},
      {"market without price",
       [](Order& o) { o.price_type = PriceType::Market; o.price.reset(); }, "ok"},
      {"market with price", [](Order& o) { o.price_type = PriceType::Market; },
       "Price should be empty"},
      {"reference with price", [](Order& o) { o.price_type = PriceType::Reference; },
       "Price should be empty"},
      {"side unsupported", [](Order& o) { o.buy_sell = BSAction::UnSupported; }, kUnsupported},
      {"time in force undefined",
       [](Order& o) { o.time_in_force = TimeInForce::UnDefined; }, kUnsupported},
      {"order type undefined", [](Order& o) { o.order_type = OrderType::UnDefined; },
       kUnsupported},
  };
  for (const auto& c : cases) {
    Order o = valid_order();
    c.edit(o);
    const Order before = o;
    EXPECT_EQ(check_text(o), c.text) << c.what;
    EXPECT_EQ(o, before) << c.what;
  }
}

TEST(StockOrderCheck, FailureIsAnOrderCheckErrorOfTheSdk) {
  Order o = valid_order();
  o.stock_no.clear();
  const auto r = check_stock_order(o);
  ASSERT_FALSE(r);
  const auto* sdk = r.error().get<base::SdkError>();
  ASSERT_NE(sdk, nullptr);
  EXPECT_EQ(sdk->kind, base::SdkError::Kind::OrderCheckError);
  const auto& detail = std::get<base::OrderCheckError>(sdk->detail);
  EXPECT_EQ(detail.kind, base::OrderCheckError::Kind::FieldEmptyError);
  EXPECT_EQ(detail.text, "stock_no");
}

TEST(StockOrder, MakeSetsOperationAndSession) {
  struct Case {
    MarketType market;
    std::optional<std::string> sess;
  };
  const Case cases[] = {{MarketType::IntradayOdd, "0"}, {MarketType::Odd, "1"},
                        {MarketType::EmgOdd, std::nullopt}, {MarketType::Common, std::nullopt}};
  for (const auto& c : cases) {
    const Order o = Order::make(BSAction::Sell, "2330", std::nullopt, 5, c.market,
                                PriceType::Market, TimeInForce::IOC, OrderType::DayTrade, "tag");
    EXPECT_EQ(o.sess, c.sess) << log_text(c.market);
    EXPECT_EQ(o.oxtp, Oxtp::NewOrder);
    EXPECT_EQ(o.date, std::nullopt);
    EXPECT_EQ(o.buy_sell, BSAction::Sell);
    EXPECT_EQ(o.stock_no, "2330");
    EXPECT_EQ(o.quantity, 5);
    EXPECT_EQ(o.time_in_force, TimeInForce::IOC);
    EXPECT_EQ(o.order_type, OrderType::DayTrade);
    EXPECT_EQ(o.user_def, "tag");
  }
}

TEST(UserDefCut, CutsAtTheLastWholeCharacterWithinTenBytes) {
  struct Case {
    std::optional<std::string> input;
    std::optional<std::string> kept;
    bool cut;
  };
  const std::string three = "\xe4\xb8\xad";  // a three-byte character
  const Case cases[] = {
      {std::nullopt, std::nullopt, false},
      {"", "", false},
      {"0123456789", "0123456789", false},
      {"0123456789A", "0123456789", true},
      // 12 bytes: three whole characters fit, the fourth is dropped whole.
      {three + three + three + three, three + three + three, true},
      // 1 + 3 * 3 = 10 bytes fit exactly.
      {"a" + three + three + three + "b", "a" + three + three + three, true},
      // A four-byte character straddling byte 10 is dropped whole.
      {"012345678\xf0\x9f\x98\x80", "012345678", true},
  };
  for (const auto& c : cases) {
    Order o = valid_order();
    o.user_def = c.input;
    const auto full = truncate_user_def(o);
    EXPECT_EQ(o.user_def, c.kept);
    if (c.cut) {
      EXPECT_EQ(full, c.input);
    } else {
      EXPECT_EQ(full, std::nullopt);
    }
    if (o.user_def) {
      EXPECT_LE(o.user_def->size(), 10u);
    }
  }
}

}  // namespace
}  // namespace zelto::wire
