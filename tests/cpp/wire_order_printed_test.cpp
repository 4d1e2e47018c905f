#include "core/wire/order_printed.h"

#include <gtest/gtest.h>

namespace zelto::wire {
namespace {

FutOptOrder futopt_order() {
  FutOptOrder o = FutOptOrder::make(BSAction::Buy, "TXO20000E4", std::nullopt, std::nullopt,
                                    "105", 1, FutOptMarketType::Option, FutOptPriceType::Limit,
                                    TimeInForce::ROD, FutOptOrderType::Auto, std::nullopt);
  o.date = "20240315";
  return o;
}

TEST(PrintedForms, FutOptOrderPrintsOptionalValuesBare) {
  FutOptOrder o = futopt_order();
  EXPECT_EQ(pretty(o),
            "FutOptOrder {\n"
            "    oxtp: NewOrder,\n"
            "    market_type: Option,\n"
            "    date: \"20240315\",\n"
            "    buy_sell: Buy,\n"
            "    symbol: \"TXO20000E4\",\n"
            "    market: \"TAIMEX\",\n"
            "    price_type: Limit,\n"
            "    price: \"105\",\n"
            "    lot: 1,\n"
            "    time_in_force: ROD,\n"
            "    order_type: Auto,\n"
            "    symbol2: None,\n"
            "    buy_sell2: None,\n"
            "    user_def: None,\n"
            "}");
  o.price.reset();
  o.lot.reset();
  o.symbol2 = "TXO20100Q4";
  o.buy_sell2 = BSAction::Sell;
  o.user_def = "\xe7\xad\x96\xe7\x95\xa5\"A\"";
  EXPECT_EQ(printed(o),
            "FutOptOrder { oxtp: NewOrder, market_type: Option, date: \"20240315\", buy_sell: Buy, "
            "symbol: \"TXO20000E4\", market: \"TAIMEX\", price_type: Limit, price: None, "
            "lot: None, time_in_force: ROD, order_type: Auto, symbol2: \"TXO20100Q4\", "
            "buy_sell2: Sell, user_def: \"\xe7\xad\x96\xe7\x95\xa5\\\"A\\\"\" }");
}

TEST(PrintedForms, StockOrderKeepsSomeAroundPresentValues) {
  const Order o = Order::make(BSAction::Sell, "2330", "500", 1000, MarketType::IntradayOdd,
                              PriceType::Limit, TimeInForce::IOC, OrderType::DayTrade,
                              std::nullopt);
  EXPECT_EQ(printed(o),
            "Order { oxtp: NewOrder, market_type: IntradayOdd, sess: Some(\"0\"), date: None, "
            "buy_sell: Sell, stock_no: \"2330\", price_type: Limit, price: Some(\"500\"), "
            "quantity: 1000, time_in_force: IOC, order_type: DayTrade, user_def: None }");
  EXPECT_EQ(pretty(o),
            "Order {\n"
            "    oxtp: NewOrder,\n"
            "    market_type: IntradayOdd,\n"
            "    sess: Some(\n"
            "        \"0\",\n"
            "    ),\n"
            "    date: None,\n"
            "    buy_sell: Sell,\n"
            "    stock_no: \"2330\",\n"
            "    price_type: Limit,\n"
            "    price: Some(\n"
            "        \"500\",\n"
            "    ),\n"
            "    quantity: 1000,\n"
            "    time_in_force: IOC,\n"
            "    order_type: DayTrade,\n"
            "    user_def: None,\n"
            "}");
}

TEST(PrintedForms, LoginRequestsNeverShowThePassword) {
  const auto p1 = AuthenticatePhase1::make("A123456789", "s3cret", "2.1.1");
  EXPECT_EQ(printed(p1),
            "AuthenticatePhase1 { domn: 0, mode: 0, auca: 0, personal_id: \"A123456789\", "
            "auno: 0, version: \"Varnu_Py_API,2.1.1\", clerk: \"32800\", is_json: 1 }");
  EXPECT_EQ(pretty(p1).find("s3cret"), std::string::npos);
  EXPECT_EQ(pretty(p1).find("password"), std::string::npos);

  const auto p2 = AuthenticatePhase2::make("A123456789", "plain", "c2ln", "1234");
  EXPECT_EQ(printed(p2),
            "AuthenticatePhase2 { domn: 0, mode: 0, auca: 100, personal_id: \"A123456789\", "
            "auno: 0, plaintext: \"plain\", signature: \"***\", clerk: \"32800\", "
            "serial: \"1234\", is_json: 1 }");
  EXPECT_EQ(pretty(p2).find("c2ln"), std::string::npos);
}

TEST(PrintedForms, AccountAndTextEscapes) {
  const wire::Account a{"6460", "26", "stock", "\xe7\x8e\x8b\t\\\n\r\x01\x7f"
                                                       "\xc2\x85'"};
  EXPECT_EQ(printed(a),
            "Account { branch_no: \"6460\", account: \"26\", account_type: \"stock\", "
            "name: \"\xe7\x8e\x8b\\t\\\\\\n\\r\\u{1}\\u{7f}\\u{85}'\" }");
  EXPECT_EQ(pretty(a),
            "Account {\n"
            "    branch_no: \"6460\",\n"
            "    account: \"26\",\n"
            "    account_type: \"stock\",\n"
            "    name: \"\xe7\x8e\x8b\\t\\\\\\n\\r\\u{1}\\u{7f}\\u{85}'\",\n"
            "}");
  // Characters whose UTF-8 bytes look like C1 codes stay unchanged.
  const wire::Account euro{"\xe2\x82\xac", "", "", std::string(1, '\0')};
  EXPECT_EQ(printed(euro), "Account { branch_no: \"\xe2\x82\xac\", account: \"\", "
                           "account_type: \"\", name: \"\\0\" }");
}

}  // namespace
}  // namespace zelto::wire
