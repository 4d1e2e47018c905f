// The checks of stock order changes and the history query dates.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/models/stock/modify.h"
#include "core/ops/stock/query_dates.h"

namespace zelto {
namespace {

using vocab::MarketType;
using vocab::PriceType;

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
    EXPECT_EQ(outcome(models::stock::check_modify_price(c.price, c.type, c.order)), c.text)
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
    EXPECT_EQ(outcome(models::stock::check_modify_quantity(c.market, c.quantity)), c.text)
        << c.quantity;
  }
}

TEST(QueryDates, FormsRangeAndNormalisedTexts) {
  using ops::parse_query_dates;
  using ops::QueryDates;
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
  EXPECT_EQ(*ops::normalise_query_date("2024/2/29"), "20240229");
}

}  // namespace
}  // namespace zelto
