// The result lines of GaleGround: the year logic of the annual maxima, the
// fixed fields and the time text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "galeground/ground_rows.h"

namespace tg::galeground {
namespace {

// One number sets all three speeds, so each column can be told apart: 30 gives 30, 15 and 10, with
// the fixed directions 10 and 20.
YearMax year_max(double ug) {
  YearMax m;
  m.ug.offer(ug, 10.0);
  m.us.offer(ug / 2, 20.0);
  m.usn = ug / 3;
  return m;
}

// The two-digit years of the rows, "0" marking a row of zeros.
std::vector<std::string> close_years(int32_t begin, const std::vector<int32_t>& years) {
  // One object serves all the years, since the gap rows depend on the year it wrote last.
  AnnualRows rows(begin);
  std::vector<std::string> out;
  for (int32_t y : years)
    for (const std::string& row : rows.close_year(y, year_max(30.0))) {
      // close_year is given 30 for each listed year, so a row without that text is one filled in
      // for a gap.
      const bool zero = row.find("30.00000") == std::string::npos;
      out.push_back(std::to_string(std::stoi(row.substr(0, 4))) + (zero ? "/0" : ""));
    }
  return out;
}

TEST(AnnualRows, YearLogic) {
  struct Case {
    const char* name;
    int32_t begin;
    std::vector<int32_t> years;
    std::vector<std::string> rows;
  };
  // In the first case 1951 and 1999 write nothing, 2001 writes its own row, 2003 adds a zero row
  // for 2002 first, and 2010 adds six, for 2004 to 2009. In the second the rows start at 65, with
  // no zeros back to 1961.
  const Case cases[] = {
      {"rows from the first year not before the fitting start, zeros in the gaps",
       2001,
       {1951, 1999, 2001, 2003, 2010},
       {"1", "2/0", "3", "4/0", "5/0", "6/0", "7/0", "8/0", "9/0", "10"}},
      {"years before the first written year get no row", 1961, {1965, 1967}, {"65", "66/0", "67"}},
      {"no year reaches the fitting start", 2001, {1990, 2000}, {}},
      {"consecutive years", 1961, {1961, 1962}, {"61", "62"}},
  };
  for (const Case& c : cases) EXPECT_EQ(close_years(c.begin, c.years), c.rows) << c.name;
}

TEST(AnnualRows, AYearClosedTwiceIsAnInternalError) {
  AnnualRows rows(1961);
  rows.close_year(1970, YearMax{});
  EXPECT_ENGINE_ERROR(rows.close_year(1970, YearMax{}), 255, "");
}

TEST(Rows, FixedFields) {
  YearMax m = year_max(30.0);
  EXPECT_EQ(anmax_row(2002, m),
            "   2         30.00000    10.00000    15.00000    20.00000    10.00000");
  EXPECT_EQ(anmax_row(1961, YearMax{}),
            "  61          0.00000     0.00000     0.00000     0.00000     0.00000");
  EXPECT_EQ(anmax_columns(), "  year      grad  grad_dir      surf  surf_dir");
  EXPECT_EQ(tymax_columns(), "  yyid      grad  grad_dir      surf  surf_dir");
  EXPECT_EQ(z1log_columns(), "   n   kaku1 sodo1(kk)     z12");
  EXPECT_EQ(tymax_row("510", m.ug, m.us), "  510    30.00000    10.00000    15.00000    20.00000");

  // The values differ from one another so that swapped columns show up.
  PointWind w;
  w.ug = 30;
  w.ug_dir = -45.5;
  w.us = 20;
  w.us_dir = -20.25;
  w.usn = 21;
  w.usn_dir = -19.75;
  w.zgy = 150.125;
  w.distance = 123456.0;
  EXPECT_EQ(
      dir_out_row(51, "0105", w),
      "    51  0105    30.000000   -45.500000    20.000000   -20.250000    21.000000   -19.750000"
      "     0.000000     0.000000     0.000000     0.000000");
  GroundPoint p;
  p.month = 8;
  p.day = 15;
  p.hour = 6.0f;
  p.lat = 0.5;
  p.lon = 2.25;
  p.pc = 960;
  p.dp = 5000;
  p.rm = 60000;
  p.c = 10;
  p.heading = 3.141592653589793 / 2;
  // Lengths are printed in km, the speed in km/h and the heading in degrees: 123456 gives 123.456,
  // 60000 gives 60, 10 * 3.6 gives 36 and pi / 2 gives 90. lat and lon stay in radians, and the
  // surface wind stands before the gradient wind.
  const std::string fields =
      "       6.000000,       0.500000,       2.250000,      20.000000,     -20.250000,      "
      "30.000000,"
      "     -45.500000,     150.125000,     960.000000,     123.456000,      60.000000,      "
      "36.000000,"
      "      90.000000,      21.000000,     -19.750000,08/15  6:00";
  EXPECT_EQ(all_typhoon_row(2, 105, 7, p, w, "08/15  6:00"), "   2, 105,   7,   8,  15," + fields);
  EXPECT_EQ(typhoon_file_row(7, p, w, "08/15  6:00"), "   7,   8,  15," + fields);
}

// The second 30 replaces the direction 90 with -90, so an equal speed must win; the lower 29
// changes nothing.
TEST(Rows, DirectedMaximumTakesTheLaterOfEqualValues) {
  DirectedMax m;
  m.offer(30.0, 90.0);
  m.offer(30.0, -90.0);
  m.offer(29.0, 0.0);
  EXPECT_EQ(m.speed, 30.0);
  EXPECT_EQ(m.dir, -90.0);
}

TEST(Rows, TimeText) {
  struct Case {
    float hour;
    const char* text;
  };
  // The first decimal of the hour codes the minutes; above 8 it keeps the
  // previous point's text.
  const Case cases[] = {{6.0f, "08/15  6:00"},  {6.1f, "08/15  6:10"}, {12.3f, "08/15 12:20"},
                        {12.5f, "08/15 12:30"}, {0.7f, "08/15  0:40"}, {23.8f, "08/15 23:50"},
                        {23.9f, "08/15 23:50"}};
  // The minutes text is carried from call to call, so the order of the cases matters: 23.8 sets
  // 50, and 23.9 then keeps it.
  std::string minutes = "00";
  GroundPoint p;
  p.month = 8;
  p.day = 15;
  for (const Case& c : cases) {
    p.hour = c.hour;
    const std::string text = time_text(p, minutes);
    EXPECT_EQ(text, c.text) << c.hour;
    // Hours below 10 are padded with a blank, which keeps the width at 5 + 1 + 2 + 1 + 2 = 11.
    EXPECT_EQ(text.size(), 11u);
  }
}

}  // namespace
}  // namespace tg::galeground
