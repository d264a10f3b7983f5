// The year range of a typhoon database's list and the count of identifiable
// typhoons among closest-approach rows.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/results/closest_approach_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// The range is the smallest and largest year over the whole list, not its first and last lines: in
// the four-digit case 2007 stands on the second line of three. Two-digit years 41 to 99 fall in
// the 1900s and 00 to 40 in the 2000s.
TEST(TyphoonIdList, YearRange) {
  struct Case {
    const char* name;
    const char* text;
    int first, last;
  };
  const Case cases[] = {
      {"two-digit years: 51 is 1951, 00 is 2000", "5101\n0012\n", 1951, 2000},
      {"four-digit years stay", "196101\n200704\n198802\n", 1961, 2007},
      {"40 is 2040, 41 is 1941", "4001\n4101\n", 1941, 2040},
      {"short and blank lines skipped, blanks and CR trimmed", "12\n\n   \n  6105  \r\n", 1961,
       1961},
      {"no typhoon at all", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    tt::write_file(dir / "typ_list.txt", c.text);
    // Starting from -1 shows that the 0, 0 of an empty list is written by the reader and not left
    // over.
    int first = -1, last = -1;
    ASSERT_TRUE(ReadTyphoonIdList(dir / "typ_list.txt", first, last));
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
}

// A year part that is no number would otherwise read as 0, the year 2000.
TEST(TyphoonIdList, LineWithoutAYearIsAReadError) {
  tt::TempDir dir;
  tt::write_file(dir / "typ_list.txt", "6101\nxx01\n");
  int first = -1, last = -1;
  std::optional<tg::Error> error;
  // The valid 6101 comes before the bad line, so the -1 checks below prove that 1961 is not handed
  // out before the whole list has been read.
  EXPECT_FALSE(ReadTyphoonIdList(dir / "typ_list.txt", first, last, &error));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code(), tg::kErrorRead);
  EXPECT_EQ(error->line(), 2);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);

  // Without the reset, the error of the first read would satisfy has_value() for the second.
  error.reset();
  EXPECT_FALSE(ReadTyphoonIdList(dir / "missing.txt", first, last, &error));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code(), tg::kErrorNotFound);
}

TEST(CountValidTyphoons, BothDepthAndRadiusPositive) {
  auto row = [](double dp, double rm) {
    TrackPoint p;
    p.value[0] = dp;
    p.value[1] = rm;
    return p;
  };
  const double nan = std::nan("");
  EXPECT_EQ(CountValidTyphoons({}), 0);
  // Only (30, 50) and (0.1, 0.1) count: both values must be strictly above 0, and a NaN fails that
  // comparison in either place.
  EXPECT_EQ(CountValidTyphoons({row(30, 50), row(0, 50), row(30, 0), row(-1, 50), row(30, -5),
                                row(nan, 50), row(30, nan), row(0.1, 0.1)}),
            2);
}

}  // namespace
}  // namespace tg::gui
