// The mixed distribution, its inverse by bisection and the single-precision
// error function.
#include <unistd.h>

#include <cmath>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/console.h"
#include "common/testkit/testkit.h"
#include "gale3/mixed_distribution.h"

namespace tg::gale3 {
namespace {

// The mixed distribution evaluated independently in double precision.
double mixed_cdf_double(double x, double an, double bn, double aw, double bw, double k) {
  const double fn = 0.5 * std::erfc(-(x - bn) / (an * std::sqrt(2.0)));
  const double fw = 1.0 - std::exp(-std::pow(std::pow(10.0, x) / bw, aw));
  return k * fn + (1.0 - k) * fw;
}

struct Model {
  float an, bn, aw, bw, k;
};

// The search as every caller of the engine makes it.
float invert(float u, float an, float bn, float aw, float bw, float k) {
  return rtbis_mixed(mixed_cdf, -1.0f, 5.0f, 1e-6f, u, an, bn, aw, bw, k);
}

TEST(MixedDistribution, WorkedValues) {
  // Pure normal part: the median is bn.
  EXPECT_NEAR(invert(0.5f, 0.1f, 1.5f, 2.0f, 10.0f, 1.0f), 1.5f, 1e-6f);
  // Pure Weibull part with shape 2, scale 10: F(1) = 1 - exp(-1).
  EXPECT_NEAR(mixed_cdf(1.0f, 0.1f, 1.5f, 2.0f, 10.0f, 0.0f), 0.6321206f, 1e-6f);
  EXPECT_NEAR(invert(0.632f, 0.1f, 1.5f, 2.0f, 10.0f, 0.0f), 1.0f, 1e-3f);
  // At x = 5 both parts have reached 1.
  EXPECT_EQ(mixed_cdf(5.0f, 0.2f, 1.5f, 2.0f, 10.0f, 1.0f), 1.0f);
}

// For a spread of models and probabilities the bisection lands within its
// accuracy of the root of the double-precision distribution.
TEST(MixedDistribution, InverseMatchesIndependentDistribution) {
  const Model models[] = {
      {0.10f, 1.50f, 2.0f, 40.0f, 1.0f},   // lognormal
      {0.15f, 1.40f, 2.2f, 30.0f, 0.0f},   // Weibull
      {0.20f, 1.60f, 1.8f, 45.0f, 0.35f},  // mixture
      {0.12f, 1.20f, 3.5f, 15.0f, 0.8f},
  };
  const float probabilities[] = {0.001f, 0.02f, 0.2f, 0.5f, 0.77f, 0.98f, 0.999f};
  for (const Model& m : models) {
    for (const float u : probabilities) {
      const float x = invert(u, m.an, m.bn, m.aw, m.bw, m.k);
      const double below = mixed_cdf_double(x - 3e-6, m.an, m.bn, m.aw, m.bw, m.k);
      const double above = mixed_cdf_double(x + 3e-6, m.an, m.bn, m.aw, m.bw, m.k);
      EXPECT_LE(below, u + 2e-6) << "k=" << m.k << " u=" << u << " x=" << x;
      EXPECT_GE(above, u - 2e-6) << "k=" << m.k << " u=" << u << " x=" << x;
    }
  }
}

// A u outside what the bracket covers gives the end on its side, prints the
// diagnostic, and waits for Enter only when IS_PAUSE asks for it.
TEST(MixedDistribution, UnbracketedRootTakesTheEndOnTheSideOfU) {
  set_pause(false);
  // Normal part with mean 4, sd 1: F(-1) ~ 2.9e-7, F(5) ~ 0.84.
  const Model m{1.0f, 4.0f, 2.0f, 10.0f, 1.0f};
  struct Case {
    float u;
    float expected;
  } cases[] = {{0.0f, -1.0f}, {1e-9f, -1.0f}, {0.9f, 5.0f}, {1.0f, 5.0f}};
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    const float x = invert(c.u, m.an, m.bn, m.aw, m.bw, m.k);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(x, c.expected) << c.u;
    EXPECT_NE(out.find("root must be bracketed in rtbis"), std::string::npos) << out;
    EXPECT_EQ(out.find("Enter"), std::string::npos) << out;
  }
  // A model that gives no number at all is searched without the diagnostic.
  ::testing::internal::CaptureStdout();
  invert(0.5f, std::nanf(""), 1.5f, 2.0f, 10.0f, 1.0f);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  set_pause(true);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(invert(0.0f, m.an, m.bn, m.aw, m.bw, m.k), -1.0f);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("Enter"), std::string::npos);
  set_pause(false);
}

// The kept tree of midpoints changes no result.
TEST(MixedDistribution, KeptMidpointsGiveTheSameResults) {
  const Model models[] = {{0.15f, 1.45f, 2.2f, 32.0f, 0.4f}, {1.0f, 4.0f, 2.0f, 10.0f, 1.0f}};
  ::testing::internal::CaptureStdout();
  for (const Model& m : models) {
    MixedQuantile quantile(m.an, m.bn, m.aw, m.bw, m.k);
    for (int i = 0; i <= 20000; ++i) {
      const float u = static_cast<float>(i) / 20000.0f;
      ASSERT_EQ(quantile(u), invert(u, m.an, m.bn, m.aw, m.bw, m.k)) << u;
    }
  }
  ::testing::internal::GetCapturedStdout();
}

TEST(MixedDistribution, BracketEndMeetingUExactlyIsTheRoot) {
  // F(5) is exactly 1 for this model, so u = 1 has its root at the upper end;
  // an upper end computed first must not hide it.
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(invert(1.0f, 0.2f, 1.5f, 2.0f, 10.0f, 1.0f), 5.0f);
  ::testing::internal::GetCapturedStdout();
}

// A function that never meets its target inside the bracket: the search
// runs out of halvings.
float never_converges(float x, float, float, float, float, float) {
  if (x <= -1.0f) return -1.0f;
  if (x >= 5.0f) return 1.0f;
  return std::nanf("");
}

TEST(MixedDistribution, NoConvergenceEndsWithExitCode255) {
  EXPECT_ENGINE_ERROR(
      rtbis_mixed(never_converges, -1.0f, 5.0f, 0.0f, 0.0f, 0.1f, 1.5f, 2.0f, 10.0f, 0.5f), 255,
      ::testing::HasSubstr("j =jamax"));
}

TEST(MixedDistribution, ErfR4FollowsTheErrorFunction) {
  for (float x = -4.0f; x <= 4.0f; x += 0.125f) {
    EXPECT_NEAR(erf_r4(x), std::erf(static_cast<double>(x)), 5e-7) << x;
  }
}

}  // namespace
}  // namespace tg::gale3
