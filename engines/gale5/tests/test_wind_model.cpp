// Gradient wind and the direction routines.
#include <unistd.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gale5/wind_model.h"

namespace tg::gale5 {
namespace {

constexpr double pi = std::numbers::pi;

struct UgCase {
  double r, f, dp, rm, c, angle;
};

// The gradient wind solves the balance ug^2/r + (f - K/r) ug = P1/rho, and I
// and xi come from A = f + ug/r + dug/dr and B = f + 2 ug/r; dug/dr is taken
// here by a central difference, independently of the closed form.
TEST(CalUg, SatisfiesBalanceAndStabilityTerms) {
  const UgCase cases[] = {
      {60000.0, 8.36e-5, 4000.0, 40000.0, 10.0, 1.0},
      {150000.0, 8.36e-5, 6000.0, 60000.0, 15.0, -2.0},
      {20000.0, 7.0e-5, 9000.0, 25000.0, 0.0, 0.0},  // inside rm
  };
  for (const auto& k : cases) {
    double r = k.r;
    const GradientWind w = cal_ug(r, k.f, k.dp, k.rm, k.c, k.angle);
    EXPECT_EQ(r, k.r);
    EXPECT_EQ(w.vr, 0.0);
    const double x = k.rm / r;
    const double P1 = k.dp * std::exp(-x) * x / r;
    const double K = k.c * std::sin(k.angle);
    EXPECT_NEAR(w.ug * w.ug / r + (k.f - K / r) * w.ug, P1 / 1.2, 1e-12 * P1);

    const double h = 0.5;
    double r1 = r - h, r2 = r + h;
    const double slope = (cal_ug(r2, k.f, k.dp, k.rm, k.c, k.angle).ug -
                          cal_ug(r1, k.f, k.dp, k.rm, k.c, k.angle).ug) /
                         (2 * h);
    const double A = k.f + w.ug / r + slope;
    const double B = k.f + 2 * w.ug / r;
    EXPECT_NEAR(w.I / w.xi, A, 1e-7 * std::fabs(A));
    EXPECT_NEAR(w.I * w.xi, B, 1e-12 * B);
  }
  // One case pinned to its value.
  double r = 60000.0;
  const GradientWind w = cal_ug(r, 8.36e-5, 4000.0, 40000.0, 10.0, 1.0);
  EXPECT_NEAR(w.ug, 35.519685175848011, 1e-12);
  EXPECT_NEAR(w.I, 0.00082580006719895399, 1e-17);
  EXPECT_NEAR(w.xi, 1.5349835344058036, 1e-13);
}

TEST(CalUg, CentreTakesFloorAndChangesCallersDistance) {
  const double rm = 30000.0;
  double r0 = 0.0;
  const GradientWind at_centre = cal_ug(r0, 8e-5, 5000.0, rm, 5.0, 0.3);
  EXPECT_EQ(r0, 0.05 * rm);
  double r1 = 0.05 * rm;
  const GradientWind at_floor = cal_ug(r1, 8e-5, 5000.0, rm, 5.0, 0.3);
  EXPECT_EQ(at_centre.ug, at_floor.ug);
  EXPECT_EQ(at_centre.I, at_floor.I);
  EXPECT_EQ(at_centre.xi, at_floor.xi);
  // rm = 0: only the absolute floor applies.
  double r2 = 0.0;
  cal_ug(r2, 8e-5, 0.0, 0.0, 0.0, 0.0);
  EXPECT_EQ(r2, kMinDistance);
}

TEST(CalUg, NoPressureNoMotionGivesCalm) {
  double r = 50000.0;
  const GradientWind w = cal_ug(r, 8e-5, 0.0, 40000.0, 0.0, 0.7);
  EXPECT_EQ(w.ug, 0.0);
  EXPECT_DOUBLE_EQ(w.I, 8e-5);
  EXPECT_DOUBLE_EQ(w.xi, 1.0);
}

TEST(CalUg, NegativeDiscriminantExits255) {
  // A pressure rise towards the centre (dp < 0) with no Coriolis or motion.
  EXPECT_ENGINE_ERROR(
      {
        double r = 50000.0;
        cal_ug(r, 0.0, -1000.0, 40000.0, 0.0, 0.0);
      },
      255, "ERROR in cal_ug \\(d<0.0\\)");
}

TEST(CalUgNochk, MatchesCalUgAndFloorsNonPositiveA) {
  // With the ug of cal_ug the terms are the same.
  double r = 60000.0;
  const GradientWind w = cal_ug(r, 8.36e-5, 4000.0, 40000.0, 10.0, 1.0);
  double r2 = 60000.0;
  const Stability s = cal_ug_nochk(w.ug, r2, 8.36e-5, 4000.0, 40000.0, 10.0, 1.0);
  EXPECT_DOUBLE_EQ(s.I, w.I);
  EXPECT_DOUBLE_EQ(s.xi, w.xi);

  // Here dV is strongly negative, so A = f + ug/r + dV < 0 while B > 0.
  const double f = 1e-4, ug = 1.0;
  double r3 = 100000.0;
  const Stability a = cal_ug_nochk(ug, r3, f, 5000.0, 20000.0, 11.9, pi / 2);
  const double B = f + 2.0 * ug / r3;
  EXPECT_EQ(a.I, std::sqrt(B) * 9.999999747378752e-6);
  EXPECT_EQ(a.xi, std::sqrt(B) / 9.999999747378752e-6);

  // No 0.05*rm floor, only the absolute one.
  double r4 = 100.0;
  cal_ug_nochk(1.0, r4, f, 5000.0, 20000.0, 0.0, 0.0);
  EXPECT_EQ(r4, 100.0);
  double r5 = 0.0;
  cal_ug_nochk(1.0, r5, f, 5000.0, 20000.0, 0.0, 0.0);
  EXPECT_EQ(r5, kMinDistance);
}

TEST(WrapSymmetric, WrapsIntoHalfOpenInterval) {
  const struct Case {
    double a, expected;
  } cases[] = {
      {3 * pi, pi},
      {-pi, pi},
      {pi, pi},
      {0.5, 0.5},
      {-3.0, -3.0},
      {3.5 * pi, (3.5 * pi - 2 * pi) - 2 * pi},  // two turns, rounded as the loop rounds
      {-5 * pi / 2, -5 * pi / 2 + 2 * pi},
  };
  for (const auto& c : cases) {
    double a = c.a;
    wrap_symmetric(a, pi);
    EXPECT_EQ(a, c.expected) << c.a;
  }
}

TEST(WrapSymmetric, EndsOnHugeAndNonFiniteAngles) {
  for (double a0 : {1e300, -1e300, 1e17, 12345.678, -1e6}) {
    double a = a0;
    wrap_symmetric(a, pi);
    EXPECT_GT(a, -pi) << a0;
    EXPECT_LE(a, pi) << a0;
    // The same angle modulo a full turn.
    EXPECT_NEAR(std::remainder(a0 - a, 2 * pi), 0.0, 1e-9 * std::max(1.0, std::fabs(a0))) << a0;
  }
  for (double a0 :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    double a = a0;
    wrap_symmetric(a, pi);
    EXPECT_TRUE(std::isnan(a));
  }
  double a = -2.0;
  wrap_symmetric(a, 0.0);  // no interval: unchanged, and no endless loop
  EXPECT_EQ(a, -2.0);
}

RoughnessTable ramp_table() {
  RoughnessTable t;
  for (int i = 0; i < 36; ++i) t[i] = 0.01 * (i + 1) + 0.001 * i * i;
  return t;
}

TEST(InterpSector36, InterpolatesBetweenTenDegreeSectors) {
  const RoughnessTable t = ramp_table();
  struct Case {
    double math_angle, compass, z0;
  } cases[] = {
      {-90.0, 0.0, t[35]},                         // from north
      {-105.0, 15.0, t[0] + (t[1] - t[0]) * 0.5},  // compass 15
      {-95.0, 5.0, t[35] + (t[0] - t[35]) * 0.5},  // between 360 and 10
      {-100.0, 10.0, t[0]},
      {180.0, 90.0, t[8]},  // towards west, from east
      {0.0, 270.0, t[26]},  // towards east, from west
      {-80.0, 350.0, t[34]},
      {-85.0, 355.0, t[34] + (t[35] - t[34]) * 0.5},
  };
  for (const auto& c : cases) {
    double d = c.math_angle;
    const double z0 = interp_sector36(d, t);
    EXPECT_DOUBLE_EQ(d, c.compass) << c.math_angle;
    EXPECT_NEAR(z0, c.z0, 1e-15) << c.math_angle;
  }
}

TEST(InterpSector36, CompassRoundedTo360StaysInTable) {
  const RoughnessTable t = ramp_table();
  double d = -89.99999999999999;  // its compass form rounds to 360
  const double z0 = interp_sector36(d, t);
  EXPECT_EQ(d, 360.0);
  EXPECT_DOUBLE_EQ(z0, t[35]);
}

TEST(LocateCapped, BracketsInDirectionTable) {
  std::vector<float> dirs;
  for (int i = 0; i < 16; ++i) dirs.push_back(22.5f * static_cast<float>(i));
  struct Case {
    float x;
    int j;
  } cases[] = {{350.0f, 16}, {0.0f, 1},    {337.5f, 15}, {22.5f, 2},
               {30.0f, 2},   {359.9f, 16}, {180.0f, 9}};
  for (const auto& c : cases) EXPECT_EQ(locate_capped(dirs, c.x), c.j) << c.x;

  // A table starting above 0: a direction before row 1 gives 0.
  std::vector<float> late(dirs);
  for (float& v : late) v += 10.0f;
  EXPECT_EQ(locate_capped(late, 5.0f), 0);

  // Descending tables bracket the same way; the cap stays at 16.
  std::vector<float> down(dirs.rbegin(), dirs.rend());
  EXPECT_EQ(locate_capped(down, 330.0f), 1);
  EXPECT_EQ(locate_capped(down, 20.0f), 15);
  std::vector<float> long_table(20);
  for (int i = 0; i < 20; ++i) long_table[i] = static_cast<float>(i);
  EXPECT_EQ(locate_capped(long_table, 18.5f), 16);
}

}  // namespace
}  // namespace tg::gale5
