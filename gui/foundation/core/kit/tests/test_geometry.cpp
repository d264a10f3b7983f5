/*
 * Fixes the numeric contract of the geometry helpers: rounding, line-circle cuts, axis ticks,
 * aspect fitting, arc lengths on an ellipsoid, the local plane and the splitting of degrees. The
 * tests share no state and can run in any order; several feed a table of inputs through one
 * function. Results that must be exact are compared exactly, while those that carry floating-point
 * error get a tolerance. The ellipsoid and local-plane functions take longitude and latitude in
 * minutes of arc, but SplitDegrees takes degrees.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "gui/foundation/core/kit/geometry.h"

namespace tg::gui {
namespace {

TEST(RoundToInt, RoundsAwayFromZero) {
  struct Case {
    double value;
    int expected;
  };
  // Any fraction moves the value to the next integer away from zero, so 2.1 gives 3 and -2.1 gives
  // -3. Converting NaN or an out-of-range double to int is undefined in C++, so 1e300 must come
  // back as the largest int and NaN as 0.
  const std::vector<Case> cases = {{3.0, 3}, {3.0000001, 4}, {-0.5, -1}, {0.0, 0},
                                   {2.1, 3}, {-2.1, -3},     {-3.0, -3}, {1e300, 2147483647},
                                   {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

TEST(IntersectLineCircle, SecantTangentAndMiss) {
  const PlanePoint p1{0.0, 0.0}, p2{10.0, 0.0};
  // The centre 3 from the line on either side: radius 5 cuts a chord of 8.
  for (const double side : {3.0, -3.0}) {
    // The half chord is sqrt(25 - 9) = 4, measured both ways from the foot of the centre at x = 4,
    // which gives 0 and 8.
    const LineCircleIntersection two = IntersectLineCircle(p1, p2, {4.0, side}, 5.0);
    ASSERT_EQ(two.count, 2);
    EXPECT_NEAR(two.first.x, 0.0, 1e-12);  // the first lies towards p1
    EXPECT_NEAR(two.second.x, 8.0, 1e-12);
    EXPECT_NEAR(two.first.y, 0.0, 1e-12);
    EXPECT_NEAR(two.second.y, 0.0, 1e-12);
    // A radius equal to the distance merges both points at the foot, and the count must be 1, not
    // 2.
    const LineCircleIntersection one = IntersectLineCircle(p1, p2, {4.0, side}, 3.0);
    ASSERT_EQ(one.count, 1);
    EXPECT_DOUBLE_EQ(one.first.x, 4.0);
    EXPECT_EQ(IntersectLineCircle(p1, p2, {4.0, side}, 2.0).count, 0);
  }
  // The line is unbounded, and coinciding points give no line.
  EXPECT_EQ(IntersectLineCircle(p1, p2, {40.0, 0.0}, 1.0).count, 2);
  EXPECT_EQ(IntersectLineCircle(p1, p1, {0.0, 0.0}, 1.0).count, 0);
}

TEST(ComputeAxisStep, StepsAndOutwardEnds) {
  struct Case {
    double lo, hi, step, axisLo, axisHi;
  };
  // Both ends move outward to multiples of the step: -0.35 with step 0.2 becomes -0.4, while 1.2
  // already is a multiple and stays. A range just over 1 takes step 0.2 where exactly 1 takes 0.1.
  const std::vector<Case> cases = {
      {0.0, 7.3, 1.0, 0.0, 8.0},
      {-0.35, 1.2, 0.2, -0.4, 1.2},
      {0.0, 1.0, 0.1, 0.0, 1.0},  // range exactly 1
      {0.0, 1.0001, 0.2, 0.0, 1.2},
      {0.0, 10.0, 1.0, 0.0, 10.0},  // range 10: the power is 10, the ratio 1
      {12.0, 13.5, 0.2, 12.0, 13.6},
      {-730.0, -20.0, 100.0, -800.0, 0.0},
  };
  for (const Case& c : cases) {
    // The function rewrites both ends in place, so it works on copies and the ends are checked
    // after the call.
    double lo = c.lo, hi = c.hi;
    EXPECT_NEAR(ComputeAxisStep(lo, hi), c.step, 1e-12 * c.step) << c.lo << " " << c.hi;
    EXPECT_NEAR(lo, c.axisLo, 1e-9) << c.lo;
    EXPECT_NEAR(hi, c.axisHi, 1e-9) << c.hi;
  }
}

TEST(ComputeAxisStep, EmptyOrReversedRangeIsWidened) {
  double lo = 5.0, hi = 5.0;
  // Equal ends are moved apart by 1 each, 5..5 to 4..6, and that range of 2 takes step 0.2.
  EXPECT_NEAR(ComputeAxisStep(lo, hi), 0.2, 1e-12);
  EXPECT_NEAR(lo, 4.0, 1e-12);
  EXPECT_NEAR(hi, 6.0, 1e-12);
  lo = 3.0;
  hi = 1.0;
  // For reversed ends only a positive step and the right order are required, not particular
  // values.
  EXPECT_GT(ComputeAxisStep(lo, hi), 0.0);
  EXPECT_LT(lo, hi);
  // A value that is not finite stays out of integer arithmetic.
  lo = NAN;
  hi = 1.0;
  EXPECT_TRUE(std::isnan(ComputeAxisStep(lo, hi)));
}

TEST(FitToAspect, RectanglesAndScale) {
  // Width limits here: the height becomes 100 * 100 / 200 = 50, so bottom is 20 + 50 = 70. The
  // result sits at the target's top left corner and is not centred.
  const Rect fitted = FitRectToAspect({0, 0, 200, 100}, {10, 20, 110, 120});
  EXPECT_EQ(fitted.left, 10);
  EXPECT_EQ(fitted.top, 20);
  EXPECT_EQ(fitted.right, 110);
  EXPECT_EQ(fitted.bottom, 70);
  const Rect tall = FitRectToAspect({0, 0, 100, 300}, {0, 0, 100, 100});  // height-limited
  EXPECT_EQ(tall.right, 33);
  EXPECT_EQ(tall.bottom, 100);
  const Rect flat = FitRectToAspect({0, 0, 100, 0}, {1, 2, 3, 4});  // zero height: the target
  EXPECT_EQ(flat.right, 3);
  EXPECT_EQ(flat.bottom, 4);

  // A source smaller than the box is enlarged: 600 * 1000 / 800 = 750.
  const Rect box = FitSizeToAspect(800, 600, 1000, 1000);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 1000);
  EXPECT_EQ(box.bottom, 750);
  const Rect whole = FitSizeToAspect(800, 0, 640, 480);
  EXPECT_EQ(whole.right, 640);
  EXPECT_EQ(whole.bottom, 480);

  // The smaller of 100 / 200 and 50 / 200 wins; a zero height falls back to 1.
  EXPECT_DOUBLE_EQ(FitScaleFactor(100, 50, 200, 200), 0.25);
  EXPECT_DOUBLE_EQ(FitScaleFactor(100, 0, 200, 200), 1.0);
}

TEST(EllipsoidArcPerMinute, ReferenceValues) {
  // Ellipsoid 2 at 35.65809922 degrees: independent evaluation of
  // a cos(phi)/W and a(1 - e^2)/W^3 times pi/10800 (Python, double).
  const auto arc = EllipsoidArcPerMinute(2, 2139.4859533333333);
  // Must stop the test when there is no value, because the next lines dereference it.
  ASSERT_TRUE(arc);
  EXPECT_NEAR(arc->lon, 1509.187490, 5e-7);
  EXPECT_NEAR(arc->lat, 1849.210962, 5e-7);
  // At the equator of GRS80 a minute of longitude is a pi / 10800.
  EXPECT_NEAR(EllipsoidArcPerMinute(1, 0.0)->lon, 6378137.0 * std::acos(-1.0) / 10800.0, 1e-9);
  // Ellipsoid numbers run from 0 to 3; others give no value.
  EXPECT_FALSE(EllipsoidArcPerMinute(4, 0.0));
  EXPECT_FALSE(EllipsoidArcPerMinute(-1, 0.0));
}

TEST(LocalPlane, NorthIsYAndTheInverseReturnsThePoint) {
  const double lon0 = 139.75 * 60, lat0 = 35.5 * 60;
  // The origin comes first, then the point, each as longitude and latitude. At angle 270 one
  // minute north must give an x of exactly zero, with no residue from the rotation.
  const PlanePoint north = LatLonToLocalXY(2, lon0, lat0, lon0, lat0 + 1.0, 270.0);
  EXPECT_EQ(north.x, 0.0);
  EXPECT_DOUBLE_EQ(north.y, EllipsoidArcPerMinute(2, lat0)->lat);
  for (const double angle : {270.0, 0.0, 45.0, 123.4}) {
    for (int ellipsoid = 0; ellipsoid < 4; ++ellipsoid) {
      const PlanePoint p = LatLonToLocalXY(ellipsoid, lon0, lat0, lon0 + 7.5, lat0 - 3.25, angle);
      const LonLat back = LocalXYToLatLon(ellipsoid, p.x, p.y, lon0, lat0, angle);
      EXPECT_NEAR(back.lon, lon0 + 7.5, 1e-9);
      EXPECT_NEAR(back.lat, lat0 - 3.25, 1e-9);
    }
  }
  // An unknown ellipsoid yields zeros in both directions, with no separate error sign.
  const PlanePoint none = LatLonToLocalXY(4, lon0, lat0, lon0 + 1, lat0 + 1, 270.0);
  EXPECT_EQ(none.x, 0.0);
  EXPECT_EQ(none.y, 0.0);
  const LonLat noneBack = LocalXYToLatLon(7, 100.0, 100.0, lon0, lat0, 270.0);
  EXPECT_EQ(noneBack.lon, 0.0);
  EXPECT_EQ(noneBack.lat, 0.0);
}

TEST(SplitDegrees, PrintedDecimalsDecide) {
  struct Case {
    double value, degrees, minutes, seconds;
  };
  // For 35.99999999 the fraction is 59.9999994 minutes, which prints as 60.0000; the seconds left
  // over are then slightly negative and are held at 0.
  const std::vector<Case> cases = {
      {135.5, 135, 30, 0},
      {35.99999999, 35, 60, 0},  // minutes print as 60.0000, seconds clamp to 0
      {35.999999999, 36, 0, 0},  // "%.8f" already reads 36.00000000
      {35.6581, 35, 39, 29.16},  // 0.6581 deg = 39 min 29.16 s
      {0.0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const DegreesMinutesSeconds d = SplitDegrees(c.value);
    EXPECT_EQ(d.degrees, c.degrees) << c.value;
    EXPECT_EQ(d.minutes, c.minutes) << c.value;
    EXPECT_NEAR(d.seconds, c.seconds, 1e-8) << c.value;
  }
}

TEST(SplitDegrees, NegativeValueSignsEveryPart) {
  // Split as 1.5 and signed: -1, -30, -0 (not -1, 30 and a clamped -3600 s).
  const DegreesMinutesSeconds d = SplitDegrees(-1.5);
  EXPECT_EQ(d.degrees, -1.0);
  EXPECT_EQ(d.minutes, -30.0);
  EXPECT_EQ(d.seconds, 0.0);
  // -0.0 compares equal to 0.0, so only the sign bit shows that the seconds were signed too.
  EXPECT_TRUE(std::signbit(d.seconds));
  const DegreesMinutesSeconds e = SplitDegrees(-35.6581);
  EXPECT_EQ(e.degrees, -35.0);
  EXPECT_EQ(e.minutes, -39.0);
  EXPECT_NEAR(e.seconds, -29.16, 1e-8);
  EXPECT_TRUE(std::isnan(SplitDegrees(NAN).degrees));
}

}  // namespace
}  // namespace tg::gui
