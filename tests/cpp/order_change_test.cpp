// Order-change records: builders, the futures/options price check, payloads,
// the futures/options batch orders part and the one-line display.
#include <gtest/gtest.h>

#include <string>

#include "core/json/json.h"
#include "core/models/order_change.h"
#include "core/wire/printed.h"

namespace zelto::models {
namespace {

using vocab::FutOptMarketType;
using vocab::FutOptPriceType;
using vocab::PriceType;

TEST(OrderChange, BuildersSettleThePriceType) {
  auto p = ModifyPrice::make("s", "o", "d", "2881", PriceType::Market, "10.5", std::nullopt);
  EXPECT_EQ(p.asty, "1");
  EXPECT_EQ(p.new_price_type, PriceType::Limit);
  EXPECT_FALSE(ModifyPrice::make("s", "o", "d", "2881", PriceType::Limit, std::nullopt,
                                 std::nullopt).new_price_type);
  EXPECT_EQ(ModifyPrice::make("s", "o", "d", "2881", PriceType::Limit, std::nullopt,
                              PriceType::LimitUp).new_price_type,
            PriceType::LimitUp);
  auto f = FutOptModifyPrice::make("s", "o", "d", "TXF", FutOptMarketType::Future,
                                   FutOptPriceType::Limit, "100", std::nullopt);
  EXPECT_EQ(f.new_price_type, FutOptPriceType::Limit);
  EXPECT_EQ(f.asty, "1");
  auto q = ModifyQuantity::make("s", "o", "d", vocab::MarketType::Common, "2881", 2000);
  EXPECT_EQ(q.asty, "1");
  EXPECT_EQ(q.symbol, "2881");
}

TEST(OrderChange, FutOptPriceCheck) {
  using P = FutOptPriceType;
  using O = std::optional<std::string>;
  struct Case {
    O price;
    std::optional<P> type;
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
    FutOptModifyPrice m{"s", "o", "d", "1", FutOptMarketType::Future, c.order_type, "TXF",
                        c.price, c.type};
    auto r = m.validate();
    const std::string label = c.price.value_or("<none>");
    if (c.error.empty()) {
      EXPECT_TRUE(r.has_value()) << label << ": " << r.error().display();
    } else {
      ASSERT_FALSE(r.has_value()) << label;
      EXPECT_EQ(r.error().display(), c.error) << label;
    }
  }
  EXPECT_TRUE(parses_as_float("inf"));
  EXPECT_TRUE(parses_as_float("-NAN"));
  EXPECT_FALSE(parses_as_float("+"));
  EXPECT_FALSE(parses_as_float("1.2.3"));
}

TEST(OrderChange, Payloads) {
  json::Value price = json::Value::object();
  serialize_modify_price_payload(
      price, ModifyPrice::make("00001", "x01", "20231016", "2881", PriceType::Limit, "10.5",
                               std::nullopt));
  EXPECT_EQ(json::dump(price),
            R"({"asty":"1","comm":"x01","date":"20231016","symb":"2881","ttpt":"0","ttra":"10.5","txse":"00001"})");
  json::Value type_only = json::Value::object();
  serialize_modify_price_payload(type_only, ModifyPrice::make("s", "", "d", "2881", PriceType::Limit,
                                                              std::nullopt, PriceType::LimitUp));
  EXPECT_EQ(json::dump(type_only),
            R"({"asty":"1","comm":"","date":"d","symb":"2881","ttpt":"1","txse":"s"})");

  FutOptModifyPrice f{"s", "o", "d", "1", FutOptMarketType::Option, FutOptPriceType::Limit, "TXO",
                      std::nullopt, FutOptPriceType::UnSupported};
  json::Value fp = json::Value::object();
  serialize_futopt_modify_price_payload(fp, f);
  EXPECT_EQ(json::dump(fp),
            R"({"asty":"1","comm":"o","date":"d","symb":"TXO","ttpt":"UnSupported","txse":"s"})");
  f.new_price = "100";
  f.new_price_type.reset();
  EXPECT_TRUE(f.validate().has_value());
  fp = json::Value::object();
  serialize_futopt_modify_price_payload(fp, f);
  EXPECT_EQ(json::dump(fp),
            R"({"asty":"1","comm":"o","date":"d","symb":"TXO","ttra":"100","txse":"s"})");

  for (std::int64_t n : {2000LL, 0LL, -5LL}) {
    json::Value q = json::Value::object();
    serialize_modify_quantity_payload(
        q, ModifyQuantity::make("s", "o", "d", vocab::MarketType::Odd, "2881", n));
    EXPECT_EQ(json::dump(q), R"({"asty":"1","comm":"o","date":"d","symb":"2881","ttva":)" +
                                 std::to_string(n) + R"(,"txse":"s"})");
  }
  json::Value lot = json::Value::object();
  serialize_modify_quantity_payload(
      lot, FutOptModifyLot::make("s", "o", "d", FutOptMarketType::FutureNight, "TXF", 3));
  EXPECT_EQ(json::dump(lot), R"({"asty":"1","comm":"o","date":"d","symb":"TXF","ttva":3,"txse":"s"})");
}

TEST(OrderChange, FutOptBatchOrders) {
  vocab::FutOptOrderRequest a;
  a.symbol = "TXF";
  a.market = "TAIMEX";
  a.expiry_date = "202404";
  a.price = "17000";
  a.lot = 2;
  vocab::FutOptOrderRequest b;
  b.market_type = FutOptMarketType::Option;
  b.buy_sell = vocab::BSAction::Sell;
  b.symbol = "TXO";
  b.market = "TAIMEX";
  b.expiry_date = "202404";
  b.price_type = FutOptPriceType::Market;
  b.time_in_force = vocab::TimeInForce::IOC;
  b.order_type = vocab::FutOptOrderType::Close;
  b.call_put = vocab::CallPut::Put;
  b.strike_price = "17500";
  b.symbol2 = "TXO";
  b.expiry_date2 = "202405";
  b.buy_sell2 = vocab::BSAction::Buy;
  b.call_put2 = vocab::CallPut::Call;
  b.strike_price2 = "17600";
  b.user_def = "u";
  json::Value p = json::Value::object();
  serialize_futopt_order_payload(p, {a, b});
  json::Value want = json::parse(R"({"_oxtp": "10",
    "lino1": "1", "losh1": "1", "symb1": "TXF", "mark1": "TAIMEX", "exdt1": "202404",
    "txpt1": "0", "txpr1": "17000", "txsh1": 2, "txcn1": "0", "txtr1": "0",
    "lino2": "2", "losh2": "2", "symb2": "TXO", "mark2": "TAIMEX", "exdt2": "202404",
    "txpt2": "10", "txpr2": null, "txsh2": null, "txcn2": "20", "txtr2": "1", "capu2": "2",
    "stpr2": "17500", "sesy2": "TXO", "seed2": "202405", "sels2": "1", "secp2": "1",
    "sesp2": "17600", "clor2": "u"})").value();
  EXPECT_EQ(json::dump(p), json::dump(want));
  json::Value empty = json::Value::object();
  serialize_futopt_order_payload(empty, {});
  EXPECT_EQ(json::dump(empty), R"({"_oxtp":"10"})");
}

TEST(OrderChange, OneLineDisplay) {
  EXPECT_EQ(wire::printed(ModifyPrice::make("s\"1", "o", "d", "2881", PriceType::Market, "10",
                                            std::nullopt)),
            R"(ModifyPrice { txse: "s\"1", order_no: "o", date: "d", asty: "1", price_type: Market, stock_no: "2881", new_price: Some("10"), new_price_type: Some(Limit) })");
  EXPECT_EQ(wire::printed(FutOptModifyPrice{"s", "o", "d", "1", FutOptMarketType::FutureNight,
                                            FutOptPriceType::Limit, "TXF", std::nullopt,
                                            std::nullopt}),
            R"(FutOptModifyPrice { txse: "s", order_no: "o", date: "d", asty: "1", market_type: FutureNight, price_type: Limit, stock_no: "TXF", new_price: None, new_price_type: None })");
  EXPECT_EQ(wire::printed(ModifyQuantity::make("s", "o", "d", vocab::MarketType::Common, "2881", 1000)),
            R"(ModifyQuantity { txse: "s", order_no: "o", date: "d", asty: "1", market_type: Common, stock_no: "2881", new_quantity: 1000 })");
  EXPECT_EQ(wire::printed(FutOptModifyLot::make("s", "o", "d", FutOptMarketType::Option, "TXO", -1)),
            R"(FutOptModifyLot { txse: "s", order_no: "o", date: "d", asty: "1", market_type: Option, symbol: "TXO", new_quantity: -1 })");
}

}  // namespace
}  // namespace zelto::models
