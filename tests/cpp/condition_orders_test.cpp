// Condition orders below the network: prices in hundredths, trigger texts,
// futures/options symbols, order contents, the JSON the server reads, the
// checks, the request builders, the dates and the replies.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/base/printed.h"
#include "core/json/json.h"
#include "core/trade/conditional/condition_request.h"
#include "core/wire/condition_check.h"
#include "core/wire/condition_content.h"
#include "core/wire/condition_reply.h"

namespace zelto {
namespace {

using namespace wire;
using namespace trade::conditional;
namespace chr = std::chrono;

// Each refusal appends the offending text to this prefix, so an empty input leaves a message that
// ends in the blank after "is". The same prefix serves for prices that are too large, not just for
// malformed ones.
const char kPriceText[] = "Price should be numbers with up to 2 decimal places, input is ";

// Folds success and failure into one string, so a single EXPECT_EQ covers both outcomes. A result
// that unexpectedly succeeds shows up as "<success>" in the failure output, and error() is not
// touched on a success.
template <class T>
std::string error_of(const base::Result<T>& r) {
  return r ? std::string("<success>") : r.error().display();
}

// An order that passes validate() as it stands: 2000 shares is a multiple of 1000 below the 499000
// limit, and 19.99 has two decimals. Tests change one thing at a time from here, so altering a
// default shifts the expected 1999 and the quantities in many of them.
ConditionOrder stock_order(ConditionMarketType market = ConditionMarketType::Common,
                           std::int64_t quantity = 2000, std::optional<std::string> price = "19.99") {
  return ConditionOrder{BSAction::Buy, "2330", std::move(price), quantity, market,
                        ConditionPriceType::Limit, TimeInForce::ROD, ConditionOrderType::Stock};
}

// The price 17000.5 becomes 1700050 in order contents. Order type and price type keep the struct's
// own defaults, so a test that depends on a closing or market order sets that field itself.
FutOptConditionOrder futopt_order(FutOptConditionMarketType market, std::string symbol = "TXFD5") {
  FutOptConditionOrder o;
  o.market_type = market;
  o.buy_sell = BSAction::Sell;
  o.symbol = std::move(symbol);
  o.price = "17000.5";
  o.lot = 2;
  return o;
}

// The default operator is the one written as a trailing 1 in trigger texts. Rows that need another
// code, such as 5 for GreaterThan or 6 for LessThan, pass it explicitly.
Condition condition(TradingType type, std::string symbol, TriggerContent trigger,
                    std::string value, Operator op = Operator::GreaterThanOrEqual) {
  return Condition{type, std::move(symbol), trigger, std::move(value), op};
}

// ---- hundredths ------------------------------------------------------------------------

TEST(ConditionPrices, HundredthsAreExactFromTheDecimalText) {
  // The two conversions differ on exact halves. 0.005 is half a hundredth, giving 1 for contents
  // and "0" for triggers; -12.345 gives -1235 and "-1234". For 0.015, which is 1.5 hundredths,
  // both rules arrive at 2.
  struct Case {
    const char* text;
    std::optional<std::int32_t> content;  // halves away from zero
    std::optional<std::string> trigger;   // halves to even
  };
  // The limits are those of a signed 32-bit integer: 21474836.47 is the largest price that fits
  // and 21474836.48 is refused. The trigger conversion keeps the same range although it returns
  // text. The lowest value is spelled -2147483647 - 1 because 2147483648 does not fit an int
  // literal before the minus is applied.
  const Case cases[] = {
      {"19.99", 1999, "1999"},        {"10.5", 1050, "1050"},
      {"580.5", 58050, "58050"},      {"12.", 1200, "1200"},
      {".5", 50, "50"},               {"+5", 500, "500"},
      {"1e3", 100000, "100000"},      {"0.005", 1, "0"},
      {"0.015", 2, "2"},              {"-12.345", -1235, "-1234"},
      {"0.00001", 0, "0"},            {"21474836.47", 2147483647, "2147483647"},
      {"-21474836.48", -2147483647 - 1, "-2147483648"},
      {"21474836.48", std::nullopt, std::nullopt},
      {"30000000", std::nullopt, std::nullopt},
      {"1e300", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"1.2.3", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"1,000", std::nullopt, std::nullopt},
      {"1e", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    auto content = price_hundredths(c.text);
    auto trigger = trigger_hundredths(c.text);
    // The content column alone chooses the branch, so a row must fill both columns or leave both
    // empty. A filled content beside an empty trigger would dereference an empty optional below.
    if (c.content) {
      ASSERT_TRUE(content) << c.text;
      EXPECT_EQ(*content, *c.content) << c.text;
      ASSERT_TRUE(trigger) << c.text;
      EXPECT_EQ(*trigger, *c.trigger) << c.text;
    } else {
      // Both conversions quote the input exactly as given, even when the trouble is range and not
      // form, as with 30000000.
      EXPECT_EQ(error_of(content), kPriceText + std::string(c.text)) << c.text;
      EXPECT_EQ(error_of(trigger), kPriceText + std::string(c.text)) << c.text;
    }
  }
}

// ---- symbols and trigger texts -----------------------------------------------------------

TEST(ConditionTexts, FutOptSymbolsOfTheConditionInterface) {
  // The last two characters hold a month letter and the final digit of the year: D is the fourth
  // letter, so D5 becomes 202504 and D6 becomes 202604. The root is translated separately, TXF to
  // FITX, and an unknown root such as XYZ is kept.
  EXPECT_EQ(convert_futopt_symbol("TXFD5", 2025), "FITX202504");
  EXPECT_EQ(convert_futopt_symbol("TXFD6", 2025), "FITX202604");
  EXPECT_EQ(convert_futopt_symbol("XYZD5", 2025), "XYZ202504");
  // When the tail is not a letter and a digit it is copied unchanged, while the root is still
  // translated. That is why TXFZZ becomes FITXZZ and does not fail.
  EXPECT_EQ(convert_futopt_symbol("TXF1234567", 2025), "FITX1234567");
  EXPECT_EQ(convert_futopt_symbol("TXFZZ", 2025), "FITXZZ");
  // Texts too short to hold a root and a contract month come back whole, the empty one included.
  EXPECT_EQ(convert_futopt_symbol("AB", 2025), "AB");
  EXPECT_EQ(convert_futopt_symbol("", 2025), "");
  // Characters, not bytes: a cut never splits a multi-byte character.
  EXPECT_EQ(convert_futopt_symbol("台指Z9", 2025), "台指Z9");
  // Eight characters, 24 bytes in UTF-8. With no known root and no month code at the end, the text
  // must come back byte for byte.
  EXPECT_EQ(convert_futopt_symbol("期貨期貨期貨期貨", 2025), "期貨期貨期貨期貨");

  // The market type decides whether a symbol is converted, not its shape. TXO20000D5 ends in the
  // same D5 as a future but stays as it is for options, while the night future MXFA6 becomes
  // FIMTX202601.
  EXPECT_EQ(futopt_content_symbol(futopt_order(FutOptConditionMarketType::Option, "TXO2000"),
                                  2025),
            "TXO2000");
  EXPECT_EQ(futopt_content_symbol(
                futopt_order(FutOptConditionMarketType::OptionNight, "TXO20000D5"), 2025),
            "TXO20000D5");
  EXPECT_EQ(futopt_content_symbol(
                futopt_order(FutOptConditionMarketType::FutureNight, "MXFA6"), 2025),
            "FIMTX202601");
}

// A trigger text has five parts joined by commas: market letter, symbol, content code, value and
// operator code. The market letter depends on the order as well as on the condition, so the
// function needs both.
TEST(ConditionTexts, StockAndFutOptTriggerTexts) {
  const ConditionOrder common = stock_order();
  const ConditionOrder odd = stock_order(ConditionMarketType::IntradayOdd, 100);
  struct Case {
    Condition c;
    // A reference, not a copy: common and odd are declared ahead of the table and so live as long
    // as the rows that use them.
    const ConditionOrder& order;
    std::string text;
  };
  const Case cases[] = {
      {condition(TradingType::Reference, "2330", TriggerContent::MatchedPrice, "580.5"), common,
       "T,2330,MP,58050,1"},
      {condition(TradingType::Reference, "2330", TriggerContent::MatchedPrice, "580.5"), odd,
       "S,2330,MP,58050,1"},
      {condition(TradingType::Index, "IX0001", TriggerContent::MatchedPrice, "17000",
                 Operator::LessThan),
       common, "I,IX0001,MP,1700000,6"},
      {condition(TradingType::Reference, "2330", TriggerContent::TotalQuantity, "500"), common,
       "T,2330,TQ,500,1"},
      {condition(TradingType::Reference, "2330", TriggerContent::BidPrice, "19.99",
                 Operator::GreaterThan),
       common, "T,2330,BP,1999,5"},
      {condition(TradingType::Scheduled, "2330", TriggerContent::Time, "090000"), common,
       "N,TIME,TT,090000,1"},
      {condition(TradingType::Scheduled, "x", TriggerContent::MatchedPrice, "12.5"), common,
       "N,TIME,MP,12.5,1"},
  };
  for (const auto& c : cases) {
    auto text = trigger_text(c.c, c.order);
    ASSERT_TRUE(text) << c.text;
    EXPECT_EQ(*text, c.text);
  }
  // A price trigger whose value is no number is refused, never sent as it is.
  EXPECT_EQ(error_of(trigger_text(
                condition(TradingType::Reference, "2330", TriggerContent::AskPrice, "abc"),
                common)),
            kPriceText + std::string("abc"));

  // For futures and options the third argument is the year that completes the contract month. Each
  // of the four markets has its own letter: F and G for day and night futures, O and P for day and
  // night options.
  const auto night = futopt_order(FutOptConditionMarketType::FutureNight);
  const auto option = futopt_order(FutOptConditionMarketType::Option, "TXO20000E5");
  EXPECT_EQ(*trigger_text(condition(TradingType::Reference, "TXFD5", TriggerContent::BidPrice,
                                    "17000"),
                          night, 2025),
            "G,FITX202504,BP,1700000,1");
  // The quantity 10 is copied as 10, whereas the matched price 10 in the next check becomes 1000.
  // The content kind decides on the scaling, not the look of the value.
  EXPECT_EQ(*trigger_text(condition(TradingType::Reference, "TXO20000E5",
                                    TriggerContent::TotalQuantity, "10"),
                          option, 2025),
            "O,TXO20000E5,TQ,10,1");
  // The order here carries the default symbol TXFD5, yet the text names TXO20000E5. The symbol is
  // taken from the condition, and the order contributes just its market.
  EXPECT_EQ(*trigger_text(condition(TradingType::Reference, "TXO20000E5",
                                    TriggerContent::MatchedPrice, "10"),
                          futopt_order(FutOptConditionMarketType::OptionNight), 2025),
            "P,TXO20000E5,MP,1000,1");
  EXPECT_EQ(*trigger_text(condition(TradingType::Reference, "TXFD5", TriggerContent::MatchedPrice,
                                    "1"),
                          futopt_order(FutOptConditionMarketType::Future), 2025),
            "F,FITX202504,MP,100,1");
}

// ---- order contents ---------------------------------------------------------------------

TEST(ConditionContents, StockOrderContent) {
  // Fixing orders are sent in units of 1000 shares, so a quantity of 3000 becomes stockNos 3. The
  // price goes out in hundredths, 19.99 as 1999.
  auto fixing = to_order_content(stock_order(ConditionMarketType::Fixing, 3000));
  ASSERT_TRUE(fixing);
  EXPECT_EQ(fixing->stockNos, 3);
  EXPECT_EQ(fixing->leadingCode, "01");
  EXPECT_EQ(fixing->price, 1999);
  EXPECT_EQ(fixing->buySell, "B");
  EXPECT_EQ(fixing->dayTradeID, "");
  // Odd-lot orders count single shares, so 500 is not divided. Dividing by 1000 here would send a
  // quantity of 0.
  auto odd = to_order_content(stock_order(ConditionMarketType::Odd, 500));
  EXPECT_EQ(odd->stockNos, 500);
  EXPECT_EQ(odd->leadingCode, "02");
  EXPECT_EQ(to_order_content(stock_order(ConditionMarketType::IntradayOdd, 5))->leadingCode,
            "03");

  // A market order has no price text at all. The content then carries 0 with priceMark "1", and it
  // is the mark that tells this 0 apart from a limit price. DayTrade maps to orderKind "9" and IOC
  // to orderCond "2".
  ConditionOrder market = stock_order();
  market.price_type = ConditionPriceType::Market;
  market.price.reset();
  market.order_type = ConditionOrderType::DayTrade;
  market.time_in_force = TimeInForce::IOC;
  auto m = to_order_content(market);
  EXPECT_EQ(m->price, 0);
  EXPECT_EQ(m->priceMark, "1");
  EXPECT_EQ(m->orderKind, "9");
  EXPECT_EQ(m->orderCond, "2");

  // Conversion refuses an undefined side by itself, without relying on validate() having run
  // first, so no content is produced with a made-up code.
  ConditionOrder bad = stock_order();
  bad.buy_sell = BSAction::UnDefined;
  EXPECT_EQ(error_of(to_order_content(bad)), "No UnSupported or UnDefined type");
  // 30000000 is 3000000000 in hundredths, above the 32-bit limit of 2147483647. The conversion
  // error passes through unchanged, with the wording for decimals although the text has none.
  bad = stock_order(ConditionMarketType::Common, 2000, "30000000");
  EXPECT_EQ(error_of(to_order_content(bad)), kPriceText + std::string("30000000"));
}

TEST(ConditionContents, FutOptOrderContent) {
  // Futures and options contents leave orderKind and leadingCode absent and use openOffsetKind
  // instead, where Close is "1". The lot count goes out as it is, 2 as 2, with no division by
  // 1000.
  FutOptConditionOrder o = futopt_order(FutOptConditionMarketType::OptionNight, "TXO20000E5");
  o.order_type = FutOptConditionOrderType::Close;
  auto c = to_order_content(o, 2025);
  ASSERT_TRUE(c) << error_of(c);
  EXPECT_EQ(c->openOffsetKind, "1");
  EXPECT_EQ(c->marketType, "P");
  EXPECT_EQ(c->orderKind, std::nullopt);
  EXPECT_EQ(c->leadingCode, std::nullopt);
  EXPECT_EQ(c->price, 1700050);
  EXPECT_EQ(c->stockNos, 2);
  EXPECT_EQ(c->buySell, "S");
  // The order still holds the price text 17000.5 here. RangeMarket makes the content ignore it and
  // send 0 with priceMark "8".
  o.price_type = FutOptConditionPriceType::RangeMarket;
  EXPECT_EQ(to_order_content(o, 2025)->priceMark, "8");
  EXPECT_EQ(to_order_content(o, 2025)->price, 0);
  // The lot is optional in the order type. validate() lets a missing lot pass, so this conversion
  // is the step that stops it.
  o.lot.reset();
  EXPECT_EQ(error_of(to_order_content(o, 2025)), "need lot value");
}

TEST(ConditionContents, DayTradeCloseOut) {
  // Dereferenced at once, which is valid because the default stock order converts without error.
  // The closing contents are built from this one, and it stays a plain Buy while the table varies
  // the order.
  const OrderContent opened = *to_order_content(stock_order());
  struct Case {
    BSAction side;
    ConditionOrderType type;
    const char* buy_sell;
    const char* kind;
  };
  // The closing side is the reverse of the order's own side, not of the opened content, which
  // remains a Buy in each row. Closing a margin purchase gives kind "2" and closing a short sale
  // gives "1". Stock and DayTrade both close as "0", although DayTrade opens as "9".
  for (const Case& c : {Case{BSAction::Buy, ConditionOrderType::Margin, "S", "2"},
                        Case{BSAction::Sell, ConditionOrderType::Short, "B", "1"},
                        Case{BSAction::Buy, ConditionOrderType::Stock, "S", "0"},
                        Case{BSAction::Buy, ConditionOrderType::DayTrade, "S", "0"}}) {
    ConditionOrder order = stock_order();
    order.buy_sell = c.side;
    order.order_type = c.type;
    auto close = day_trade_close_content(opened, {"130000", false, "12.5",
                                                  ConditionPriceType::Limit},
                                         order);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->buySell, c.buy_sell);
    EXPECT_EQ(close->orderKind, c.kind);
    EXPECT_EQ(close->offsetType, "0");
    EXPECT_EQ(close->price, 1250);
  }
  const ConditionOrder order = stock_order();
  // With a Market price type the text 99 is ignored and the price is 0, as for opening orders.
  EXPECT_EQ(day_trade_close_content(opened, {"", false, "99", ConditionPriceType::Market}, order)
                ->price,
            0);
  // A Limit close without any price text is not refused at this level: it yields 0. Just a text
  // that is present and unreadable, like the x below, makes the function fail.
  EXPECT_EQ(day_trade_close_content(opened, {"", false, std::nullopt, ConditionPriceType::Limit},
                                    order)
                ->price,
            0);
  EXPECT_EQ(error_of(day_trade_close_content(opened, {"", false, "x", ConditionPriceType::Limit},
                                             order)),
            kPriceText + std::string("x"));
}

TEST(ConditionContents, TakeProfitStopLossLegs) {
  // The legs are built on this content, but their own time in force, order type and price replace
  // the parent's.
  const OrderContent parent = *to_order_content(stock_order());
  // Of the two prices at the end, the first is the trigger and the second the order price. That is
  // why the contents below expect 60150, from 601.5, and not 60000.
  const TPSLOrder leg{TimeInForce::FOK, ConditionPriceType::Limit, ConditionOrderType::Margin,
                      "600", "601.5"};
  struct Case {
    std::optional<std::string> end_date;
    std::optional<bool> intraday;
    const char* account_type;
    std::optional<std::string> offset;
    std::optional<std::string> open_offset;
  };
  // For a stock account the offset code follows the end date and the intraday flag: "0" for
  // intraday alone, "1" for an end date alone or with the flag false, "2" for both. A futopt
  // account gives "2" together with an open-offset kind, and an unknown account type gives a
  // single blank.
  const Case cases[] = {
      {std::nullopt, true, "stock", "0", std::nullopt},
      {"2024/01/05", std::nullopt, "stock", "1", std::nullopt},
      {"2024/01/05", false, "stock", "1", std::nullopt},
      {"2024/01/05", true, "stock", "2", std::nullopt},
      {std::nullopt, std::nullopt, "futopt", "2", "1"},
      {std::nullopt, std::nullopt, "other", " ", std::nullopt},
  };
  for (const auto& c : cases) {
    // The side passed in is the parent's. A leg closes the position, so Buy here leads to "S" in
    // the content, and Sell in the futures case further down leads to "B".
    auto content = tpsl_leg_content(parent, leg, c.end_date, c.intraday, c.account_type,
                                    BSAction::Buy);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->offsetType, c.offset) << c.account_type;
    EXPECT_EQ(content->openOffsetKind, c.open_offset) << c.account_type;
    EXPECT_EQ(content->buySell, "S");
    EXPECT_EQ(content->price, 60150);
    EXPECT_EQ(content->orderCond, "1");
    EXPECT_EQ(content->orderKind, "1");
  }
  // The price text 5 is ignored because the leg is a Market order. Unlike the stock legs above, a
  // futures leg carries no orderKind, even though it is built on a stock parent here.
  const FutOptTPSLOrder futopt_leg{TimeInForce::ROD, FutOptConditionPriceType::Market,
                                   FutOptConditionOrderType::Close, "100", "5"};
  auto f = tpsl_leg_content(parent, futopt_leg, std::nullopt, std::nullopt, "futopt",
                            BSAction::Sell);
  EXPECT_EQ(f->orderKind, std::nullopt);
  EXPECT_EQ(f->price, 0);
  EXPECT_EQ(f->priceMark, "1");
  EXPECT_EQ(f->buySell, "B");
  // Copying a good leg and spoiling one field shows that an undefined time in force is enough to
  // refuse it.
  TPSLOrder undefined = leg;
  undefined.time_in_force = TimeInForce::UnDefined;
  EXPECT_FALSE(tpsl_leg_content(parent, undefined, std::nullopt, std::nullopt, "stock",
                                BSAction::Buy));
}

TEST(ConditionContents, JsonKeysNullsAndOmissions) {
  OrderContent c = *to_order_content(stock_order());
  // Five thousand million exceeds 32 bits, so this catches a narrowing of the quantity on its way
  // into the JSON.
  c.stockNos = 5000000000;
  // Absent fields come in two kinds. A missing orderKind is written as null, while a missing diff
  // drops its key altogether, and the full dump below pins both.
  c.orderKind.reset();
  c.diff.reset();
  json::Value o = order_content_json(c);
  // The whole text is compared, so a renamed key, a new key or a changed default fails here. Keys
  // are in byte order, which puts capitals first: ID, IPAddress, InputMark, then acno.
  EXPECT_EQ(json::dump(o),
            R"({"ID":"","IPAddress":"","InputMark":"0","acno":"","amount":0,"buySell":"B",)"
            R"("convertKind":"0","convertValue":0,"dayTradeID":"","leadingCode":"01",)"
            R"("marketType":"T","notify":"O","offsetType":" ","orderCond":" ","orderKind":null,)"
            R"("price":1999,"priceMark":"0","stockNos":5000000000,"stockNosLimit":0,"telNo":0,)"
            R"("ticketID":"2330","unit":""})");
  // Zero is a value and not an absence: diff reappears as 0. The amount and the day-trade ID
  // follow the null rule when reset, so their keys stay.
  c.diff = 0;
  c.amount.reset();
  c.dayTradeID.reset();
  o = order_content_json(c);
  EXPECT_EQ(o["diff"], 0);
  EXPECT_TRUE(o["amount"].is_null());
  EXPECT_TRUE(o["dayTradeID"].is_null());

  ConditionSubscription s;
  s.stopSign = StopSign::UntilEnd;
  // The second leg's keys, sc2 and si2, are left out while unset. Without them there are 11 keys,
  // and setting both brings the count to 13.
  json::Value without = subscription_json(s);
  EXPECT_EQ(without.size(), 11u);
  EXPECT_EQ(without.begin().key(), "autoCancelMark");
  EXPECT_EQ(without["stopSign"], "N");
  EXPECT_FALSE(without.contains("sc2"));
  s.sc2 = "x";
  s.si2 = OrderContent{};
  EXPECT_EQ(subscription_json(s).size(), 13u);
}

// ---- checks -------------------------------------------------------------------------------

TEST(ConditionChecks, StockOrder) {
  struct Case {
    ConditionMarketType market;
    std::int64_t quantity;
    std::optional<std::string> price;
    const char* error;  // nullptr: passes
  };
  // The rows also fix the order of the checks. 499500 breaks both the multiple rule and the limit
  // but reports the multiple, so the limit is tested later and needs a round figure such as 500000
  // to show. The price form is stricter than the conversion: 12.345 is refused here, though
  // price_hundredths would round such a value.
  const Case cases[] = {
      {ConditionMarketType::Common, 499000, "12.34", nullptr},
      {ConditionMarketType::Common, 500000, "1", "Quantity must small or equal to 499000, input is 500000"},
      {ConditionMarketType::Common, 499500, "1", "Quantity must be multiply of 1000, input is 499500"},
      {ConditionMarketType::Common, 1500, "1", "Quantity must be multiply of 1000, input is 1500"},
      {ConditionMarketType::Odd, 999, "12.", nullptr},
      {ConditionMarketType::IntradayOdd, 1000, "1", "Quantity must < 1000, input is 1000"},
      {ConditionMarketType::Fixing, 0, "1", "Quantity must >= 1, input is 0"},
      {ConditionMarketType::Common, 1000, "12.345", "Price should be numbers with up to 2 decimal places, input is 12.345"},
      {ConditionMarketType::Common, 1000, "1,000", "Price should be numbers with up to 2 decimal places, input is 1,000"},
      {ConditionMarketType::Common, 1000, "", "Price should be numbers with up to 2 decimal places, input is "},
      {ConditionMarketType::Common, 1000, ".", "Price should be numbers with up to 2 decimal places, input is ."},
      {ConditionMarketType::Common, 1000, "1.2.3", "Price should be numbers with up to 2 decimal places, input is 1.2.3"},
      {ConditionMarketType::Common, 1000, std::nullopt, "Must Provide Price"},
  };
  for (const auto& c : cases) {
    auto r = validate(stock_order(c.market, c.quantity, c.price));
    // A null error column stands for success and is mapped to the marker that error_of returns.
    EXPECT_EQ(error_of(r), c.error ? c.error : "<success>") << c.quantity;
  }
  // Both the quantity 0 and the empty symbol are wrong. The symbol is the one reported, so it is
  // checked first.
  ConditionOrder o = stock_order(ConditionMarketType::Common, 0);
  o.symbol = "";
  EXPECT_EQ(error_of(validate(o)),
            "Symbol should not be null and empty. Please recheck the symbol input.");
  // An empty string still counts as a price given. To pass, a market order must leave the optional
  // unset.
  o = stock_order();
  o.price_type = ConditionPriceType::Market;
  o.price = "";
  EXPECT_EQ(error_of(validate(o)), "Price should be empty");
  o = stock_order();
  o.time_in_force = TimeInForce::UnSupported;
  EXPECT_EQ(error_of(validate(o)), "No UnSupported or UnDefined type");
}

TEST(ConditionChecks, FutOptOrderLegsAndNightConditions) {
  // Futures checks are looser than stock checks: three decimals and even an undefined side pass
  // validate(). An empty price is still refused, and as nothing follows the prefix, the expected
  // text is the prefix alone.
  FutOptConditionOrder o = futopt_order(FutOptConditionMarketType::Future);
  o.price = "12.345";
  o.buy_sell = BSAction::UnDefined;
  EXPECT_TRUE(validate(o));
  o.price = "";
  EXPECT_EQ(error_of(validate(o)), kPriceText);
  o.price = "1";
  // A lot of 0 is an error but a missing lot is not. The missing one surfaces later as "need lot
  // value", when the content is built.
  o.lot = 0;
  EXPECT_EQ(error_of(validate(o)), "Quantity must >= 1, input is 0");
  o.lot.reset();
  EXPECT_TRUE(validate(o));

  // With no take-profit leg, the stop-loss leg is still checked by itself. Limit without a price
  // is the first failure.
  TPSLWrapper stock_settings;
  stock_settings.sl = TPSLOrder{TimeInForce::ROD, ConditionPriceType::Limit,
                                ConditionOrderType::Stock, "1", std::nullopt};
  EXPECT_EQ(error_of(validate(stock_settings)), "PriceType 是 Limit 的時候, price 要有值");
  // Both legs are now wrong, since the stop-loss leg still lacks its price. The take-profit error
  // comes out, so that leg is checked first. It also shows that a price on a Market leg is checked
  // for its form.
  stock_settings.tp = TPSLOrder{TimeInForce::ROD, ConditionPriceType::Market,
                                ConditionOrderType::Stock, "1", "12.345"};
  EXPECT_EQ(error_of(validate(stock_settings)), kPriceText + std::string("12.345"));
  stock_settings.tp->price.reset();
  stock_settings.sl->price_type = ConditionPriceType::Market;
  EXPECT_TRUE(validate(stock_settings));

  FutOptTPSLWrapper futopt_settings;
  // A futures leg may have three decimals, unlike a stock leg. The rule that Limit needs a price
  // holds for both.
  futopt_settings.tp = FutOptTPSLOrder{TimeInForce::ROD, FutOptConditionPriceType::Limit,
                                       FutOptConditionOrderType::Close, "1", "12.345"};
  EXPECT_TRUE(validate(futopt_settings));
  futopt_settings.tp->price.reset();
  EXPECT_EQ(error_of(validate(futopt_settings)), "PriceType 是 Limit 的時候, price 要有值");

  // One time condition anywhere in the list is enough to refuse a night order. The same list is
  // fine for day futures, and an empty list is fine at night.
  const std::vector<Condition> with_time{
      condition(TradingType::Reference, "TXFD5", TriggerContent::MatchedPrice, "1"),
      condition(TradingType::Scheduled, "TIME", TriggerContent::Time, "090000")};
  EXPECT_EQ(error_of(check_night_time_conditions(
                futopt_order(FutOptConditionMarketType::FutureNight), with_time)),
            "Time Condition Not Support FutureNight or OptionNight");
  EXPECT_TRUE(check_night_time_conditions(futopt_order(FutOptConditionMarketType::Future),
                                          with_time));
  EXPECT_TRUE(
      check_night_time_conditions(futopt_order(FutOptConditionMarketType::OptionNight), {}));
}

// ---- builders ------------------------------------------------------------------------------

struct ConditionRequests : ::testing::Test {
  PersonalInfo info{"A123456789", "https://x//10.0.0.1//192.168.1.7", {}, {}, 0};
  Account account{"6460", "9801234", "stock", "name"};
  // Built from info and account, so it must stay declared after them: members are initialised in
  // the order of declaration.
  Identity id{info, account, 2025};
};

TEST_F(ConditionRequests, IdentityOfEveryContent) {
  OrderContent c;
  set_condition_order_identity(c, account, info);
  EXPECT_EQ(c.ID, "A123456789");
  EXPECT_EQ(c.acno, "9801234");
  EXPECT_EQ(c.unit, "6460");
  EXPECT_EQ(c.IPAddress, "192.168.1.7");
  EXPECT_EQ(c.brokerId, std::nullopt);
  // The content c is reused from above and still holds an address. Expecting an empty text
  // therefore proves that the old one is overwritten when the info has no address text, or has one
  // without a double slash.
  for (std::optional<std::string> lmor : {std::optional<std::string>(), std::optional<std::string>("10.0.0.1")}) {
    PersonalInfo without{"A1", lmor, {}, {}, 0};
    set_condition_order_identity(c, account, without);
    EXPECT_EQ(c.IPAddress, "");
  }
}

TEST_F(ConditionRequests, KindCodesAndJoinedConditions) {
  const Condition price = condition(TradingType::Reference, "2330", TriggerContent::MatchedPrice, "1");
  const std::vector<Condition> three{price, price, price};
  // Conditions are joined with semicolons in list order, with none at the end. The kind code is
  // the one for several conditions, 1304 for a stock order.
  auto r = build_condition_request("2024/01/02", "2024/02/02", StopSign::Partial, three,
                                   stock_order(), id);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->sc1, "T,2330,MP,100,1;T,2330,MP,100,1;T,2330,MP,100,1");
  EXPECT_EQ(r->orderKindNo, "1304");
  EXPECT_EQ(r->orderLevel, "0");
  EXPECT_EQ(r->subscribeCh, "32802");
  EXPECT_EQ(r->subscribeUser, "A123456789");
  EXPECT_EQ(r->si1.IPAddress, "192.168.1.7");
  // An empty list is accepted and leaves an empty trigger text, still under the code 1304. The
  // dates "a" and "b" pass as well, so date checks have to happen before this call.
  auto none = build_condition_request("a", "b", StopSign::Full, {}, stock_order(), id);
  EXPECT_EQ(none->sc1, "");
  EXPECT_EQ(none->orderKindNo, "1304");

  // The leading digit follows the order: 1 for stocks, 2 for futures and 3 for options. Endings 01
  // and 02 separate a price trigger from a quantity trigger, and 04 stands for several conditions.
  // Intraday odd lots get 1305 in both functions, while plain odd lots share 1304 with common
  // orders.
  EXPECT_EQ(single_kind_code(stock_order(), price), "1301");
  EXPECT_EQ(single_kind_code(stock_order(ConditionMarketType::IntradayOdd, 1), price), "1305");
  EXPECT_EQ(multi_kind_code(stock_order(ConditionMarketType::IntradayOdd, 1)), "1305");
  EXPECT_EQ(multi_kind_code(stock_order(ConditionMarketType::Odd, 1)), "1304");
  const auto fut = futopt_order(FutOptConditionMarketType::FutureNight);
  const auto opt = futopt_order(FutOptConditionMarketType::Option);
  const Condition quantity = condition(TradingType::Reference, "x", TriggerContent::TotalQuantity, "1");
  const Condition value = condition(TradingType::Reference, "x", TriggerContent::TotalValue, "1");
  EXPECT_EQ(single_kind_code(fut, price), "2301");
  EXPECT_EQ(single_kind_code(fut, quantity), "2302");
  // A trigger content with no code for futures yields an empty text and no error, so a caller has
  // to notice the empty code itself.
  EXPECT_EQ(single_kind_code(fut, value), "");
  EXPECT_EQ(single_kind_code(opt, price), "3301");
  EXPECT_EQ(single_kind_code(opt, quantity), "3302");
  EXPECT_EQ(multi_kind_code(fut), "2304");
  EXPECT_EQ(multi_kind_code(opt), "3304");

  // Symbols are compared exactly, without trimming: a trailing blank makes 2330 a different
  // symbol. Both the condition request and the stop request refuse the list.
  const std::vector<Condition> differ{price, condition(TradingType::Reference, "2330 ",
                                                       TriggerContent::MatchedPrice, "1")};
  EXPECT_EQ(error_of(build_condition_request("a", "b", StopSign::Full, differ, stock_order(), id)),
            "多條件的 symbol 要相同");
  EXPECT_EQ(error_of(build_stop_request("a", "b", StopSign::Full, differ, stock_order(), id)),
            "多條件的 symbol 要相同");
  // The same three conditions that gave 1304 above give 1310 as a stop request.
  EXPECT_EQ(build_stop_request("a", "b", StopSign::Full, three, stock_order(), id)->orderKindNo,
            "1310");
}

TEST_F(ConditionRequests, TakeProfitStopLossRequest) {
  TPSLWrapper settings;
  settings.stop_sign = StopSign::UntilEnd;
  settings.sl = TPSLOrder{TimeInForce::ROD, ConditionPriceType::Market, ConditionOrderType::Stock,
                          "550", std::nullopt};
  // Only a stop-loss leg: it takes the first place.
  auto only_sl = build_tpsl_request("s", "e", stock_order(), settings, "1301", id);
  ASSERT_TRUE(only_sl) << error_of(only_sl);
  // The trigger comes from the leg's trigger price, 550 as 55000, and watches the bid price of the
  // parent's symbol. With no end date in the settings, the request keeps the one passed in.
  EXPECT_EQ(only_sl->sc1, "T,2330,BP,55000,2");
  EXPECT_FALSE(only_sl->sc2);
  EXPECT_FALSE(only_sl->si2);
  EXPECT_EQ(only_sl->endDate, "e");

  settings.tp = TPSLOrder{TimeInForce::ROD, ConditionPriceType::Limit, ConditionOrderType::Stock,
                          "600", "600"};
  settings.end_date = "2024/03/01";
  // With both legs present the take-profit leg moves into sc1 and si1 and the stop-loss leg into
  // sc2 and si2. They differ in operator code, 1 against 2. The end date in the settings now
  // replaces the argument "e" and turns the offset type into "1".
  auto both = build_tpsl_request("s", "e", stock_order(), settings, "1304", id);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->orderLevel, "1");
  EXPECT_EQ(both->orderKindNo, "1304");
  EXPECT_EQ(both->stopSign, StopSign::UntilEnd);
  EXPECT_EQ(both->endDate, "2024/03/01");
  EXPECT_EQ(both->sc1, "T,2330,BP,60000,1");
  EXPECT_EQ(both->si1.price, 60000);
  EXPECT_EQ(both->si1.offsetType, "1");
  EXPECT_EQ(both->sc2, "T,2330,BP,55000,2");
  EXPECT_EQ(both->si2->price, 0);

  // Settings without any leg are refused, as there would be nothing to put in the first place.
  EXPECT_EQ(error_of(build_tpsl_request("s", "e", stock_order(), TPSLWrapper{}, "1301", id)),
            "child_info holds neither a take-profit nor a stop-loss order");
  // The end date is brought into slash form by this step. Only the compact and the slash spellings
  // are readable, so dashes are refused.
  TPSLWrapper dated;
  dated.end_date = "20240105";
  EXPECT_EQ(tpsl_for_wire(dated)->end_date, "2024/01/05");
  dated.end_date = "2024-01-05";
  EXPECT_EQ(error_of(tpsl_for_wire(dated)), "日期格式錯誤");
}

TEST_F(ConditionRequests, DayTradeLegs) {
  const std::vector<Condition> two{
      condition(TradingType::Reference, "2330", TriggerContent::MatchedPrice, "580"),
      condition(TradingType::Reference, "2317", TriggerContent::MatchedPrice, "100")};
  // The single trading day fills both the start and the end date. The end time is passed through
  // as given.
  auto open = build_daytrade_open("2024/03/05", "133000", StopSign::Partial, two, stock_order(),
                                  true, id);
  ASSERT_TRUE(open);  // no symbol comparison here
  EXPECT_EQ(open->sc1, "T,2330,MP,58000,1;T,2317,MP,10000,1");
  EXPECT_EQ(open->endTime, "133000");
  EXPECT_EQ(open->autoCancelMark, "Y");
  EXPECT_EQ(open->orderKindNo, "1309");
  EXPECT_EQ(open->stDate, "2024/03/05");
  EXPECT_EQ(open->endDate, "2024/03/05");

  const ConditionDayTrade close_at{"131500", false, "590", ConditionPriceType::Limit};
  // The closing leg is triggered by the clock: the chosen time 131500 becomes a TIME condition.
  // The price 590 goes out as 59000 under order level "2".
  auto close = build_daytrade_close("2024/03/05", stock_order(), close_at, false, id);
  EXPECT_EQ(close->orderLevel, "2");
  EXPECT_EQ(close->sc1, "N,TIME,TT,131500,1");
  EXPECT_EQ(close->si1.price, 59000);
  EXPECT_EQ(close->si1.priceMark, "0");
  EXPECT_EQ(close->stopSign, StopSign::Full);
  EXPECT_EQ(close->endTime, "");
  // The same settings with the flag set to true give a different leg. The chosen time and price
  // are ignored in favour of 134000 and priceMark "A" with price 0, and the level becomes "3". The
  // side is still reversed.
  auto fixed = build_daytrade_close("2024/03/05", stock_order(), close_at, true, id);
  EXPECT_EQ(fixed->orderLevel, "3");
  EXPECT_EQ(fixed->sc1, "N,TIME,TT,134000,1");
  EXPECT_EQ(fixed->si1.priceMark, "A");
  EXPECT_EQ(fixed->si1.price, 0);
  EXPECT_EQ(fixed->si1.buySell, "S");
}

// ---- dates ---------------------------------------------------------------------------------

TEST(ConditionDates, SlashDatesAndTheValidityWindow) {
  // Single-digit months and days are accepted with slashes and padded to two digits.
  EXPECT_EQ(*to_slash_date("20240105"), "2024/01/05");
  EXPECT_EQ(*to_slash_date("2024/1/5"), "2024/01/05");
  // The whole text must form a real date: 30 February fails like a wrong separator, and so does
  // one stray character at the end.
  for (const char* bad : {"2024-01-05", "20240230", "", "2024/01/05x"}) {
    EXPECT_EQ(error_of(to_slash_date(bad)), "日期格式錯誤") << bad;
  }
  // Today is passed in, so the window does not depend on the day the test runs. From 1 December
  // there are 30 days to the end of the month, 31 in January and 28 in February, 89 in all, which
  // makes 1 March 2025 day 90. That day and today itself are inside; 2 March and 30 November are
  // not.
  const chr::year_month_day today{chr::year{2024}, chr::month{12}, chr::day{1}};
  EXPECT_EQ(*check_date_within_days("20241201", 90, "Conditional orders", today), "2024/12/01");
  EXPECT_EQ(*check_date_within_days("2025/03/01", 90, "Conditional orders", today), "2025/03/01");
  for (const char* out : {"20250302", "20241130"}) {
    EXPECT_EQ(error_of(check_date_within_days(out, 90, "Conditional orders", today)),
              "Conditional orders only support 90-day validity period.")
        << out;
  }
  EXPECT_EQ(error_of(check_date_within_days("x", 90, "Conditional orders", today)),
            "日期格式錯誤");
  // 23:30 UTC on 4 March 2024 is already the 5th at UTC+8.
  const auto at = chr::sys_days{chr::year{2024} / 3 / 4} + chr::hours(23) + chr::minutes(30);
  EXPECT_EQ(utc8_slash_date(at), "2024/03/05");
  // Eight hours earlier it is 15:30 UTC, or 23:30 at UTC+8, so the date is still the 4th.
  EXPECT_EQ(utc8_slash_date(at - chr::hours(8)), "2024/03/04");
}

// ---- replies -------------------------------------------------------------------------------

TEST(ConditionReplies, PlacingReplyOutcomes) {
  // Three outcomes share this row type: success with a GUID, success without one, when both guid
  // and error are empty, and failure.
  struct Case {
    const char* reply;
    std::optional<std::string> guid;  // success
    const char* error;                // or failure
  };
  // Several key names are accepted for the order result, but they count as one field: two of them
  // together are a duplicate, and errors name SmartOrderResponse. Objects may also come as arrays
  // of values in field order. Just the exact code "0" succeeds, so "00" and " 0" fail with the
  // advisory text. A reply without RESPONSE reads as null.
  const Case cases[] = {
      {R"({"RESPONSE":{"SmartOrder2Response":{"GUID":"g"},"reply":{"replyCode":"0","advisory":""}}})",
       "g", nullptr},
      {R"({"RESPONSE":{"SmartOrderAPIResponse":{"GUID":"g"},"reply":{"replyCode":"0","advisory":""}}})",
       "g", nullptr},
      {R"({"RESPONSE":{"SmartOrderDTResponse":{},"reply":{"replyCode":"0","advisory":""}}})",
       std::nullopt, nullptr},
      {R"({"RESPONSE":{"SmartOrderResponse":{"GUID":null,"guid":"x"},"reply":["0","a"]}})",
       std::nullopt, nullptr},
      {R"({"RESPONSE":[[null],["0","a"]]})", std::nullopt, nullptr},
      {R"({"RESPONSE":{"SmartOrderResponse":{"GUID":"g"},"reply":{"replyCode":"00","advisory":"no"}}})",
       std::nullopt, "no"},
      {R"({"RESPONSE":{"SmartOrderResponse":{"GUID":"g"},"reply":{"replyCode":" 0","advisory":"sp"}}})",
       std::nullopt, "sp"},
      {R"({"RESPONSE":{"SmartOrderResponse":{},"reply":{"replyCode":"","advisory":""}}})",
       std::nullopt, ""},
      {R"({"RESPONSE":{"SmartOrderResponse":{},"SmartOrderDTResponse":{},"reply":{"replyCode":"0","advisory":""}}})",
       std::nullopt, "duplicate field `SmartOrderResponse`"},
      {R"({"RESPONSE":{"reply":{"replyCode":"0","advisory":""}}})", std::nullopt,
       "missing field `SmartOrderResponse`"},
      {R"({"RESPONSE":{}})", std::nullopt, "missing field `SmartOrderResponse`"},
      {R"({"RESPONSE":{"SmartOrderResponse":{}}})", std::nullopt, "missing field `reply`"},
      {R"({"RESPONSE":{"SmartOrderResponse":{"GUID":5},"reply":{"replyCode":"0","advisory":""}}})",
       std::nullopt, "invalid type: integer `5`, expected a string"},
      {R"({"RESPONSE":{"SmartOrderResponse":{},"reply":{"replyCode":null,"advisory":""}}})",
       std::nullopt, "invalid type: null, expected a string"},
      {R"({"RESPONSE":{"SmartOrderResponse":{},"reply":{"advisory":""}}})", std::nullopt,
       "missing field `replyCode`"},
      {R"({"RESPONSE":{"SmartOrderResponse":{},"reply":5}})", std::nullopt,
       "invalid type: integer `5`, expected struct Reply"},
      {R"({"RESPONSE":[[null]]})", std::nullopt,
       "invalid length 1, expected struct ConditionResult with 2 elements"},
      {R"({"RESPONSE":[[null],["0",""],1]})", std::nullopt,
       "invalid length 3, expected fewer elements in array"},
      {R"({"RESPONSE":[[],["0",""]]})", std::nullopt,
       "invalid length 0, expected struct ConditionOrderResult with 1 element"},
      {R"({"TAStatus":{}})", std::nullopt, "invalid type: null, expected struct ConditionResult"},
      {R"([1])", std::nullopt, "invalid type: null, expected struct ConditionResult"},
  };
  for (const auto& c : cases) {
    auto r = read_condition_placing_reply(json::Value::parse(c.reply));
    // Tests the pointer and not the text: an empty advisory is a failure whose message is empty,
    // and it must not pass for success.
    if (c.error) {
      EXPECT_EQ(error_of(r), c.error) << c.reply;
    } else {
      ASSERT_TRUE(r) << c.reply << ": " << error_of(r);
      EXPECT_EQ(r->guid, c.guid) << c.reply;
    }
  }
}

TEST(ConditionReplies, CancelResultAndPrintedForm) {
  // The unknown key x is skipped, and the verdict is given in array form, where the advisory is
  // the second value.
  EXPECT_EQ(json::read<CancelResult>(json::Value::parse(R"({"x":1,"reply":["0","ok"]})"))
                ->reply.advisory,
            "ok");
  EXPECT_EQ(json::read<CancelResult>(json::Value::parse("{}")).error().text,
            "missing field `reply`");
  // A missing GUID prints as None, while a present one prints as bare quoted text without a Some
  // around it. The pretty form gives each field its own line, indented by four blanks and closed
  // by a comma.
  EXPECT_EQ(base::pretty(ConditionOrderResult{}), "ConditionOrderResult {\n    guid: None,\n}");
  EXPECT_EQ(base::pretty(ConditionOrderResult{"g-1"}),
            "ConditionOrderResult {\n    guid: \"g-1\",\n}");
}

}  // namespace
}  // namespace zelto
