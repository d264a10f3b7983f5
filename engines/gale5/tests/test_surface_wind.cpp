// The surface wind step: one whole step against an independent calculation,
// the shared/per-site split, the boundary-layer edge cases and the direction
// table lookups.
#include <unistd.h>

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "common/random.h"
#include "common/testkit/testkit.h"
#include "gale5/surface_wind.h"

namespace tg::gale5 {
namespace {

constexpr double kDeg = kPi / 180.0;

RoughnessTable reference_roughness() {
  RoughnessTable t;
  for (int i = 0; i < 36; ++i) t[i] = 0.05 + 0.02 * i + (i >= 10 && i <= 20 ? 0.3 : 0.0);
  return t;
}

DirectionTable reference_directions() {
  DirectionTable t;
  for (int i = 0; i < 16; ++i) {
    t.direction[i] = static_cast<float>(22.5 * i);
    t.ratio[i] = static_cast<float>(1.0 + 0.03 * i);
    t.deflection[i] = static_cast<float>(-6.0 + 0.8 * i);
    t.turbulence[i] = 0.15f;
    t.gust[i] = static_cast<float>(1.8 + 0.02 * i);
  }
  close_direction_table(t);
  return t;
}

SITE reference_site() {
  SITE s;
  s.HEIGHT = 30.0;
  s.FLAG_HI = 1;
  return s;  // Z0 0.1f, sigmas 1.5 and 0.1f
}

const StationPoint kStation = station_point(34.0, 135.5);
const TyphoonAt kTyphoon = typhoon_from_record(33.2, 135.1, 40.0, 50.0, 40.0, 60.0);

SiteModel reference_model(const DirectionTable& directions = reference_directions()) {
  return prepare_site(reference_site(), reference_roughness(), directions, "", "ref");
}

// Expected values from an independent calculation of the model's equations
// (ellipsoid series, gradient balance, iteration, tables) in plain Python,
// rounding to single precision where the model does.
TEST(SurfaceWindStep, ReferenceStep) {
  const GradientStep g = gradient_step(kStation, kTyphoon);
  EXPECT_NEAR(g.r, 96175.43748320157, 1e-6);
  EXPECT_NEAR(g.az, 1.1781082177512963, 1e-12);
  EXPECT_NEAR(g.f, 8.15303253260349e-05, 1e-18);
  EXPECT_NEAR(g.wind.ug, 27.78834766599708, 1e-10);
  EXPECT_NEAR(g.wind.I, 0.00041105420342235643, 1e-15);
  EXPECT_NEAR(g.wind.xi, 1.6041636143340816, 1e-11);
  EXPECT_NEAR(g.g, 2.7489045445461926, 1e-12);

  SiteModel site = reference_model();
  SiteStep out;
  site_step(g, site, 0.5f, out);
  EXPECT_EQ(out.passes, 5);
  EXPECT_NEAR(site.z0, 0.19121866012133773, 1e-12);
  EXPECT_NEAR(out.us, 16.296427774908178, 1e-9);
  EXPECT_NEAR(out.z, 27.938981403340723, 1e-10);
  EXPECT_NEAR(out.alpha, 0.21403589422476182, 1e-12);
  EXPECT_FLOAT_EQ(out.varsigma, 1.6296428442001343f);
  EXPECT_EQ(out.ranN, 0.5f);
  EXPECT_NEAR(out.usn, 17.111249197008245, 1e-9);
  EXPECT_FLOAT_EQ(out.usdir, 80.60932922363281f);
  EXPECT_EQ(out.usdirn, out.usdir);
  EXPECT_FLOAT_EQ(out.convUs, 18.04795265197754f);
  EXPECT_FLOAT_EQ(out.convDir, 83.74321746826172f);
  EXPECT_FLOAT_EQ(out.convUn, 18.95035171508789f);
  EXPECT_FLOAT_EQ(out.conveDirn, 83.74321746826172f);
  EXPECT_FLOAT_EQ(static_cast<float>(out.Up), 25.944950103759766f);
  EXPECT_EQ(out.ug, g.wind.ug);
  EXPECT_EQ(out.g, g.g);
  EXPECT_EQ(out.hiII, 0.16291689138585766);

  // The roughness carries over: the next identical step starts settled.
  SiteStep again;
  site_step(g, site, 0.5f, again);
  EXPECT_EQ(again.passes, 2);
  EXPECT_NEAR(again.us, out.us, 1e-4);
}

// Distance and direction from the centre to the station (argument order):
// the ellipsoid oracles of the geodesy routines.
TEST(SurfaceWindStep, GradientStepGeodesy) {
  const struct Case {
    double clat, clon, slat, slon, r, r_tol, az, az_tol;
  } cases[] = {
      {35.0, 135.0, 36.0, 135.0, 110938.0, 0.1, kPi / 2, 1e-9},
      {35.68, 139.76, 34.69, 135.50, 403168.4, 0.1, -2.88611, 1e-5},
      {35.0, 135.0, 35.0, 140.0, 0.0, -1.0, 0.02504, 1e-5},
  };
  for (const auto& c : cases) {
    const GradientStep g = gradient_step(
        station_point(c.slat, c.slon), typhoon_from_record(c.clat, c.clon, 30.0, 40.0, 20.0, 45.0));
    if (c.r_tol > 0) EXPECT_NEAR(g.r, c.r, c.r_tol) << c.clat;
    EXPECT_NEAR(g.az, c.az, c.az_tol) << c.clat;
    EXPECT_DOUBLE_EQ(g.f, (7.29e-5 + 7.29e-5) * std::sin(c.slat * kDeg));
  }
}

TEST(SurfaceWindStep, HighSiteTakesGradientWind) {
  const GradientStep g = gradient_step(kStation, kTyphoon);
  SITE s = reference_site();
  s.HEIGHT = 5000.0;  // above the mixing layer
  SiteModel site = prepare_site(s, reference_roughness(), reference_directions(), "", "high");
  SiteStep out;
  site_step(g, site, 0.0f, out);
  EXPECT_EQ(out.us, g.wind.ug);
  // The inflow factor is the constant of the layer's top, so the surface
  // direction is g + beta0 * 0.6^1.1 with beta0 from the final roughness.
  double Ro = g.ug_over_I / site.z0;
  const double beta0 = g.inflow_factor * std::pow(std::log10(Ro), -1.13) / 180.0 * kPi;
  double s_expected = g.g_raw + beta0 * std::pow(1.0 - 0.4000000059604645, 1.100000023841858);
  wrap_symmetric(s_expected, kPi);
  EXPECT_NEAR(out.usdir, compass_from_math(s_expected * 180.0 / kPi), 1e-3);
}

TEST(SurfaceWindStep, WeakWindTakesRossbyFloor) {
  // Far from a shallow low over very rough ground: ug / I / z0 < 1, so
  // Ro = 1.1 and log10 Ro stays positive.
  const GradientStep g =
      gradient_step(kStation, typhoon_from_record(30.0, 140.0, 0.01, 30.0, 0.0, 0.0));
  RoughnessTable rough;
  rough.fill(20.0);
  SITE s = reference_site();
  s.FLAG_HI = 0;
  s.Z0 = 20.0;
  ASSERT_LT(g.ug_over_I / s.Z0, 1.0);
  SiteModel site = prepare_site(s, rough, reference_directions(), "", "weak");
  SiteStep out;
  site_step(g, site, 0.0f, out);
  const double zg = g.zg_factor * std::pow(std::log10(1.100000023841858), -1.4500000476837158);
  ASSERT_GT(zg, out.z);
  EXPECT_GT(out.us, 0.0);
  EXPECT_EQ(out.us, g.wind.ug * std::pow(out.z / zg, out.alpha));
}

TEST(SurfaceWindStep, DisplacementAndProfileExponent) {
  const GradientStep g = gradient_step(kStation, kTyphoon);
  RoughnessTable rough;
  rough.fill(1.0);
  SITE s = reference_site();
  s.Z0 = 1.0;
  SiteModel site = prepare_site(s, rough, reference_directions(), "", "d");
  SiteStep out;
  site_step(g, site, 0.0f, out);
  EXPECT_EQ(out.z, 30.0 - 8.55);
  EXPECT_EQ(out.alpha, 0.27000001072883606);  // log10(1) = 0
  EXPECT_EQ(site.z0, 1.0);

  s.FLAG_HI = 0;
  SiteModel flat = prepare_site(s, rough, reference_directions(), "", "d");
  site_step(g, flat, 0.0f, out);
  EXPECT_EQ(out.z, 30.0);
  EXPECT_EQ(out.hiII, 0.0);
}

TEST(SurfaceWindStep, RandomVariation) {
  const GradientStep g = gradient_step(kStation, kTyphoon);
  SiteStep base;
  SiteModel m0 = reference_model();
  site_step(g, m0, 0.0f, base);
  EXPECT_EQ(base.usn, base.us);

  // The sigma is the larger of us * SIGMA_RATIO and SIGMA_SPEED.
  SITE s = reference_site();
  s.SIGMA_SPEED = 4.0;
  SiteModel big = prepare_site(s, reference_roughness(), reference_directions(), "", "s");
  SiteStep out;
  site_step(g, big, -1.0f, out);
  EXPECT_EQ(out.varsigma, 4.0f);
  EXPECT_EQ(out.usn, out.us - 4.0);

  // A draw that takes the speed to zero or below gives 1 m/s.
  SiteModel m1 = reference_model();
  site_step(g, m1, -50.0f, out);
  EXPECT_EQ(out.usn, 1.0);
}

// Runs the reference step with a direction table built around the step's
// own surface direction u0.
class DirectionLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    shared_ = gradient_step(kStation, kTyphoon);
    SiteModel m = reference_model();
    site_step(shared_, m, 0.0f, base_);
    u0_ = base_.usdir;
  }
  SiteStep run(const DirectionTable& t) {
    SiteModel m = reference_model(t);
    SiteStep out;
    site_step(shared_, m, 0.0f, out);
    EXPECT_EQ(out.usdir, u0_);
    return out;
  }
  // n rows 360/n degrees apart from `first`, ratio 1 + 0.1 i, gust 2 + 0.1 i.
  static DirectionTable table_from(float first, float deflection = 0.0f, int n = 16) {
    DirectionTable t;
    t.rows = n;
    for (int i = 0; i < n; ++i) {
      t.direction[i] = first + 360.0f / static_cast<float>(n) * static_cast<float>(i);
      t.ratio[i] = 1.0f + 0.1f * static_cast<float>(i);
      t.deflection[i] = deflection;
      t.gust[i] = 2.0f + 0.1f * static_cast<float>(i);
    }
    close_direction_table(t);
    return t;
  }
  GradientStep shared_;
  SiteStep base_;
  float u0_ = 0;
};

TEST_F(DirectionLookup, NoRatioFileKeepsSpeedAndDirection) {
  const SiteStep out = run(default_direction_table());
  EXPECT_EQ(out.convUs, static_cast<float>(out.us));
  EXPECT_EQ(out.convDir, out.usdir);
  EXPECT_EQ(out.convUn, static_cast<float>(out.usn));
  EXPECT_EQ(static_cast<float>(out.Up), out.convUn * std::sqrt(1.995f));
}

TEST_F(DirectionLookup, FirstRowExactly) {
  const SiteStep out = run(table_from(u0_));
  EXPECT_EQ(out.convUs, static_cast<float>(out.us * 1.0));
  EXPECT_EQ(out.Up, static_cast<double>(out.convUn * std::sqrt(2.0f)));
}

TEST_F(DirectionLookup, BetweenRow16AndFullTurn) {
  // Row 16 lies 10 degrees before u0, row 17 (row 1 + 360) 12.5 after it.
  const DirectionTable t = table_from(u0_ - 10.0f - 337.5f);
  const SiteStep out = run(t);
  const float w = (u0_ - t.direction[15]) / (t.direction[16] - t.direction[15]);
  EXPECT_NEAR(out.convUs,
              static_cast<float>(out.us) * (t.ratio[15] + w * (t.ratio[16] - t.ratio[15])), 1e-4f);
  EXPECT_GT(out.convUs, static_cast<float>(out.us));  // between 2.5 and 1.0
  EXPECT_LT(out.convUs, static_cast<float>(out.us) * 2.5f);
}

TEST_F(DirectionLookup, DirectionBeforeFirstRowWrapsAround) {
  // A table that starts 5 degrees after u0: u0 is taken a turn later,
  // between rows 16 and 17.
  const DirectionTable t = table_from(u0_ + 5.0f);
  const SiteStep out = run(t);
  const float x = u0_ + 360.0f;
  const float ratio = t.ratio[15] + (x - t.direction[15]) * (t.ratio[16] - t.ratio[15]) /
                                        (t.direction[16] - t.direction[15]);
  EXPECT_EQ(out.convUs, static_cast<float>(out.us * static_cast<double>(ratio)));
}

TEST_F(DirectionLookup, TablesOfFewerRows) {
  for (const int n : {2, 4, 8, 15}) {
    SCOPED_TRACE(n);
    const float step = 360.0f / static_cast<float>(n);
    // u0 a third of the way from row 2 to row 3 (rows 1 and 2 for n = 2,
    // where row 3 is the closing row).
    const int lower = n == 2 ? 0 : 1;
    DirectionTable t = table_from(u0_ - step / 3.0f - step * static_cast<float>(lower), 0.0f, n);
    SiteStep out = run(t);
    float ratio = t.ratio[lower] + (u0_ - t.direction[lower]) *
                                       (t.ratio[lower + 1] - t.ratio[lower]) /
                                       (t.direction[lower + 1] - t.direction[lower]);
    EXPECT_EQ(out.convUs, static_cast<float>(out.us * static_cast<double>(ratio)));
    // Before row 1: a turn later, between row n and the closing row n+1.
    t = table_from(u0_ + 5.0f, 0.0f, n);
    ASSERT_EQ(t.direction[n], t.direction[0] + 360.0f);
    out = run(t);
    const float x = u0_ + 360.0f;
    ratio = t.ratio[n - 1] + (x - t.direction[n - 1]) * (t.ratio[n] - t.ratio[n - 1]) /
                                 (t.direction[n] - t.direction[n - 1]);
    EXPECT_EQ(out.convUs, static_cast<float>(out.us * static_cast<double>(ratio)));
  }
}

TEST_F(DirectionLookup, DeflectionWrapsDirection) {
  // u0 is near 80 degrees: a deflection of u0 + 10 takes it to 350, one of
  // u0 - 370 to 10.
  SiteStep out = run(table_from(0.0f, u0_ + 10.0f));
  EXPECT_NEAR(out.convDir, 350.0f, 1e-4f);
  EXPECT_EQ(out.conveDirn, out.convDir);
  out = run(table_from(0.0f, u0_ - 370.0f));
  EXPECT_NEAR(out.convDir, 10.0f, 1e-4f);
  // The gust factor is taken at the deflected direction (350: rows 16-17).
  const float gf = 3.5f + (350.0f - 337.5f) * (2.0f - 3.5f) / 22.5f;
  EXPECT_NEAR(run(table_from(0.0f, u0_ + 10.0f)).Up, out.convUn * std::sqrt(gf), 1e-3);
}

TEST(SurfaceWindRoughness, NonPositiveRoughnessStopsNamingFileAndDirection) {
  RoughnessTable t;
  t.fill(0.2);
  require_positive_roughness(t, "site.rgh");  // returns
  for (double bad : {0.0, -0.05, std::nan("")}) {
    t[11] = bad;
    EXPECT_ENGINE_ERROR(require_positive_roughness(t, "site.rgh"), 2,
                        "file read error!! \\[site.rgh: .* direction 120 ");
  }
}

TEST(SurfaceWindRandom, DrawsInsideUnitInterval) {
  r276_seed() = 0;
  // The first deviate of the engine's generator from state 0.
  EXPECT_FLOAT_EQ(step_uniform(0), 0.28538093f);
  for (int i = 0; i < 200000; ++i) {
    const float u = step_uniform(1);
    ASSERT_GT(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
}

TEST(SurfaceWindRandom, WholeStepDrawsItsDeviate) {
  r276_seed() = 0;
  SiteModel site = reference_model();
  const SiteStep out = site_wind_step(kStation, kTyphoon, site, 0);
  // inverse_normal(0.28538093) by the normal quantile, to bisection accuracy.
  EXPECT_NEAR(out.ranN, -0.5669298, 2e-6);
  SiteModel again = reference_model();
  SiteStep ref;
  site_step(gradient_step(kStation, kTyphoon), again, out.ranN, ref);
  EXPECT_EQ(out.usn, ref.usn);
  EXPECT_EQ(out.Up, ref.Up);
}

}  // namespace
}  // namespace tg::gale5

namespace tg::gale5 {
namespace {

// The short cuts of a site step (roughness terms computed ahead for a
// uniform table's value, the uniform table's lookup, the row count in a
// sorted direction table, the kept displacement and exponent) against the
// same model without them, over a track that passes the station on all sides.
TEST(SurfaceWindStep, ShortCutsEqualThePlainLookups) {
  RoughnessTable uniform;
  uniform.fill(0.3);
  struct Model {
    RoughnessTable rough;
    int flag_hi;
    DirectionTable directions;
  } models[] = {{uniform, 0, reference_directions()},
                {uniform, 1, default_direction_table()},
                {reference_roughness(), 1, reference_directions()},
                {reference_roughness(), 0, default_direction_table()}};
  for (const Model& m : models) {
    SITE s = reference_site();
    s.FLAG_HI = m.flag_hi;
    SiteModel fast = prepare_site(s, m.rough, m.directions, "", "fast");
    SiteModel plain = fast;
    plain.uniform_z0 = 0.0;
    plain.directions_sorted = false;
    ASSERT_TRUE(fast.directions_sorted);
    const double known_z0[] = {0.1, 0.3};
    for (int k = 0; k < 400; ++k) {
      const double a = 0.05 * k;
      const TyphoonAt ty = typhoon_from_record(
          34.0 + 1.5 * std::sin(a), 135.5 + 1.5 * std::cos(3 * a), 20.0 + k % 60, 40.0 + k % 50,
          10.0 + k % 40, std::fmod(37.0 * k, 360.0));
      const GradientStep g = gradient_step(kStation, ty);
      const RoughnessTerms terms[] = {roughness_terms(g, known_z0[0]),
                                      roughness_terms(g, known_z0[1])};
      const float ranN = static_cast<float>(std::sin(7.0 * k));
      SiteStep a_out, b_out;
      site_step(g, fast, ranN, a_out, KnownRoughnessTerms{known_z0, terms, 2});
      plain.d_known = plain.alpha_known = false;
      site_step(g, plain, ranN, b_out);
      ASSERT_EQ(std::memcmp(&fast.z0, &plain.z0, sizeof(double)), 0) << k;
      const double fa[] = {a_out.us, a_out.usn, a_out.Up, a_out.z, a_out.alpha};
      const double fb[] = {b_out.us, b_out.usn, b_out.Up, b_out.z, b_out.alpha};
      ASSERT_EQ(std::memcmp(fa, fb, sizeof fa), 0) << k;
      const float ga[] = {a_out.usdir,  a_out.convUs,    a_out.convDir,
                          a_out.convUn, a_out.conveDirn, a_out.varsigma};
      const float gb[] = {b_out.usdir,  b_out.convUs,    b_out.convDir,
                          b_out.convUn, b_out.conveDirn, b_out.varsigma};
      ASSERT_EQ(std::memcmp(ga, gb, sizeof ga), 0) << k;
      ASSERT_EQ(a_out.passes, b_out.passes) << k;
    }
  }
}

}  // namespace
}  // namespace tg::gale5
