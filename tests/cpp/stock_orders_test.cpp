// The checks of stock order changes and the history query dates.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/wire/stock_modify.h"
#include "core/trade/common/query_dates.h"

namespace zelto {
namespace {

using wire::MarketType;
using wire::PriceType;

template <class R>
std::string outcome(const R& r) {
  return r ? "ok" : r.error().display();
}

const std::string kPrice = "Price should be numbers with up to 2 decimal places, input is ";
const std::string kUnsupported = "No UnSupported or UnDefined type";

TEST(ModifyPriceCheck, RulesInOrderWithTheirTexts) {
  struct Case {
    std::optional<std::string> price;
    std::optional<PriceType> type;
    PriceType order;
    std::string text;
  };
  const std::optional<std::string> none;
  const Case cases[] = {
      {none, PriceType::Limit, PriceType::Limit, "Must Provide Price"},
      {none, PriceType::Market, PriceType::Market, "MarketPrice cannot change from others"},
      {none, PriceType::LimitUp, PriceType::Limit, "ok"},
      {none, PriceType::LimitDown, PriceType::Limit, "ok"},
      {none, PriceType::Reference, PriceType::Market, "ok"},
      {none, PriceType::UnSupported, PriceType::Limit, kUnsupported},
      {none, PriceType::UnDefined, PriceType::Limit, kUnsupported},
      {none, std::nullopt, PriceType::Limit, "Not enough parameter to modify price"},
      {"abc", std::nullopt, PriceType::Market, "ok"},  // the text is not examined
      {"25.5", PriceType::UnSupported, PriceType::Limit, kUnsupported},
      {"25.5", PriceType::Market, PriceType::Limit, "Price should be empty"},
      {"25.5", PriceType::Reference, PriceType::Limit, "Price should be empty"},
      {"25.5", PriceType::LimitUp, PriceType::Limit, "Price should be empty"},
      {"25.555", PriceType::Limit, PriceType::Limit, "ok"},
      {"25", PriceType::Limit, PriceType::LimitUp, "ok"},
      {".5", PriceType::Limit, PriceType::Limit, "ok"},
      {"25,5", PriceType::Limit, PriceType::Limit, kPrice + "25,5"},
      {"", PriceType::Limit, PriceType::Limit, kPrice},
      {".", PriceType::Limit, PriceType::Limit, kPrice + "."},
      {"1.2.3", PriceType::Limit, PriceType::Limit, kPrice + "1.2.3"},
      {"-1", PriceType::Limit, PriceType::Limit, kPrice + "-1"},
      {"1e5", PriceType::Limit, PriceType::Limit, kPrice + "1e5"},
      // A Market order is refused before its text is looked at.
      {"x", PriceType::Limit, PriceType::Market, "MarketPrice cannot change to others"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(wire::check_modify_price(c.price, c.type, c.order)), c.text)
        << c.price.value_or("<none>");
  }
}

TEST(ModifyQuantityCheck, MarketTypeRulesAndNegativeQuantities) {
  struct Case {
    MarketType market;
    std::int64_t quantity;
    std::string text;
  };
  const Case cases[] = {
      {MarketType::Odd, 999, "ok"},
      {MarketType::Odd, 1000, "Quantity must < 1000, input is 1000"},
      {MarketType::IntradayOdd, 1, "ok"},
      {MarketType::EmgOdd, 1001, "Quantity must < 1000, input is 1001"},
      {MarketType::Emg, 500, "ok"},
      {MarketType::Emg, 2000, "ok"},
      {MarketType::Emg, 1500, "Quantity must < 1000, input is 1500"},
      {MarketType::Common, 2000, "ok"},
      {MarketType::Common, 1500, "Quantity must be multiply of 1000, input is 1500"},
      {MarketType::Fixing, 999, "Quantity must be multiply of 1000, input is 999"},
      {MarketType::UnDefined, 3000, "ok"},
      {MarketType::Common, 0, "ok"},
      {MarketType::Odd, 0, "ok"},
      {MarketType::Odd, -1, "Quantity must >= 1, input is -1"},
      {MarketType::Common, -1000, "Quantity must >= 1, input is -1000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(wire::check_modify_quantity(c.market, c.quantity)), c.text)
        << c.quantity;
  }
}

TEST(QueryDates, FormsRangeAndNormalisedTexts) {
  using trade::parse_query_dates;
  using trade::QueryDates;
  const std::string kFormat = "日期格式錯誤";
  const std::string kRange = "Maximum query period is 30 days. Please adjust the parameters.";

  auto mixed = parse_query_dates("2024/01/05", "20240204");  // exactly 30 days
  ASSERT_TRUE(mixed);
  EXPECT_EQ(*mixed, (QueryDates{"20240105", "20240204"}));
  EXPECT_EQ(outcome(parse_query_dates("20240105", "20240205")), kRange);
  EXPECT_EQ(outcome(parse_query_dates("20231231", "2024/1/30")), "ok");  // across a year
  EXPECT_EQ(*parse_query_dates("20240210", "20240105"), (QueryDates{"20240210", "20240105"}));
  EXPECT_EQ(*parse_query_dates(std::nullopt, "2024/01/05"),
            (QueryDates{std::nullopt, "20240105"}));
  EXPECT_EQ(*parse_query_dates("20240105", std::nullopt), (QueryDates{"20240105", std::nullopt}));
  EXPECT_EQ(*parse_query_dates(std::nullopt, std::nullopt), QueryDates{});

  for (const char* bad : {"2024-01-05", "2024/02/30", "2024/01/05x", "20240230", "2024015",
                          "202401051", "", "2024/13/01", "24/01/05", " 20240105"}) {
    EXPECT_EQ(outcome(parse_query_dates(bad, std::nullopt)), kFormat) << bad;
    EXPECT_EQ(outcome(parse_query_dates("20240105", std::string(bad))), kFormat) << bad;
  }
  // The start is read first, and a bad date wins over the range.
  EXPECT_EQ(outcome(parse_query_dates("bad", "20250105")), kFormat);
  EXPECT_EQ(*trade::normalise_query_date("2024/2/29"), "20240229");
}

}  // namespace
}  // namespace zelto

namespace zelto::wire {
namespace {

OrderResult reported_order() {
  OrderResult o;
  o.date = "20240105";
  o.seq_no = "00001";
  o.order_no = "A0001";
  o.stock_no = "2330";
  o.price_type = PriceType::Market;
  o.market_type = MarketType::Odd;
  return o;
}

const std::string kCannot = "此單無法進行刪改，請使用委託查詢此單狀態";

TEST(OrderChangeBuilders, CopyTheOrderAndRefuseWithoutSymbolOrPriceType) {
  OrderResult o = reported_order();
  auto cancel = cancel_from_order(o);
  ASSERT_TRUE(cancel);
  EXPECT_EQ(*cancel, wire::CancelData::make("00001", "A0001", "20240105", "2330"));
  EXPECT_EQ(cancel->asty, "1");

  auto price = modify_price_from_order(o, "25.5", std::nullopt);
  ASSERT_TRUE(price);
  EXPECT_EQ(price->txse, "00001");
  EXPECT_EQ(price->order_no, "A0001");
  EXPECT_EQ(price->asty, "1");
  EXPECT_EQ(price->price_type, PriceType::Market);
  EXPECT_EQ(price->stock_no, "2330");
  EXPECT_EQ(price->new_price, "25.5");
  EXPECT_EQ(price->new_price_type, PriceType::Limit);  // a price alone means Limit
  auto up = modify_price_from_order(o, std::nullopt, PriceType::LimitUp);
  EXPECT_EQ(up->new_price, std::nullopt);
  EXPECT_EQ(up->new_price_type, PriceType::LimitUp);
  auto neither = modify_price_from_order(o, std::nullopt, std::nullopt);
  ASSERT_TRUE(neither);
  EXPECT_EQ(neither->new_price_type, std::nullopt);
  EXPECT_EQ(outcome(validate(*neither)), "Not enough parameter to modify price");
  EXPECT_EQ(outcome(validate(*price)), "MarketPrice cannot change to others");

  auto qty = modify_quantity_from_order(o, -5);  // stored as given; checked when sent
  ASSERT_TRUE(qty);
  EXPECT_EQ(*qty, wire::ModifyQuantity::make("00001", "A0001", "20240105", MarketType::Odd,
                                             "2330", -5));

  o.order_no.reset();
  EXPECT_EQ(cancel_from_order(o)->comm, "");
  EXPECT_EQ(modify_price_from_order(o, "1", std::nullopt)->order_no, "");
  EXPECT_EQ(modify_quantity_from_order(o, 1000)->order_no, "");

  o.price_type.reset();
  EXPECT_TRUE(cancel_from_order(o));
  EXPECT_TRUE(modify_quantity_from_order(o, 1000));
  EXPECT_EQ(modify_price_from_order(o, "1", std::nullopt).error().display(), kCannot);

  o = reported_order();
  o.stock_no.reset();
  EXPECT_EQ(cancel_from_order(o).error().display(), kCannot);
  EXPECT_EQ(modify_price_from_order(o, "1", std::nullopt).error().display(), kCannot);
  EXPECT_EQ(modify_quantity_from_order(o, 1000).error().display(), kCannot);
}

}  // namespace
}  // namespace zelto::wire
