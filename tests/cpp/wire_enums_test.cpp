#include "core/wire/enums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelto::wire {
namespace {

// Expected declarations, written out independently of the code: class name,
// storage width, in-module flag, then "Variant=code" in variant order ("Variant"
// alone for enumerations without wire codes).
struct Expected {
  std::string name;
  int bits;
  bool in_module;
  std::vector<std::string> variants;
};

const std::vector<Expected>& expected_tables() {
  static const std::vector<Expected> t = {
      {"BSAction", 32, true, {"Buy=1", "Sell=2", "UnSupported=UnSupported", "UnDefined=UnDefined"}},
      {"TimeInForce", 32, true,
       {"ROD=0", "FOK=10", "IOC=20", "UnSupported=UnSupported", "UnDefined=UnDefined"}},
      {"OrderType", 32, true,
       {"Stock=0", "Margin=3", "Short=4", "SBL=6", "DayTrade=10", "UnSupported=UnSupported",
        "UnDefined=UnDefined"}},
      {"FutOptOrderType", 32, true,
       {"New=0", "Close=1", "Auto=2", "FdayTrade=4", "UnSupported=UnSupported",
        "UnDefined=UnDefined"}},
      {"PriceType", 32, true,
       {"Limit=0", "Market=10", "LimitUp=1", "LimitDown=2", "Reference=21",
        "UnSupported=UnSupported", "UnDefined=UnDefined"}},
      {"FutOptPriceType", 32, true,
       {"Limit=0", "Market=10", "RangeMarket=15", "Reference=21", "UnSupported=UnSupported",
        "UnDefined=UnDefined"}},
      {"MarketType", 32, true,
       {"Common=0", "Fixing=30", "Odd=20", "IntradayOdd=20", "Emg=0", "EmgOdd=20",
        "UnSupported=UnSupported", "UnDefined=UnDefined"}},
      {"FutOptMarketType", 32, true,
       {"Future=1", "Option=2", "FutureNight=31", "OptionNight=32", "UnSupported=UnSupported",
        "UnDefined=UnDefined"}},
      {"Oxtp", 8, false,
       {"NewOrder=0", "ModifyPrice=15", "ModifyQuantity=20", "CancelOrder=30",
        "BatchOrderList=120", "BatchOrderDetail=100", "EstimateMargin=600",
        "UnSupported=UnSupported", "UnDefined=UnDefined"}},
      {"CallPut", 8, true, {"Call=1", "Put=2", "UnDefined=UnDefined"}},
      {"ConditionMarketType", 32, true, {"Common", "Fixing", "Odd", "IntradayOdd"}},
      {"ConditionOrderType", 32, true, {"Stock=0", "Margin=1", "Short=2", "DayTrade=9"}},
      {"ConditionPriceType", 32, true,
       {"Limit=0", "Market=1", "BidPrice=2", "AskPrice=3", "MatchedPrice=4", "LimitUp=5",
        "LimitDown=6", "Reference=7"}},
      {"FutOptConditionMarketType", 32, true, {"Future", "Option", "FutureNight", "OptionNight"}},
      {"FutOptConditionOrderType", 32, true, {"New=0", "Close=1"}},
      {"FutOptConditionPriceType", 32, true,
       {"Limit=0", "Market=1", "BidPrice=2", "AskPrice=3", "MatchedPrice=4", "LimitUp=5",
        "LimitDown=6", "Reference=7", "RangeMarket=8"}},
      {"TradingType", 32, true, {"Reference", "Index", "Scheduled"}},
      {"Operator", 32, true,
       {"GreaterThanOrEqual=1", "LessThanOrEqual=2", "GreaterThan=5", "LessThan=6"}},
      {"TriggerContent", 32, true,
       {"BidPrice=BP", "AskPrice=SP", "MatchedPrice=MP", "TotalQuantity=TQ", "TotalValue=TV",
        "Time=TT"}},
      {"TimeSliceOrderType", 32, true,
       {"Type1=41", "Type2=46", "Type3=47", "Type4=16", "Type5=17", "Type6=18", "Type7=19"}},
      {"StopSign", 32, true, {"Full=F", "Partial=P", "UntilEnd=N"}},
      {"ConditionStatus", 32, true,
       {"Type1=QCT01", "Type2=QCT02", "Type3=QCT03", "Type4=QCT04", "Type5=QCT05", "Type6=QCT06",
        "Type7=QCT07", "Type8=QCT08", "Type9=QCT09", "Type10=QCT10", "Type11=QCT11"}},
      {"HistoryStatus", 32, true,
       {"Type1=QCH01", "Type2=QCH02", "Type3=QCH03", "Type4=QCH04", "Type5=QCH05",
        "Type6=QCH06"}},
      {"Direction", 32, true, {"Up", "Down"}},
  };
  return t;
}

TEST(VocabEnums, EveryTableMatchesItsDeclaration) {
  const auto all = all_enums();
  const auto& want = expected_tables();
  ASSERT_EQ(all.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const EnumInfo& e = *all[i];
    const Expected& w = want[i];
    SCOPED_TRACE(w.name);
    EXPECT_EQ(e.name, w.name);
    EXPECT_EQ(e.storage_bits, w.bits);
    EXPECT_EQ(e.in_module, w.in_module);
    ASSERT_EQ(e.size(), w.variants.size());
    for (std::size_t n = 0; n < e.size(); ++n) {
      const VariantInfo& v = e.variants[n];
      const std::string& spec = w.variants[n];
      const auto eq = spec.find('=');
      const std::string name = spec.substr(0, eq);
      EXPECT_EQ(v.name, name);
      EXPECT_EQ(v.display, w.name + "." + name);
      if (eq == std::string::npos) {
        EXPECT_FALSE(e.has_wire_code);
        EXPECT_EQ(v.wire_code, "");
      } else {
        EXPECT_TRUE(e.has_wire_code);
        EXPECT_EQ(v.wire_code, spec.substr(eq + 1));
      }
    }
    EXPECT_EQ(find_enum(w.name), &e);
  }
  EXPECT_EQ(find_enum("Oxtp.NewOrder"), nullptr);
}

TEST(VocabEnums, TypedConversionsReadTheTable) {
  EXPECT_EQ(wire_code(MarketType::Emg), "0");
  EXPECT_EQ(wire_code(MarketType::EmgOdd), "20");
  EXPECT_EQ(wire_code(PriceType::Market), "10");
  EXPECT_EQ(wire_code(PriceType::LimitUp), "1");
  EXPECT_EQ(wire_code(Oxtp::BatchOrderList), "120");
  EXPECT_EQ(variant_number(Oxtp::EstimateMargin), 6);
  EXPECT_EQ(wire_code(Oxtp::EstimateMargin), "600");
  EXPECT_EQ(variant_number(CallPut::UnDefined), 2);
  EXPECT_EQ(wire_code(TimeInForce::UnSupported), "UnSupported");
  EXPECT_EQ(log_text(TimeInForce::ROD), "ROD");
  EXPECT_EQ(display_text(TimeInForce::ROD), "TimeInForce.ROD");
  EXPECT_EQ(display_text(ConditionStatus::Type10).size(), 22u);
  EXPECT_EQ(display_text(ConditionStatus::Type9).size(), 21u);
  EXPECT_EQ(wire_code(FutOptConditionPriceType::RangeMarket), "8");
  EXPECT_EQ(variant_number(FutOptConditionPriceType::RangeMarket), 8);
  EXPECT_EQ(log_text(Operator::GreaterThan), "GreaterThan");

  EXPECT_EQ(from_number<CallPut>(2), CallPut::UnDefined);
  EXPECT_EQ(from_number<CallPut>(3), std::nullopt);
  EXPECT_EQ(from_number<BSAction>(-1), std::nullopt);
  EXPECT_EQ(from_name<PriceType>("Reference"), PriceType::Reference);
  EXPECT_EQ(from_name<PriceType>("PriceType.Reference"), std::nullopt);

  static_assert(sizeof(Oxtp) == 1 && sizeof(CallPut) == 1 && sizeof(BSAction) == 4);
  static_assert(!WireCodedEnum<TradingType> && WireCodedEnum<StopSign>);
  EXPECT_TRUE(is_unsupported_or_undefined(CallPut::UnDefined));
  EXPECT_FALSE(is_unsupported_or_undefined(CallPut::Put));
  EXPECT_TRUE(is_unsupported_or_undefined(OrderType::UnSupported));
}

}  // namespace
}  // namespace zelto::wire
