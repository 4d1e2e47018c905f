#include <gtest/gtest.h>

#include <string>

#include "core/base/printed.h"
#include "core/wire/child_order.h"
#include "core/wire/condition.h"

namespace zelto {
namespace {

using namespace wire;

TEST(ConditionRecords, TimeInForceConditionCode) {
  EXPECT_EQ(time_in_force_condition_code(TimeInForce::ROD).value(), " ");
  EXPECT_EQ(time_in_force_condition_code(TimeInForce::FOK).value(), "1");
  EXPECT_EQ(time_in_force_condition_code(TimeInForce::IOC).value(), "2");
  for (TimeInForce t : {TimeInForce::UnSupported, TimeInForce::UnDefined}) {
    auto code = time_in_force_condition_code(t);
    ASSERT_FALSE(code);
    EXPECT_EQ(code.error().display(), "No UnSupported or UnDefined type");
  }
}

// The one-line forms, as log lines show the requests.
TEST(ConditionRecords, OneLineForms) {
  const Condition c{TradingType::Reference, "2881", TriggerContent::MatchedPrice, "66",
                    Operator::LessThan};
  EXPECT_EQ(base::printed(c),
            R"(Condition { market_type: Reference, symbol: "2881", trigger: MatchedPrice, trigger_value: "66", comparison: LessThan })");
  FutOptConditionOrder o;
  o.symbol = "TXFA4";
  o.lot = 2;
  EXPECT_EQ(base::printed(o),
            R"(FutOptConditionOrder { market_type: Future, buy_sell: Buy, symbol: "TXFA4", price_type: Limit, price: None, lot: Some(2), time_in_force: ROD, order_type: New })");
  TPSLWrapper w;
  w.tp = TPSLOrder{TimeInForce::ROD, ConditionPriceType::Limit, ConditionOrderType::Stock, "100",
                   "100"};
  w.intraday = false;
  EXPECT_EQ(base::printed(w),
            R"(TPSLWrapper { stop_sign: Full, tp: TPSLOrder { time_in_force: ROD, price_type: Limit, order_type: Stock, target_price: "100", price: "100" }, sl: None, end_date: None, intraday: False })");
}

}  // namespace
}  // namespace zelto
