// Ordering of date-times, field counting and splitting, the Gumbel fit and
// the composition of probabilities.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "timeseries/common/ts_csv_gumbel.h"

namespace {

using tg::ts::datetime_rec;

datetime_rec minute_at(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi) {
  datetime_rec r;
  r.year = y, r.month = mo, r.day = d, r.hour = h, r.minute = mi;
  return r;
}

TEST(TsCsvGumbel, CompareOrdersHour24BetweenTheDays) {
  int32_t r = 9;
  tg::ts::datetime_compare(minute_at(2001, 1, 1, 24, 0), minute_at(2001, 1, 2, 0, 0), r);
  EXPECT_EQ(r, -1);
  tg::ts::datetime_compare(minute_at(2001, 1, 1, 24, 0), minute_at(2001, 1, 1, 23, 50), r);
  EXPECT_EQ(r, 1);
  tg::ts::datetime_compare(minute_at(2001, 9, 11, 14, 30), minute_at(2001, 9, 11, 14, 30), r);
  EXPECT_EQ(r, 0);
  tg::ts::datetime_compare(minute_at(2000, 12, 31, 24, 0), minute_at(2001, 1, 1, 0, 10), r);
  EXPECT_EQ(r, -1);
}

TEST(TsCsvGumbel, CountFields) {
  struct Case {
    const char* line;
    const char* delimiter;
    int32_t want;
  } cases[] = {
      {"", ",", 0},
      {"   ", ",", 0},
      {"12.5", ",", 1},
      {"12.5,", ",", 1},
      {"1,,2", ",", 3},
      {",1", ",", 2},
      {"  1 ,  2 , 3  ", ",", 3},
      {"1, ,2", ",", 3},
      {"1   2      3", " ", 3},
      {"1   2      3", "", 3},
      {"1;2", ", ", 1},
      {"1,2", ", ", 2},  // the delimiter padded with blanks
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tg::ts::count_fields(c.line, c.delimiter), c.want) << '"' << c.line << '"';
  }
}

TEST(TsCsvGumbel, SplitFields) {
  struct Case {
    const char* line;
    std::vector<std::string> want;
  } cases[] = {
      {"2001, 9, 11, 14, 30, 120.0, 25.3", {"2001", "9", "11", "14", "30", "120.0", "25.3"}},
      {"2001, 9, 11, 14, 30, 120.0, 25.3,", {"2001", "9", "11", "14", "30", "120.0", "25.3"}},
      {"", {""}},
      {"a,,b", {"a", "", "b"}},
      {",a", {"", "a"}},
      {"  x  y ,z", {"x y", "z"}},  // runs of blanks collapse
      {"abcdefgh,1", {"abcde", "1"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> fields{"stale"};
    const int32_t n = tg::ts::split_fields(c.line, ",", fields, 5);
    EXPECT_EQ(n, int32_t(c.want.size())) << '"' << c.line << '"';
    EXPECT_EQ(fields, c.want) << '"' << c.line << '"';
  }
}

// Reference values: the formula evaluated with every operation rounded to
// single precision (Python, struct 'f' rounding after each step).
TEST(TsCsvGumbel, GumbelMoments) {
  struct Case {
    float x, mean, sigma, y, F;
  } cases[] = {
      {20.0f, 20.0f, 5.0f, 0.577215672f, 0.570375979f},  // x = mean: Euler's constant
      {30.0f, 20.0f, 5.0f, 3.14231539f, 0.957736373f},
      {12.5f, 20.0f, 4.0f, -1.82756519f, 0.00199177884f},
  };
  for (const Case& c : cases) {
    float F = -1, y = -1;
    EXPECT_EQ(tg::ts::gumbel_moments(c.x, c.mean, c.sigma, F, y), 0);
    EXPECT_FLOAT_EQ(y, c.y);
    EXPECT_FLOAT_EQ(F, c.F);
  }
  float F = -1, y = -2;
  EXPECT_EQ(tg::ts::gumbel_moments(30.0f, 20.0f, 0.0f, F, y), 1);
  EXPECT_EQ(F, -1.0f);
  EXPECT_EQ(y, -2.0f);
}

TEST(TsCsvGumbel, ComposeProbabilities) {
  std::vector<tg::ts::compose_row> rows(4);
  rows[0].U = 30.0f, rows[0].F_T = 0.9f, rows[0].Y_T = 2.25f;
  rows[1].U = 0.0f, rows[1].F_C = 7.0f, rows[1].Y_C = 8.0f;   // U <= 0: untouched
  rows[2].U = 1000.0f, rows[2].F_T = 1.0f;                    // F_E * F_T = 1
  rows[3].U = 30.0f, rows[3].F_T = 0.0f, rows[3].Y_C = 5.0f;  // F_C = 0 keeps Y_C
  tg::ts::compose_probabilities(rows, 20.0f, 5.0f);
  // F_E from GumbelMoments' second case; F_C = F_E * 0.9 and Y_C = -ln(-ln F_C)
  // in single precision (Python, struct 'f' rounding).
  EXPECT_FLOAT_EQ(rows[0].F_E, 0.957736373f);
  EXPECT_FLOAT_EQ(rows[0].F_C, 0.861962736f);
  EXPECT_FLOAT_EQ(rows[0].Y_C, 1.90687919f);
  EXPECT_EQ(rows[1].F_C, 7.0f);
  EXPECT_EQ(rows[1].Y_C, 8.0f);
  EXPECT_EQ(rows[1].F_E, 0.0f);
  EXPECT_EQ(rows[2].F_C, 1.0f);
  EXPECT_EQ(rows[2].Y_C, std::numeric_limits<float>::infinity());
  EXPECT_EQ(rows[3].F_C, 0.0f);
  EXPECT_EQ(rows[3].Y_C, 5.0f);

  // sigma_e = 0: the typhoon columns are copied, the seasonal ones kept.
  std::vector<tg::ts::compose_row> flat(2);
  flat[0].U = 25.0f, flat[0].F_T = 0.8f, flat[0].Y_T = 1.5f, flat[0].F_E = 0.3f;
  flat[1].U = 26.0f, flat[1].F_T = 0.85f, flat[1].Y_T = 1.8f;
  tg::ts::compose_probabilities(flat, 20.0f, 0.0f);
  EXPECT_EQ(flat[0].F_C, 0.8f);
  EXPECT_EQ(flat[0].Y_C, 1.5f);
  EXPECT_EQ(flat[0].F_E, 0.3f);
  EXPECT_EQ(flat[1].F_C, 0.85f);
  EXPECT_EQ(flat[1].Y_C, 1.8f);
}

}  // namespace

// The number-line reader must agree with the general free-format reader on
// every line: the reference here is read_free_line itself.
TEST(TsCsvGumbel, NumberLineReadsAsTheFreeFormatReader) {
  const char* lines[] = {
      "1.5, 2, 3 4",
      " 1.5\t2.25 ,3,  4 ,",
      "1d3 +2 .5 7",
      "1. -0 -2.5e-3 -9",
      "",
      "   \t ",
      "1 2 3",
      "1,2,,4",
      ",1,2,3",
      "2*3.0 4",
      "1 2 /",
      "1/2 3 4",
      "'1' 2 3 4",
      "1,2,3,4,5 junk",
      "1 2 3 x",
      "1 2 3 4.5",
      "nan 2 3 4",
      "1e40 2 3 4",
      "1 , 2 , 3 , 4",
      "1*2 3 4 5",
      "1 2 3 4\r",
      "1 2 3 2147483648",
      "0x1p3 2 3 4",
      "1 2 3 4 / 5",
      "1 2 3 +",
      "1 2 3 '4'",
      "  7  8  9  10  ",
      // Values of digits, points and minus signs only, read without rewriting.
      "- 2 3 4",
      ". 2 3 4",
      "1-2 2 3 4",
      "--1 2 3 4",
      "1..2 2 3 4",
      "-.5 2. -0. 4",
      "3.4028236e38 2 3 4",
      "340282370000000000000000000000000000000.0 2 3 4",
  };
  for (const char* line : lines) {
    float a[3] = {-1, -1, -1}, b[3] = {-1, -1, -1};
    int32_t n = -7, m = -7;
    double d = -3, e = -3;
    const tg::FreeTarget want_targets[] = {&a[0], &a[1], &d, &n};
    const tg::FreeTarget got_targets[] = {&b[0], &b[1], &e, &m};
    const int want = tg::read_free_line(line, want_targets);
    EXPECT_EQ(tg::ts::read_number_line(line, got_targets), want) << "[" << line << "]";
    EXPECT_EQ(std::vector<float>(b, b + 2), std::vector<float>(a, a + 2)) << "[" << line << "]";
    EXPECT_EQ(e, d) << "[" << line << "]";
    EXPECT_EQ(m, n) << "[" << line << "]";
  }
}
