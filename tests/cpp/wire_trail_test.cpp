#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/json/json.h"
#include "core/wire/split_description.h"
#include "core/wire/trail_order.h"

namespace zelto {
namespace {

using namespace wire;

TrailOrder stock_trail(std::string price = "10.5") {
  return TrailOrder{"2330",  std::move(price),           Direction::Up, 5,
                    BSAction::Buy, 2000, ConditionPriceType::Limit, 0,
                    TimeInForce::ROD, ConditionOrderType::Stock};
}

FutOptTrailOrder futopt_trail(std::string price = "21000") {
  return FutOptTrailOrder{"TXFD5", std::move(price), Direction::Down, 5,
                          BSAction::Sell, 3, FutOptConditionPriceType::Limit, 0,
                          TimeInForce::IOC, FutOptConditionOrderType::Close};
}

std::string error_text(const base::Result<void>& r) {
  return r ? std::string("passed") : r.error().display();
}

// Prices are shifted on their text: no binary rounding ("19.99" is 1999,
// not 1998.9999999999998), fractions of hundredths kept.
TEST(TrailPrices, ExactHundredths) {
  const std::pair<const char*, const char*> cases[] = {
      {"10.5", "1050"}, {"19.99", "1999"}, {"12.345", "1234.5"}, {"0.125", "12.5"},
      {"10.", "1000"},  {".5", "50"},      {"0", "0"},           {"007.10", "710"},
      {"0.001", "0.1"}, {"12.3400", "1234"}};
  for (const auto& [price, scaled] : cases) {
    EXPECT_EQ(exact_hundredths_text(price), std::optional<std::string>(scaled)) << price;
  }
  for (const char* bad : {"", ".", "1.2.3", "-1", "1e3", " 1"}) {
    EXPECT_EQ(exact_hundredths_text(bad), std::nullopt) << bad;
  }
}

TEST(TrailOrders, ConditionTextsAndKindCodes) {
  TrailOrder up = stock_trail();
  EXPECT_EQ(condition_text(up), "A,2330,MP,1050?500,U");
  up.direction = Direction::Down;
  up.price = "19.99";
  EXPECT_EQ(condition_text(up), "A,2330,MP,1999?500,D");
  EXPECT_EQ(kind_code(up), "1308");

  FutOptTrailOrder f = futopt_trail("12.345");
  EXPECT_EQ(condition_text(f, "FITX202504"), "B,FITX202504,MP,1234.5?5,DT");
  f.direction = Direction::Up;
  EXPECT_EQ(condition_text(f, "FITX202504"), "B,FITX202504,MP,1234.5?5,UT");
  EXPECT_EQ(kind_code(f), "2305");
}

TEST(TrailOrders, StockCheck) {
  const std::string price_text = "Price should be numbers with up to 2 decimal places, input is ";
  struct Case {
    TrailOrder order;
    std::string expected;
  };
  auto with = [](auto change) {
    TrailOrder o = stock_trail();
    change(o);
    return o;
  };
  const Case cases[] = {
      {stock_trail("10."), "passed"},
      {stock_trail(".5"), "passed"},
      {stock_trail("12.345"), price_text + "12.345"},
      {stock_trail("12.3.4"), price_text + "12.3.4"},
      {stock_trail(""), price_text},
      {stock_trail("."), price_text + "."},
      {stock_trail("-1"), price_text + "-1"},
      {stock_trail("1,000"), price_text + "1,000"},
      // hundredths beyond 32 bits are refused, never clamped
      {stock_trail("21474836.47"), "passed"},
      {stock_trail("21474836.48"), price_text + "21474836.48"},
      {with([](TrailOrder& o) { o.buy_sell = BSAction::UnSupported; }),
       "No UnSupported or UnDefined type"},
      {with([](TrailOrder& o) { o.time_in_force = TimeInForce::UnDefined; }),
       "No UnSupported or UnDefined type"},
      {with([](TrailOrder& o) { o.price_type = ConditionPriceType::LimitUp; }), "passed"},
      // a percentage whose hundredfold overflows
      {with([](TrailOrder& o) { o.percentage = 21474836; }), "passed"},
      {with([](TrailOrder& o) { o.percentage = 21474837; }),
       "Parameter percentage error, please check document"},
      {with([](TrailOrder& o) { o.percentage = -21474837; }),
       "Parameter percentage error, please check document"},
      // the quantity travels in board lots: a part lot is refused, not cut
      {with([](TrailOrder& o) { o.quantity = 1500; }),
       "Quantity must be multiply of 1000, input is 1500"},
      {with([](TrailOrder& o) { o.quantity = 999; }),
       "Quantity must be multiply of 1000, input is 999"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text(validate(c.order)), c.expected) << c.order.price;
}

TEST(TrailOrders, FutOptCheck) {
  const std::string price_text = "Price should be numbers with up to 2 decimal places, input is ";
  EXPECT_EQ(error_text(validate(futopt_trail("12.345"))), "passed");
  EXPECT_EQ(error_text(validate(futopt_trail(""))), price_text);
  EXPECT_EQ(error_text(validate(futopt_trail("1.2.3"))), price_text + "1.2.3");
  for (auto type : {FutOptConditionPriceType::Market, FutOptConditionPriceType::LimitUp,
                    FutOptConditionPriceType::LimitDown}) {
    FutOptTrailOrder f = futopt_trail();
    f.price_type = type;
    EXPECT_EQ(error_text(validate(f)), "ConditionPriceType 錯誤");
  }
  FutOptTrailOrder f = futopt_trail();
  f.price_type = FutOptConditionPriceType::MatchedPrice;
  EXPECT_EQ(error_text(validate(f)), "passed");
  f.buy_sell = BSAction::UnDefined;
  EXPECT_EQ(error_text(validate(f)), "No UnSupported or UnDefined type");
}

TEST(TrailOrders, Contents) {
  const OrderContent s = to_content(stock_trail()).value();
  EXPECT_EQ(s.buySell, "B");
  EXPECT_EQ(s.offsetType, "2");
  EXPECT_EQ(s.leadingCode, "01");
  EXPECT_EQ(s.marketType, "T");
  EXPECT_EQ(s.orderCond, " ");
  EXPECT_EQ(s.orderKind, "0");
  EXPECT_EQ(s.priceMark, "0");
  EXPECT_EQ(s.diff, 0);
  EXPECT_EQ(s.price, 0);
  EXPECT_EQ(s.stockNos, 2);
  EXPECT_EQ(s.ticketID, "2330");
  EXPECT_EQ(s.openOffsetKind, std::nullopt);
  EXPECT_EQ(s.dayTradeID, std::nullopt);
  EXPECT_EQ(s.ID, "");

  TrailOrder market = stock_trail();
  market.price_type = ConditionPriceType::Market;
  EXPECT_EQ(to_content(market).value().diff, std::nullopt);
  EXPECT_EQ(to_content(market).value().priceMark, "1");

  const OrderContent f = to_content(futopt_trail(), "FITX202504").value();
  EXPECT_EQ(f.buySell, "S");
  EXPECT_EQ(f.marketType, "F");
  EXPECT_EQ(f.openOffsetKind, "1");
  EXPECT_EQ(f.orderKind, std::optional<std::string>(""));
  EXPECT_EQ(f.orderCond, "2");
  EXPECT_EQ(f.stockNos, 3);
  EXPECT_EQ(f.ticketID, "FITX202504");

  TrailOrder bad = stock_trail();
  bad.buy_sell = BSAction::UnDefined;
  EXPECT_FALSE(to_content(bad));
}

SplitDescription split(TimeSliceOrderType method, std::optional<std::int64_t> total,
                       std::optional<std::string> end, std::int64_t single = 5000) {
  return SplitDescription{method, 30, single, total, "100000", std::move(end)};
}

TEST(SplitDescriptions, MethodRules) {
  using T = TimeSliceOrderType;
  const std::string end = "Parameter end_time error, please check document";
  const std::string total = "Parameter total_quantity error, please check document";
  const struct {
    SplitDescription s;
    std::string expected;
  } cases[] = {
      {split(T::Type1, std::nullopt, "130000"), end},
      {split(T::Type1, 20000, std::nullopt), "passed"},
      {split(T::Type2, std::nullopt, std::nullopt), end},
      {split(T::Type3, 20000, "130000"), "passed"},
      {split(T::Type4, 20000, "130000"), total},
      {split(T::Type6, std::nullopt, "130000"), "passed"},
      {split(T::Type5, std::nullopt, "130000"), total},
      {split(T::Type5, std::nullopt, std::nullopt), end},
      {split(T::Type7, 20000, "130000"), "passed"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text(validate(c.s)), c.expected);
}

TEST(SplitDescriptions, AsSent) {
  using T = TimeSliceOrderType;
  ConditionOrder common;
  common.market_type = ConditionMarketType::Common;
  ConditionOrder odd;
  odd.market_type = ConditionMarketType::Odd;

  auto sent = to_split_description(common, split(T::Type2, 20000, "130000")).value();
  EXPECT_EQ(sent.single_quantity, 5);
  EXPECT_EQ(sent.total_quantity, 4 * 5);
  sent = to_split_description(common, split(T::Type5, 20000, "130000")).value();
  EXPECT_EQ(sent.single_quantity, 5000);
  EXPECT_EQ(sent.total_quantity, 0);
  sent = to_split_description(odd, split(T::Type2, 200, "130000", 50)).value();
  EXPECT_EQ(sent.single_quantity, 50);
  EXPECT_EQ(sent.total_quantity, 200);
  sent = to_split_description(FutOptConditionOrder{}, split(T::Type6, std::nullopt, "1300"));
  EXPECT_EQ(sent.single_quantity, 5000);
  EXPECT_EQ(sent.total_quantity, 0);

  // a board-lot split that is not whole lots is refused, not cut
  auto part = to_split_description(common, split(T::Type2, 20000, "130000", 5500));
  ASSERT_FALSE(part);
  EXPECT_EQ(part.error().display(), "Quantity must be multiply of 1000, input is 5500");
  part = to_split_description(common, split(T::Type1, 20500, std::nullopt));
  ASSERT_FALSE(part);
  EXPECT_EQ(part.error().display(), "Quantity must be multiply of 1000, input is 20500");
  // Type4 sends 0 whatever total was given: nothing to refuse there
  EXPECT_TRUE(to_split_description(common, split(T::Type4, 20500, "130000")));
}

TEST(SplitDescriptions, TriggerKindAndJson) {
  using T = TimeSliceOrderType;
  EXPECT_EQ(time_slice_trigger(split(T::Type4, std::nullopt, "130000")).trigger_value, "091000");
  const Condition c = time_slice_trigger(split(T::Type2, std::nullopt, "130000"));
  EXPECT_EQ(c.trigger_value, "100000");
  EXPECT_EQ(c.symbol, "TIME");
  EXPECT_EQ(c.market_type, TradingType::Scheduled);
  EXPECT_EQ(c.trigger, TriggerContent::Time);

  ConditionOrder o;
  EXPECT_EQ(time_slice_kind_code(o), "1303");
  o.market_type = ConditionMarketType::IntradayOdd;
  EXPECT_EQ(time_slice_kind_code(o), "1305");
  FutOptConditionOrder f;
  f.market_type = FutOptConditionMarketType::FutureNight;
  EXPECT_EQ(time_slice_kind_code(f), "2303");
  f.market_type = FutOptConditionMarketType::OptionNight;
  EXPECT_EQ(time_slice_kind_code(f), "3303");

  EXPECT_EQ(json::dump(split_description_json(split(T::Type1, std::nullopt, std::nullopt))),
            R"({"endTime":null,"interval":30,"method":"41","singleQuantity":5000,)"
            R"("startTime":"100000","totalQuantity":null})");
  EXPECT_EQ(json::dump(split_description_json(split(T::Type4, 0, "130000"))),
            R"({"endTime":"130000","interval":30,"method":"16","singleQuantity":5000,)"
            R"("startTime":"100000","totalQuantity":0})");
}

}  // namespace
}  // namespace zelto
