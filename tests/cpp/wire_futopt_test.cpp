#include "core/wire/futopt_order.h"
#include "core/wire/futopt_symbol.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace zelto::wire {
namespace {

FutOptOrder option_order() {
  FutOptOrder o = FutOptOrder::make(BSAction::Buy, "TXO20000E4", std::nullopt, std::nullopt,
                                    "105", 1, FutOptMarketType::Option, FutOptPriceType::Limit,
                                    TimeInForce::ROD, FutOptOrderType::Auto, std::nullopt);
  o.date = "20240315";
  return o;
}

std::string check_text(const FutOptOrder& o) {
  const auto r = check_futopt_order(o);
  return r ? "ok" : r.error().display();
}

const std::string kPrice = "Price should be numbers with up to 2 decimal places, input is ";

TEST(FutOptOrderCheck, RulesAndTheirExactTexts) {
  struct Case {
    const char* what;
    void (*edit)(FutOptOrder&);
    std::string text;
  };
  const Case cases[] = {
      {"valid", [](FutOptOrder&) {}, "ok"},
      {"empty symbol", [](FutOptOrder& o) { o.symbol.clear(); },
       "Symbol should not be null and empty. Please recheck the symbol input."},
      {"no lot", [](FutOptOrder& o) { o.lot.reset(); }, "ok"},
      {"lot 0", [](FutOptOrder& o) { o.lot = 0; }, "Quantity must >= 1, input is 0"},
      {"lot -2", [](FutOptOrder& o) { o.lot = -2; }, "Quantity must >= 1, input is -2"},
      {"-12.5", [](FutOptOrder& o) { o.price = "-12.5"; }, "ok"},
      {"10.555", [](FutOptOrder& o) { o.price = "10.555"; }, "ok"},
      {"minus at end", [](FutOptOrder& o) { o.price = "12.5-"; }, kPrice + "12.5-"},
      {"two minus", [](FutOptOrder& o) { o.price = "--1"; }, kPrice + "--1"},
      {"lone minus", [](FutOptOrder& o) { o.price = "-"; }, kPrice + "-"},
      {"lone stop", [](FutOptOrder& o) { o.price = "."; }, kPrice + "."},
      {"blank", [](FutOptOrder& o) { o.price = "1 2"; }, kPrice + "1 2"},
      {"empty", [](FutOptOrder& o) { o.price = ""; }, kPrice},
      {"inf", [](FutOptOrder& o) { o.price = "inf"; }, kPrice + "inf"},
      {"nan", [](FutOptOrder& o) { o.price = "nan"; }, kPrice + "nan"},
      {"beyond double range", [](FutOptOrder& o) { o.price = std::string(400, '9'); },
       kPrice + std::string(400, '9')},
      {"limit without price", [](FutOptOrder& o) { o.price.reset(); }, "Must Provide Price"},
      {"market with price", [](FutOptOrder& o) { o.price_type = FutOptPriceType::Market; },
       "Price should be empty"},
      {"market without price, unsupported side",
       [](FutOptOrder& o) {
         o.price_type = FutOptPriceType::Market;
         o.price.reset();
         o.buy_sell = BSAction::UnSupported;
       },
       "ok"},
      {"unsupported types pass",
       [](FutOptOrder& o) {
         o.market_type = FutOptMarketType::UnDefined;
         o.time_in_force = TimeInForce::UnSupported;
         o.order_type = FutOptOrderType::UnDefined;
       },
       "ok"},
  };
  for (const auto& c : cases) {
    FutOptOrder o = option_order();
    c.edit(o);
    EXPECT_EQ(check_text(o), c.text) << c.what;
  }
}

TEST(FutOptOrder, MakeSetsOperationMarketAndToday) {
  const FutOptOrder o = FutOptOrder::make(
      BSAction::Sell, "TXFD4", BSAction::Buy, "TXFE4", std::nullopt, 2, FutOptMarketType::Future,
      FutOptPriceType::Market, TimeInForce::IOC, FutOptOrderType::Close, "u");
  EXPECT_EQ(o.oxtp, Oxtp::NewOrder);
  EXPECT_EQ(o.market, "TAIMEX");
  EXPECT_TRUE(std::regex_match(o.date, std::regex("20[0-9]{6}")));
  EXPECT_EQ(o.symbol2, "TXFE4");
  EXPECT_EQ(o.buy_sell2, BSAction::Buy);
  EXPECT_EQ(o.lot, 2);
}

TEST(FutOptSymbols, SymbolYearNamesThisYearOrTheNext) {
  EXPECT_EQ(*symbol_year("4", 2024), "2024");
  EXPECT_EQ(*symbol_year("5", 2024), "2025");
  EXPECT_EQ(*symbol_year("0", 2029), "2030");
  EXPECT_EQ(symbol_year("6", 2024).error().display(), "Year value error, input is 6");
}

struct SymbolCase {
  std::string symbol;
  std::string result;  // "product expiry [strike C|P]" or the error text
};

std::string show(const base::Result<FutureSymbol>& r) {
  return r ? r->product + " " + r->expiry : r.error().display();
}
std::string show(const base::Result<OptionSymbol>& r) {
  return r ? r->product + " " + r->expiry + " " + std::to_string(r->strike) +
                 (r->put ? " P" : " C")
           : r.error().display();
}

TEST(FutOptSymbols, FutureSymbolsIn2024) {
  const SymbolCase cases[] = {
      {"TXFD4", "TXF 202404"},
      {"TXFL5", "TXF 202512"},
      {"MX1A4", "MX1 202401"},
      {"FA4", "F 202401"},
      {"A4", " 202401"},
      {"TXFM4", "Symbol month part error"},
      {"TXFD6", "Year value error, input is 6"},
      {"4", "Symbol length is not long enough"},
      {"", "Symbol length is not long enough"},
      // Characters, not bytes: a multi-byte last character is the year character.
      {"TXFD\xe5\xb9\xb4", "Year value error, input is \xe5\xb9\xb4"},
      {"\xe5\xb9\xb4", "Symbol length is not long enough"},
      {"\xe5\xb9\xb4" "D4", "\xe5\xb9\xb4 202404"},
      {"TX\xe5\xb9\xb4" "4", "Symbol month part error"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(parse_future_symbol(c.symbol, 2024)), c.result) << c.symbol;
}

TEST(FutOptSymbols, OptionSymbolsIn2024) {
  const SymbolCase cases[] = {
      {"TXO20000E4", "TXO 202405 20000 C"},
      {"TXO20000Q4", "TXO 202405 20000 P"},
      {"TXO20000M4", "TXO 202401 20000 P"},
      {"TXO20000X5", "TXO 202512 20000 P"},
      {"TXO20000L4", "TXO 202412 20000 C"},
      {"TXO-0001A4", "TXO 202401 -1 C"},
      {"TXO+0001A4", "TXO 202401 1 C"},
      {"TXO20000Y4", "Symbol month part error"},
      {"TXO20000E6", "Year value error, input is 6"},
      {"TX20000E4", "Symbol length is not long enough"},
      {"TXO2A000E4", "invalid digit found in string"},
      {"TXOABCDEE4", "invalid digit found in string"},
      // Year is read before the month, the month before the strike.
      {"TXOABCDEY6", "Year value error, input is 6"},
      {"TXOABCDEY4", "Symbol month part error"},
      {"\xe5\x8f\xb0\xe6\x8c\x87" "12345E4", "\xe5\x8f\xb0\xe6\x8c\x87 202405 12345 C"},
      // Cuts that would split a multi-byte character are refused.
      {"TXO2000\xe5\xb9\xb4", "Symbol Name error"},
      {"TXO\xe5\xb9\xb4" "00E4", "invalid digit found in string"},
      {"TX\xe5\xb9\xb4" "0000E4", "Symbol Name error"},
      {"TXO200\xe5\xb9\xb4" "4", "Symbol Name error"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(parse_option_symbol(c.symbol, 2024)), c.result) << c.symbol;
}

TEST(FutOptSymbols, IntegerParseTexts) {
  std::string m;
  EXPECT_EQ(parse_i32("", &m), std::nullopt);
  EXPECT_EQ(m, "cannot parse integer from empty string");
  EXPECT_EQ(parse_i32("-", &m), std::nullopt);
  EXPECT_EQ(m, "invalid digit found in string");
  EXPECT_EQ(parse_i32("2147483648", &m), std::nullopt);
  EXPECT_EQ(m, "number too large to fit in target type");
  EXPECT_EQ(parse_i32("-2147483649", &m), std::nullopt);
  EXPECT_EQ(m, "number too small to fit in target type");
  EXPECT_EQ(parse_i32("-2147483648", &m), std::numeric_limits<std::int32_t>::min());
}

TEST(FutOptSymbols, FuturesProductIds) {
  EXPECT_EQ(futures_product_id("TXF"), "FITX");
  EXPECT_EQ(futures_product_id("CPF"), "FICP");
  EXPECT_EQ(futures_product_id("MX1"), "FIMT1");
  EXPECT_EQ(futures_product_id("MXF"), "FIMTX");
  EXPECT_EQ(futures_product_id("T5F"), "FIT5");
  EXPECT_EQ(futures_product_id("TXO"), std::nullopt);
  EXPECT_EQ(futures_product_id(""), std::nullopt);
}

TEST(FutOptWireOrder, OptionSpreadSplitsBothLegs) {
  FutOptOrder o = option_order();
  o.symbol2 = "TXO20100Q4";
  o.buy_sell2 = BSAction::Sell;
  o.user_def = "mine";
  const auto r = to_wire_order(o, 2024);
  ASSERT_TRUE(r) << r.error().display();
  FutOptOrderRequest want;
  want.lot = 1;
  want.date = "20240315";
  want.symbol = "TXO";
  want.market = "TAIMEX";
  want.expiry_date = "202405";
  want.price = "105";
  want.symbol2 = "TXO";
  want.expiry_date2 = "202405";
  want.user_def = "mine";
  want.buy_sell = BSAction::Buy;
  want.buy_sell2 = BSAction::Sell;
  want.market_type = FutOptMarketType::Option;
  want.price_type = FutOptPriceType::Limit;
  want.order_type = FutOptOrderType::Auto;
  want.strike = 20000;
  want.strike2 = 20100;
  want.call_put = CallPut::Call;
  want.call_put2 = CallPut::Put;
  EXPECT_EQ(*r, want);
}

TEST(FutOptWireOrder, SingleLegFutureAndUnsupportedMarket) {
  FutOptOrder f = option_order();
  f.market_type = FutOptMarketType::FutureNight;
  f.symbol = "TXFD4";
  f.buy_sell2 = BSAction::Sell;  // copied although there is no second leg
  auto r = to_wire_order(f, 2024);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->symbol, "TXF");
  EXPECT_EQ(r->expiry_date, "202404");
  EXPECT_EQ(r->symbol2, std::nullopt);
  EXPECT_EQ(r->expiry_date2, std::nullopt);
  EXPECT_EQ(r->strike_price2, std::nullopt);
  EXPECT_EQ(r->call_put, std::nullopt);
  EXPECT_EQ(r->call_put2, std::nullopt);
  EXPECT_EQ(r->strike2, 0);
  EXPECT_EQ(r->buy_sell2, BSAction::Sell);

  FutOptOrder u = option_order();
  u.market_type = FutOptMarketType::UnSupported;
  u.symbol = "X";
  u.symbol2 = "Y";
  r = to_wire_order(u, 2024);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->symbol, "X");
  EXPECT_EQ(r->expiry_date, "");
  EXPECT_EQ(r->symbol2, "Y");
  EXPECT_EQ(r->expiry_date2, std::nullopt);
}

TEST(FutOptWireOrder, ParseFailuresBecomeOtherErrorsFirstLegFirst) {
  struct Case {
    FutOptMarketType market;
    std::string symbol;
    std::optional<std::string> symbol2;
    std::string text;
  };
  const Case cases[] = {
      {FutOptMarketType::Future, "TXFM4", "TXFD6", "Symbol month part error"},
      {FutOptMarketType::Future, "TXFD4", "TXFD6", "Year value error, input is 6"},
      {FutOptMarketType::Option, "TXO20000E", std::nullopt, "Symbol length is not long enough"},
      {FutOptMarketType::OptionNight, "TXO20000E4", "TXOAAAAAE4",
       "invalid digit found in string"},
  };
  for (const auto& c : cases) {
    FutOptOrder o = option_order();
    o.market_type = c.market;
    o.symbol = c.symbol;
    o.symbol2 = c.symbol2;
    const auto r = to_wire_order(o, 2024);
    ASSERT_FALSE(r) << c.symbol;
    const auto* sdk = r.error().get<base::SdkError>();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->kind, base::SdkError::Kind::OtherError);
    EXPECT_EQ(r.error().display(), c.text);
  }
}

TEST(UserDefCut, FutOptOrderUsesTheSameCut) {
  FutOptOrder o = option_order();
  o.user_def = "0123456789AB";
  EXPECT_EQ(truncate_futopt_user_def(o), "0123456789AB");
  EXPECT_EQ(o.user_def, "0123456789");
  EXPECT_EQ(truncate_futopt_user_def(o), std::nullopt);
}

}  // namespace
}  // namespace zelto::wire
