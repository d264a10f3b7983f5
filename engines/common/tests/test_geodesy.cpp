#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "common/geodesy.h"
#include "common/testkit/testkit.h"

namespace {

constexpr double kPi = std::numbers::pi;
double rad(double deg) { return deg * kPi / 180.0; }

struct Points {
  double lat1, lon1, lat2, lon2;  // degrees
};

}  // namespace

TEST(Geodesy, DistanceByTheMidLatitudeSeries) {
  struct Case {
    Points p;
    double metres;
  };
  // Reference values from an independent evaluation of the series (Python,
  // double precision); the series itself is the design's distance.
  const Case cases[] = {
      {{35, 135, 36, 135}, 110938.0081},
      {{35, 135, 35, 136}, 91276.8983},
      {{35.68, 139.76, 34.69, 135.50}, 403168.4199},
  };
  for (const Case& c : cases) {
    const double lat1 = rad(c.p.lat1), lon1 = rad(c.p.lon1), lat2 = rad(c.p.lat2), lon2 = rad(c.p.lon2);
    double d = 0;
    DDISTNC(&d, &lat1, &lon1, &lat2, &lon2);
    EXPECT_REL_NEAR(d, c.metres, 1e-9);
    EXPECT_EQ(tg::ddistnc(lat1, lon1, lat2, lon2), d);
    // The single-precision twin agrees with the double series on the same
    // (single-precision) angles to single precision.
    const float f1 = static_cast<float>(lat1), g1 = static_cast<float>(lon1);
    const float f2 = static_cast<float>(lat2), g2 = static_cast<float>(lon2);
    const double same_angles = tg::ddistnc(f1, g1, f2, g2);
    EXPECT_REL_NEAR(tg::sdistnc(f1, g1, f2, g2), same_angles, 1e-6);
  }
}

TEST(Geodesy, DirectionCounterClockwiseFromEast) {
  struct Case {
    Points p;
    double radians;
  };
  // pi/2 minus the initial bearing of the great circle, atan2(sin dl cos p2,
  // cos p1 sin p2 - sin p1 cos p2 cos dl), evaluated apart in Python.
  const Case cases[] = {
      {{35, 135, 40, 135}, kPi / 2},
      {{35, 135, 30, 135}, -kPi / 2},
      {{35, 135, 35, 140}, 0.025037654825873723},  // leaves northward of east: not 0
      {{35, 135, 35, 130}, 3.1165549987639194},
      {{35.68, 139.76, 34.69, 135.50}, -2.886112029947176},  // stays within -pi..pi
  };
  for (const Case& c : cases) {
    const double lat1 = rad(c.p.lat1), lon1 = rad(c.p.lon1), lat2 = rad(c.p.lat2), lon2 = rad(c.p.lon2);
    double a = 0;
    DAZMTH(&a, &lat1, &lon1, &lat2, &lon2);
    // The arccosine of the vector method loses digits near 0 and pi.
    EXPECT_NEAR(a, c.radians, 1e-12);
    EXPECT_EQ(tg::dazmth(lat1, lon1, lat2, lon2), a);
    double a2 = 0;
    DAZMTH2(&a2, &lat1, &lon1, &lat2, &lon2);
    // The 1e-10 guard in the cosine moves the angle by up to about 1e-7 rad.
    EXPECT_NEAR(a2, a, 1e-7);
  }
}

TEST(Geodesy, CoincidentPointsGiveZero) {
  const double lat = rad(35), lon = rad(135);
  EXPECT_EQ(tg::ddistnc(lat, lon, lat, lon), 0.0);
  EXPECT_EQ(tg::sdistnc(static_cast<float>(lat), static_cast<float>(lon), static_cast<float>(lat),
                        static_cast<float>(lon)),
            0.0f);
  EXPECT_EQ(tg::dazmth(lat, lon, lat, lon), 0.0);
  EXPECT_EQ(tg::dazmth2(lat, lon, lat, lon), 0.0);
}

// Pairs found by search for which rounding puts the cosine of the direction
// just beyond +1 and -1 (1 + 2^-52 and -1 - 2^-52): the direction must be the
// limiting angle, not the arccosine's not-a-number.
TEST(Geodesy, CosinePastOneByRoundingIsClamped) {
  const double east = tg::dazmth(0.22690153558747483, 0.27348750238459063, 0.22690153491495402,
                                 0.27356586188459675);
  EXPECT_EQ(east, 0.0);
  const double west = tg::dazmth(-0.0011655039440454651, -1.0794380226557343,
                                 -0.001165503730148662, -1.0800529516978767);
  EXPECT_EQ(std::fabs(west), kPi);
  // The guarded twin cannot leave -1..1 in the first place.
  EXPECT_TRUE(std::isfinite(tg::dazmth2(0.22690153558747483, 0.27348750238459063,
                                        0.22690153491495402, 0.27356586188459675)));
}
