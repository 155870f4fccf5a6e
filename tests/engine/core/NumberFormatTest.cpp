/*
 * Pins the exact text that numbers turn into, including the signed zero, NaN and the infinities.
 * Plain digits run from 0.0001 up to 100000000; the cases outside that span take an exponent of at
 * least two digits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/NumberFormat.h"

namespace {

TEST(NumberFormat, RealsUseTheGeneralFormat) {
  struct Case {
    float value;
    const char* text;
  };
  // The text holds just enough digits to read the same float back. The float nearest 123456789 is
  // 123456792, and eight digits pick it out, hence 123456790.
  const Case cases[] = {
      {74.0f, "74"},
      {0.5f, "0.5"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {-2.25f, "-2.25"},
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.33333334"},
      {2.0f / 3.0f, "0.6666667"},
      {20.0f, "20"},
      {100.0f, "100"},
      {1000.5f, "1000.5"},
      {16777216.0f, "16777216"},
      {123456789.0f, "123456790"},
      {1e8f, "100000000"},
      {1e9f, "1E+09"},
      {1.5e10f, "1.5E+10"},
      {3e38f, "3E+38"},
      {0.0001f, "0.0001"},
      {0.00012f, "0.00012"},
      {0.00001f, "1E-05"},
      {1.5e-7f, "1.5E-07"},
      {-1e-10f, "-1E-10"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::formatReal(c.value), c.text);
}

TEST(NumberFormat, IntegersInDecimal) {
  EXPECT_EQ(engine::formatInt(0), "0");
  EXPECT_EQ(engine::formatInt(-1100), "-1100");
  EXPECT_EQ(engine::formatInt(2147483647), "2147483647");
}

}  // namespace
