/*
 * Pins the lowest layer of the printed forms: quoting a string and writing a floating-point
 * number. Each test runs a table of inputs and exact outputs, and prints the input when a case
 * fails. number_text writes plain digits without an exponent, while float_error_text and
 * float_debug_text keep a point on whole values and change to an exponent for large or small ones.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/base/debug_text.h"
#include "core/base/number_text.h"

namespace zelto::base {
namespace {

TEST(DebugQuoted, EscapesQuotesBackslashesControlsAndInvisibles) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", R"("")"},
      {"VARNU", R"("VARNU")"},
      {"a\"b", R"("a\"b")"},
      {"a\\b", R"("a\\b")"},
      {"it's", R"("it's")"},
      {"\t\r\n", R"("\t\r\n")"},
      {std::string("a\0b", 3), R"("a\0b")"},
      {"\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},
      {"台積電", "\"台積電\""},
      {"全形\u3000空白", "\"全形\\u{3000}空白\""},     // ideographic space: a blank other than ' '
      {"\u00a0", R"("\u{a0}")"},                      // no-break space
      {"\u200b\u2028\u2029", R"("\u{200b}\u{2028}\u{2029}")"},  // format, line/paragraph separators
      {"e\u0301", R"("e\u{301}")"},                   // combining acute accent
      {"\ue000", R"("\u{e000}")"},                    // private use
      {"\U0001F600", "\"\U0001F600\""},               // emoji is printable
      {"\xff", "\"\uFFFD\""},                         // invalid UTF-8 byte
      {"\xe5\x8f", "\"\uFFFD\uFFFD\""},               // truncated sequence
  };
  for (const auto& c : cases) EXPECT_EQ(debug_quoted(c.in), c.out) << c.in;
}

// 18446744073709551615.0 is stored as 2^64. Its shortest digits that read back to the same double
// are 18446744073709552, and three zeros fill the remaining places. Negative zero keeps its sign.
TEST(NumberText, PlainShortestWithoutFractionWhenWhole) {
  struct Case {
    double in;
    std::string out;
  } cases[] = {
      {100.0, "100"}, {12.5, "12.5"}, {0.1, "0.1"}, {-3.0, "-3"}, {1e21, "1000000000000000000000"},
      {123456789012345678.0, "123456789012345680"}, {1e-7, "0.0000001"}, {1500.0, "1500"},
      // Beyond 2^53 the shortest digits, padded with zeros, not the exact binary value.
      {1e23, "100000000000000000000000"}, {18446744073709551615.0, "18446744073709552000"},
      {-9223372036854775808.0, "-9223372036854776000"},
      {4611686018427387905.0, "4611686018427388000"},
      {std::numeric_limits<double>::max(), "17976931348623157" + std::string(292, '0')},
      {5e-324, "0." + std::string(323, '0') + "5"}, {-0.0, "-0"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.in), c.out) << c.in;
}

TEST(NumberText, SinglePrecisionShortestForItsOwnPrecision) {
  struct Case {
    // Must stay a float: widened to double, 0.1f would print as 0.10000000149011612.
    float in;
    const char* out;
  } cases[] = {
      {18000.0f, "18000"}, {1234.5f, "1234.5"}, {0.1f, "0.1"}, {167772160.0f, "167772160"},
      // Above 2^24: the float's shortest digits, not those of its exact value.
      {2147483648.0f, "2147483600"}, {1234567936.0f, "1234568000"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.in), c.out) << c.in;
}

// The two forms part at 0.00001, which the error form writes in full and the debug form as 1e-5.
// Both use an exponent from 1e16 upwards, while 9999999999999998.0, just below, keeps its point.
TEST(FloatText, ErrorAndDebugFormsKeepAPointOrUseExponent) {
  struct Case {
    double in;
    const char* error;
    const char* debug;
  } cases[] = {
      {2.0, "2.0", "2.0"},         {2.5, "2.5", "2.5"},         {0.0, "0.0", "0.0"},
      {-1.0, "-1.0", "-1.0"},      {1e16, "1e16", "1e16"},      {9999999999999998.0, "9999999999999998.0", "9999999999999998.0"},
      {1.5e-7, "1.5e-7", "1.5e-7"}, {0.00001, "0.00001", "1e-5"}, {0.0001, "0.0001", "0.0001"},
      {1.25e20, "1.25e20", "1.25e20"}, {-2.5e-9, "-2.5e-9", "-2.5e-9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(float_error_text(c.in), c.error) << c.in;
    EXPECT_EQ(float_debug_text(c.in), c.debug) << c.in;
  }
}

}  // namespace
}  // namespace zelto::base
