// The maxima of a site: which direction is kept, and the layout of the
// annual and per-typhoon files.
#include <string>

#include <gtest/gtest.h>

#include "common/fixed_format.h"
#include "gale5/site_results.h"

namespace tg::gale5 {
namespace {

SiteStep step(double us, float usdir) {
  SiteStep s;
  s.ug = 2 * us;
  s.us = us;
  s.usdir = usdir;
  s.usn = us;
  s.usdirn = usdir;
  s.convUs = static_cast<float>(us);
  s.convDir = usdir;
  s.convUn = static_cast<float>(us);
  s.conveDirn = usdir;
  s.Up = us;
  return s;
}

TEST(SiteMaxima, LaterStepWinsATie) {
  Maxima m;
  update_maxima(m, step(0.0, 10.0f), 45.0);  // a calm first step sets the directions
  EXPECT_EQ(m.v[5], 10.0);
  EXPECT_EQ(m.v[1], 45.0);
  update_maxima(m, step(5.0, 20.0f), 90.0);
  update_maxima(m, step(3.0, 30.0f), 180.0);  // lower: nothing changes
  EXPECT_EQ(m.v[4], 5.0);
  EXPECT_EQ(m.v[5], 20.0);
  update_maxima(m, step(5.0, 40.0f), 270.0);  // equal: the later direction
  EXPECT_EQ(m.v[4], 5.0);
  EXPECT_EQ(m.v[5], 40.0);
  EXPECT_EQ(m.v[0], 10.0);
  EXPECT_EQ(m.v[1], 270.0);
  EXPECT_EQ(m.v[12], 5.0);
}

TEST(SiteMaxima, GradientDirectionInCompassForm) {
  const double pi = 3.141592653589793;
  EXPECT_DOUBLE_EQ(gradient_compass(0.0), 270.0);     // towards east: from the west
  EXPECT_DOUBLE_EQ(gradient_compass(pi / 2), 180.0);  // towards north: from the south
  EXPECT_DOUBLE_EQ(gradient_compass(-pi / 2), 0.0);   // towards south: from the north
  EXPECT_DOUBLE_EQ(gradient_compass(pi), 90.0);
  EXPECT_DOUBLE_EQ(gradient_compass(-3 * pi / 4), 45.0);
}

TEST(SiteMaxima, FileLayout) {
  Maxima a;
  a.v = {12.345, 271.0, 12.345, 271.0, 6.5, 260.25, 7.126, 259.0, 6.0, 250.0, 7.0, 249.0, 9.87654};
  EXPECT_EQ(annual_maxima_text({Maxima{}, a}),
            std::string(kAnnualHeader) +
                "\n      0.00,      0.00,      0.00,      0.00,      0.00,      0.00,      0.00,   "
                "   0.00,      0.00,"
                "      0.00,      0.00,      0.00,      0.00\n     12.35,    271.00,     12.35,    "
                "271.00,      6.50,"
                "    260.25,      7.13,    259.00,      6.00,    250.00,      7.00,    249.00,     "
                " 9.88\n");
  // Years 1 and 3 without typhoons, year 2 with two: the header stands before
  // the first row; no typhoons at all give an empty file.
  const std::vector<int32_t> counts{0, 2, 0};
  const std::vector<int64_t> first{0, 0, 2, 2};
  const std::string t = typhoon_maxima_text(counts, first, {a, Maxima{}});
  EXPECT_EQ(t.substr(0, t.find('\n')), kTyphoonHeader);
  EXPECT_NE(t.find("\n    2,    1,     12.35,    271.00,"), std::string::npos);
  EXPECT_NE(t.find("\n    2,    2,      0.00,"), std::string::npos);
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 3);
  EXPECT_EQ(typhoon_maxima_text({0, 0}, {0, 0, 0}, {}), "");
}

// The Sg_log row copied out of the step row must be the row formatted on
// its own: values on the fast and the slow path of the fixed formats, a
// year and sigma that repeat from the row before and ones that change.
TEST(SiteRows, SgLogRowFromTheStepRowEqualsTheFormattedOne) {
  StepRowWriter rows;
  const struct {
    int32_t year;
    double ug;
    float varsigma;
  } cases[] = {{1, 41.25, 2.6f},
               {1, 0.0, 2.6f},
               {12, 123456.5, 4.125f},
               {12, -3.0e-7, 1e6f},
               {9999, 7.0000005, -0.0005f},
               {10000, 1e300, 2.6f}};
  for (const auto& c : cases) {
    SiteStep s = step(c.ug / 2, 90.0f);
    s.ug = c.ug;
    s.varsigma = c.varsigma;
    char row[kStepRowBytes];
    ASSERT_EQ(rows.put(row, c.year, 3, s), row + kStepRowBytes);
    char want[kSgRowBytes], got[kSgRowBytes];
    ASSERT_EQ(put_sg_row(want, c.year, s), want + kSgRowBytes);
    ASSERT_EQ(put_sg_row_from_step_row(got, row), got + kSgRowBytes);
    EXPECT_EQ(std::string(got, kSgRowBytes), std::string(want, kSgRowBytes)) << c.year;
  }
}

// A row that takes the gradient and deviate fields from the shared texts,
// and copies a direction that repeats, must be the row formatted field by
// field: a deflected and an undeflected direction, deviates of both signs
// and one beyond the fast path of F7.3.
TEST(SiteRows, SharedTextsGiveTheRowFormattedOnItsOwn) {
  const struct {
    double us;
    float usdir, convDir, ranN;
  } cases[] = {{6.25, 40.008842f, 40.008842f, -0.112f},
               {9.5, 39.683994f, 40.156528f, 1.155f},
               {0.0, 360.0f, 0.0f, -1234.5f},
               {12.0, 0.5f, 0.5f, 0.0005f}};
  for (const auto& c : cases) {
    SiteStep s = step(c.us, c.usdir);
    s.convDir = c.convDir;
    s.conveDirn = c.convDir;
    s.ranN = c.ranN;
    s.g = -2.711074;
    char gradient[kGradientTextBytes], deviate[kDeviateTextBytes];
    put_gradient_text(gradient, s.ug, s.g);
    put_deviate_text(deviate, s.ranN);
    char shared[kStepRowBytes], own[kStepRowBytes];
    StepRowWriter a, b;
    ASSERT_EQ(a.put(shared, 3, 7, s, gradient, deviate), shared + kStepRowBytes);
    ASSERT_EQ(b.put(own, 3, 7, s), own + kStepRowBytes);
    const std::string row(own, kStepRowBytes);
    EXPECT_EQ(std::string(shared, kStepRowBytes), row);
    // The field by field reference: usdir and convDir in their columns.
    EXPECT_EQ(row.substr(12 + 52 + 13, 13), fmt_f(c.usdir, 12, 6) + ",");
    EXPECT_EQ(row.substr(12 + 52 + 5 * 13, 13), fmt_f(c.convDir, 12, 6) + ",");
  }
}

}  // namespace
}  // namespace tg::gale5
