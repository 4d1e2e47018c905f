// Futures/options account records: the JSON text forms of Equity for values a
// reply's numbers can produce but the end-to-end tests cannot reach easily.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/json/json.h"
#include "core/wire/futopt_equity.h"

namespace zelto {
namespace {

TEST(EquityText, DoublesAsTheJsonWriterWritesThem) {
  wire::Equity e;
  e.date = "20240408";
  e.yesterday_balance = 1e20;
  e.today_balance = 0.00001;
  e.initial_margin = std::numeric_limits<double>::quiet_NaN();
  e.maintenance_margin = std::numeric_limits<double>::infinity();
  e.clearing_margin = -248600.0;
  const std::string text = wire::equity_json_text(e);
  EXPECT_NE(text.find("\"yesterday_balance\":1e+20,\"today_balance\":1e-05,"
                      "\"initial_margin\":null,\"maintenance_margin\":null,"
                      "\"clearing_margin\":-248600.0,"),
            std::string::npos)
      << text;
  // Inside "Equity(" and ")" the repr holds the same JSON object.
  auto compact = json::parse(text);
  ASSERT_TRUE(compact.has_value());
  const std::string repr = wire::equity_repr_text(e);
  ASSERT_EQ(repr.substr(0, 7), "Equity(");
  ASSERT_EQ(repr.back(), ')');
  auto inner = json::parse(repr.substr(7, repr.size() - 8));
  ASSERT_TRUE(inner.has_value());
  EXPECT_EQ(*inner, *compact);
  EXPECT_EQ(compact->size(), 27u);
}

TEST(EquityText, InvalidUtf8InATextIsReplacedNotThrown) {
  wire::Equity e;
  e.currency = std::string("N\xFFT", 3);
  EXPECT_NE(wire::equity_json_text(e).find("\"currency\":\"N\xEF\xBF\xBDT\""), std::string::npos);
}

}  // namespace
}  // namespace zelto
