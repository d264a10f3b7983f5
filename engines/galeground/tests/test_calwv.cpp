// The boundary-layer model of GaleGround: its own gradient-wind routine and
// the reduction to the surface.
#include <cmath>

#include <gtest/gtest.h>

#include "common/random.h"
#include "common/testkit/testkit.h"
#include "galeground/calwv.h"

namespace tg::galeground {
namespace {

constexpr double kRadToDeg = 180.0 / kPi;

TEST(ReduceToSurface, WorkedExample) {
  // Ug 40 m/s, I 0.001 1/s, xi 1, z0 the single-precision 0.01 and a site
  // 10 m high less the displacement 0.1629169 m.
  const SurfaceReduction s = reduce_to_surface(40.0, 0.001, 1.0, 9.8370831, double(0.01f), "Ro ");
  EXPECT_NEAR(s.Ro, 4.0e6, 1.0);
  EXPECT_NEAR(s.zg, 155.4805, 5e-4);
  EXPECT_NEAR(s.beta * kRadToDeg, 20.0285, 5e-4);
  EXPECT_NEAR(s.us, 26.4971, 5e-4);
  EXPECT_NEAR(s.turn * kRadToDeg, 19.4717, 5e-4);
  EXPECT_NEAR(8.55 * std::pow(double(0.01f), 0.86), 0.1629169, 1e-7);
}

TEST(ReduceToSurface, ExponentOfRoughness) {
  EXPECT_NEAR(power_law_alpha(0.01), 0.27 - 0.18 + 0.072 - 0.0128, 1e-15);
}

TEST(ReduceToSurface, SiteAtOrAboveGradientHeightTakesTheGradientWind) {
  const SurfaceReduction below = reduce_to_surface(40.0, 0.001, 1.0, 9.8370831, 0.01, "Ro ");
  const SurfaceReduction s = reduce_to_surface(40.0, 0.001, 1.0, below.zg, 0.01, "Ro ");
  EXPECT_EQ(s.us, 40.0);
  EXPECT_DOUBLE_EQ(s.turn, s.beta * std::pow(1.0 - double(0.4f), double(1.1f)));
}

TEST(ReduceToSurface, SmallRossbyNumberIsRaisedTo1_1) {
  // Ug / (I z0) = 0.5.
  const SurfaceReduction s = reduce_to_surface(0.005, 1.0, 1.0, 5.0, 0.01, "Ro ");
  EXPECT_EQ(s.Ro, double(1.1f));
  EXPECT_NEAR(s.zg, 0.06 * 0.005 / 1.0 * std::pow(std::log10(double(1.1f)), -1.45), 1e-15);
}

TEST(GroundCalUg, HasNoFloorAtTheRadiusFraction) {
  // This engine's routine leaves r alone above 1e-6 m (calwv raises it to
  // 0.05 rm before the call) and raises 0 to 1e-6 m.
  const double f = 2 * kOmega * std::sin(35 * kPi / 180);
  double r = 1000.0;
  const GradientWind g = cal_ug(r, f, 3000.0, 40000.0, 0.0, 0.0);
  EXPECT_EQ(r, 1000.0);
  // At 1000 m from a 40 km vortex the pressure slope vanishes: ug ~ 0.
  EXPECT_NEAR(g.ug, 0.0, 1e-9);
  double r0 = 0.0;
  cal_ug(r0, f, 3000.0, 40000.0, 0.0, 0.0);
  EXPECT_EQ(r0, 9.999999974752427e-7);
}

TEST(GroundCalUg, GradientBalance) {
  // ug solves ug^2 + (r f - K) ug - r P1 / rho = 0 with P1 = dp e x / r.
  const double f = 1e-4, dp = 3000, rm = 40000, c = 10, angle = 0.5;
  double r = 50000;
  const GradientWind g = cal_ug(r, f, dp, rm, c, angle);
  const double x = rm / r, p1 = dp * std::exp(-x) * x / r, k = c * std::sin(angle);
  EXPECT_NEAR(g.ug * g.ug + (r * f - k) * g.ug - r * p1 / kRho, 0.0, 1e-9);
  EXPECT_EQ(g.vr, 0.0);
  // I = sqrt(B) sqrt(A) and xi = sqrt(B) / sqrt(A), so I xi = B = f + 2 ug / r.
  EXPECT_NEAR(g.I * g.xi, f + 2 * g.ug / r, 1e-15);
}

TEST(GroundCalUg, NegativeDiscriminantStopsWith255) {
  // A negative pressure depth: h^2 + r P1 / rho < 0.
  double r = 50000;
  EXPECT_ENGINE_ERROR(cal_ug(r, 1e-4, -3000.0, 40000.0, 0.0, 0.0), 255, "");
}

// The generator restarted: UNI_SEED 0 gives 0.28538093 first, a negative
// normal deviate.
void restart_r276() {
  reset_r276();
  int32_t seed = 0;
  init_random(false, seed);
}

TEST(Calwv, CentreAtTheSiteLiesAt5PercentOfTheRadius) {
  restart_r276();
  CalwvInput in;
  in.site_lat = in.centre_lat = 35 * kPi / 180;
  in.site_lon = in.centre_lon = 135 * kPi / 180;
  in.dp = 4000;
  in.rm = 40000;
  in.c = 10;
  in.heading = 1.0;
  in.z = 9.8370831;
  in.z0 = double(0.01f);
  const CalwvResult r = calwv(in);
  // Coincident points: direction 0 from the centre, so the angle is the heading.
  double r5 = 0.05 * in.rm;
  const GradientWind g =
      cal_ug(r5, 2 * kOmega * std::sin(in.site_lat), in.dp, in.rm, in.c, in.heading);
  EXPECT_EQ(r.ug, g.ug);
  EXPECT_DOUBLE_EQ(r.ug_dir, kPi / 2);
  EXPECT_EQ(r276_seed(), 1454538876) << "one draw";
  for (double d : {r.ug_dir, r.us_dir, r.usn_dir}) {
    EXPECT_GT(d, -kPi);
    EXPECT_LE(d, kPi);
  }
}

TEST(Calwv, VariedWindNotAbove0BecomesOne) {
  restart_r276();
  CalwvInput in;
  in.site_lat = 35 * kPi / 180;
  in.site_lon = 135 * kPi / 180;
  in.centre_lat = 34.6 * kPi / 180;
  in.centre_lon = 135 * kPi / 180;
  in.dp = 1;  // Ug of a few cm/s; sigma N is about -1.5 m/s
  in.rm = 40000;
  in.z = 9.8370831;
  in.z0 = double(0.01f);
  const CalwvResult r = calwv(in);
  EXPECT_LT(r.ug, 0.1);
  EXPECT_EQ(r.ug_n, 1.0);
}

}  // namespace
}  // namespace tg::galeground
