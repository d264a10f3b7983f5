/*
 * Checks the fixed-width writers for exponent, decimal and integer fields in three ways. Picked
 * values are compared with texts written out by hand, the shortened forms are read back with
 * parse_double, and fmt_f is compared with reference_f over many values and field layouts. Where a
 * number does not fit, the writers first give up a leading zero and then fill the field with
 * asterisks.
 */
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/fixed_format.h"
#include "common/free_format.h"

using namespace tg;

TEST(FixedFormat, Fields) {
  struct Case {
    std::string got, want;
  };
  // In fmt_e15_9 a minus sign takes the column of the leading zero, so both signs fill exactly 15
  // columns. The last argument of fmt_i is the least number of digits: -5 in width 4 with 2 digits
  // is " -05". For -1.5 in width 4 the text "-1.50" is one column too long and has no leading zero
  // to give up, so asterisks follow.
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
  // "-.50" has no digit before the point, and the reader must accept that because the writer
  // produces it.
  EXPECT_TRUE(parse_double(fmt_f(-0.5, 4, 2), v));
  EXPECT_EQ(v, -0.5);
  EXPECT_TRUE(parse_double(fmt_e15_9(-0.03), v));
  EXPECT_DOUBLE_EQ(v, -0.03);
}

// The general formatter the fixed fields are defined by: {fmt}'s "{:.{d}f}",
// the leading zero of a value below one dropped when the text is one column
// too wide, asterisks when it is still too wide.
std::string reference_f(double value, int width, int decimals) {
  std::string s = fmt::format("{:.{}f}", value, decimals);
  // Dropping the zero gains exactly one column, so it is tried only when one is missing: "-0.50"
  // in width 4 becomes "-.50". With two missing, the asterisks below apply.
  if (int(s.size()) == width + 1) {
    if (s.compare(0, 2, "0.") == 0)
      s.erase(0, 1);
    else if (s.compare(0, 3, "-0.") == 0)
      s.erase(1, 1);
  }
  if (int(s.size()) > width) return std::string(std::size_t(width), '*');
  return std::string(std::size_t(width) - s.size(), ' ') + s;
}

TEST(FixedFormat, DigitsWrittenDirectlyMatchTheGeneralFormatter) {
  // Chosen for rounding: ties, carries that add a digit such as 999999.5 without decimals, values
  // that round to a signed zero such as -4e-8, both sides of 1e9, and the non-finite values.
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                1.5,
                                2.5,
                                -2.5,
                                0.125,
                                0.375,
                                -0.625,
                                1.0 / 256,  // 0.00390625: a tie at 7 decimals
                                3.0 / 512,
                                999999.5,
                                99999.99999,
                                -99999.999995,
                                999999999.9,
                                1e9,
                                -1e9,
                                1e15,
                                5e-324,
                                -1e-300,
                                -4e-8,
                                2.345,
                                1.0e-5,
                                123456.7,
                                std::nextafter(1e9, 0.0),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  // Exact ties at every decimal count: odd multiples of 2^-k.
  for (int k = 1; k <= 30; ++k)
    for (int odd : {1, 3, 5, 7, 1001, 12345}) {
      // odd / 2^k is exact in binary and its last decimal digit is a 5 in place k, so it is a tie
      // at k - 1 decimals: 3/8 = 0.375 lies midway between 0.37 and 0.38.
      values.push_back(std::ldexp(odd, -k));
      // Adding 17 is exact too and gives the same kind of tie behind a whole part.
      values.push_back(-std::ldexp(odd, -k) + 17.0);
    }
  // Single-precision values as the tables hold them, and doubles, over many scales.
  std::mt19937_64 random(20261217);  // any seed: the reference is computed alongside
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> scale(-12, 11);
  for (int i = 0; i < 100000; ++i) {
    const double v = mantissa(random) * std::pow(10.0, scale(random));
    // Every second value is rounded to single precision and widened again.
    values.push_back(i % 2 == 0 ? double(float(v)) : v);
  }
  struct Field {
    int width, decimals;
  };
  // The narrow fields of width 3 and 4 force dropped zeros and asterisks, {6, 0} has no decimal
  // point, and {30, 12} leaves wide padding.
  const Field fields[] = {{15, 7}, {15, 8}, {12, 5}, {10, 5}, {10, 2}, {4, 2},
                          {3, 2},  {6, 0},  {8, 3},  {20, 9}, {30, 12}};
  int mismatches = 0;
  for (double v : values)
    for (const Field& f : fields) {
      const std::string want = reference_f(v, f.width, f.decimals);
      const std::string got = fmt_f(v, f.width, f.decimals);
      // The count goes up for every difference but only the first ten are printed, so a broken
      // writer does not flood the log. The order of the two conditions matters: equal texts must
      // not be counted.
      if (got != want && ++mismatches <= 10)
        ADD_FAILURE() << fmt::format("{:.17g} F{}.{}: got [{}] want [{}]", v, f.width, f.decimals,
                                     got, want);
    }
  EXPECT_EQ(mismatches, 0);
}
