#include <gtest/gtest.h>

#include "common/fixed_format.h"
#include "common/free_format.h"

using namespace tg;

TEST(FixedFormat, Fields) {
  struct Case {
    std::string got, want;
  };
  const Case cases[] = {
      {fmt_e15_9(12.5), "0.125000000E+02"},
      {fmt_e15_9(-0.03), "-.300000000E-01"},
      {fmt_e15_9(0.0), "0.000000000E+00"},
      {fmt_e15_9(123.456789), "0.123456789E+03"},
      {fmt_e15_9(-123.456789), "-.123456789E+03"},
      {fmt_e15_9(9.9999999999), "0.100000000E+02"},  // rounding carries into the exponent
      {fmt_e15_9(1.5e-120), "0.150000000-119"},      // three-digit exponent drops the E
      {fmt_e(1.0, 8, 3), ".100E+01"},
      {fmt_e(1.0, 10, 3), " 0.100E+01"},
      {fmt_f(123456.7, 10, 4), "**********"},
      {fmt_f(0.6, 10, 4), "    0.6000"},
      {fmt_f(-0.8, 10, 4), "   -0.8000"},
      {fmt_f(-0.5, 4, 2), "-.50"},  // one column short: the leading zero goes
      {fmt_f(0.5, 3, 2), ".50"},
      {fmt_f(-1.5, 4, 2), "****"},
      {fmt_f(2.345, 7, 2), "   2.35"},
      {fmt_i(815, 3), "815"},
      {fmt_i(1000, 3), "***"},
      {fmt_i(-5, 4, 2), " -05"},
      {fmt_i(7, 5, 3), "  007"},
      {fmt_i(-123, 4, 3), "-123"},
      {fmt_i(-1234, 4, 3), "****"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FixedFormat, ShortFormsReadBack) {
  double v = 0;
  EXPECT_TRUE(parse_double(fmt_f(-0.5, 4, 2), v));
  EXPECT_EQ(v, -0.5);
  EXPECT_TRUE(parse_double(fmt_e15_9(-0.03), v));
  EXPECT_DOUBLE_EQ(v, -0.03);
}
