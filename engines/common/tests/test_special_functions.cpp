#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "common/random.h"
#include "common/special_functions.h"
#include "common/testkit/testkit.h"
#include "common/tests/plain_bisection.h"

using namespace tg;

TEST(IncompleteGamma, KnownValuesOnBothBranches) {
  for (float a : {0.5f, 1.0f, 3.0f}) EXPECT_EQ(gammp_s(a, 0.0f), 0.0f) << a;
  struct Case {
    float a, x;
    double p;
  };
  // P(1, x) = 1 - exp(-x); P(1/2, x) = erf(sqrt(x)). x < a + 1 takes the
  // series, the others the continued fraction.
  const Case cases[] = {
      {1.0f, 0.5f, 1 - std::exp(-0.5)},       {1.0f, 3.0f, 1 - std::exp(-3.0)},
      {0.5f, 0.1f, std::erf(std::sqrt(0.1))}, {0.5f, 2.0f, std::erf(std::sqrt(2.0))},
      {0.5f, 8.0f, std::erf(std::sqrt(8.0))},
  };
  // Single-precision series and fraction: a few units of float rounding.
  for (const Case& c : cases) EXPECT_REL_NEAR(gammp_s(c.a, c.x), c.p, 4e-6);
  // The optional ln Gamma(a) output, and P + Q = 1.
  float g1 = 0, g2 = 0;
  EXPECT_REL_NEAR(gser_s(2.5f, 1.0f, &g1) + gcf_s(2.5f, 1.0f, &g2), 1.0, 1e-6);
  EXPECT_EQ(g1, gammln_s(2.5f));
  EXPECT_EQ(g2, gammln_s(2.5f));
  float untouched = 7.0f;
  EXPECT_EQ(gser_s(2.5f, 0.0f, &untouched), 0.0f);
  EXPECT_EQ(gcf_s(2.5f, 0.0f, &untouched), 1.0f);
  EXPECT_EQ(untouched, 7.0f);
}

TEST(LogGamma, LanczosValues) {
  // ln Gamma(1) = ln Gamma(2) = 0 exactly in closed form; the series leaves
  // a few float units of its own.
  EXPECT_NEAR(gammln_s(1.0f), 0.0f, 1e-6);
  EXPECT_NEAR(gammln_s(2.0f), 0.0f, 1e-6);
  EXPECT_REL_NEAR(gammln_s(0.5f), 0.5 * std::log(std::acos(-1.0)), 2e-6);  // ln sqrt(pi)
  EXPECT_REL_NEAR(gammln_s(10.0f), std::log(362880.0), 1e-6);              // ln 9!
  EXPECT_EQ(gammln_r4(3.7f), gammln_s(3.7f));
}

TEST(Normal, DistributionAndInverse) {
  EXPECT_EQ(normal_cdf(0.0f), 0.5f);
  // The first midpoint of [-20, 20] meets the target exactly.
  EXPECT_EQ(inverse_normal(0.5f), 0.0f);
  // 1.959963985 is the published 97.5 % point of the standard normal law; the
  // bisection stops within 1e-6 of it.
  EXPECT_REL_NEAR(inverse_normal(0.975f), 1.959963985, 1e-6);
  EXPECT_REL_NEAR(inverse_normal(0.025f), -1.959963985, 1e-6);
  for (float p : {1e-6f, 0.1f, 0.3f, 0.9f, 0.999f}) {
    EXPECT_NEAR(normal_cdf(inverse_normal(p)), p, 1e-6f * (1.0f + 10 * p)) << p;
  }
}

// Below its kept midpoints inverse_normal decides from Phi in double
// precision where that is certain. At p equal to normal_cdf at a deep
// midpoint, or one float either side, the decision turns on normal_cdf's own
// rounding: the result must be the plain bisection's, bit for bit.
TEST(Normal, InverseOnTheDeepMidpointsIsThePlainBisection) {
  const auto plain = [](float p) {
    return *reference::plain_bisection(normal_cdf, -20.0f, 20.0f, 1e-6f, p, 80);
  };
  int checked = 0;
  for (int i = -300; i <= 300; ++i) {
    // Walk a search for an interior p down to level 26 and take the
    // midpoints of its levels 13..26 as targets.
    const float p0 = 0.5f + 0.00165f * static_cast<float>(i);
    float estimate = -20.0f, dx = 40.0f;
    for (int level = 1; level <= 26; ++level) {
      dx = dx * 0.5f;
      const float xmid = estimate + dx;
      const float c = normal_cdf(xmid);
      if (level >= 13) {
        for (const float p : {std::nextafter(c, 0.0f), c, std::nextafter(c, 1.0f)}) {
          if (!(p > 0.0f && p < 1.0f)) continue;
          ASSERT_EQ(reference::bits(inverse_normal(p)), reference::bits(plain(p))) << p;
          ++checked;
        }
      }
      if (c - p0 <= 0.0f) estimate = xmid;
    }
  }
  EXPECT_GT(checked, 20000);
}

// normal_cdf forms ln Gamma(1/2) once and inverse_normal takes the bracket's
// end values once: both must still give the bits of the plain definitions.
TEST(Normal, ShortcutsGiveTheBitsOfTheDefinitions) {
  for (int i = -2000; i <= 2000; ++i) {
    const float x = static_cast<float>(i) * 0.00731f;
    const float g = 0.5f * gammp_s(0.5f, x * x / 2.0f);
    ASSERT_EQ(normal_cdf(x), x >= 0.0f ? 0.5f + g : 0.5f - g) << x;
  }
  for (int i = 1; i < 1000; ++i) {
    const float p = static_cast<float>(i) / 1000.0f;
    ASSERT_EQ(inverse_normal(p), rtbis(normal_cdf, -20.0f, 20.0f, 1e-6f, p)) << p;
  }
}

// inverse_normal keeps Phi at the upper levels of its tree of midpoints; for
// every kind of p it must give the bits of the plain bisection.
TEST(Normal, KeptMidpointsGiveTheBitsOfThePlainBisection) {
  std::vector<float> p;
  for (int i = 1; i < 20000; ++i) p.push_back(static_cast<float>(i) / 20000.0f);
  // Down to the smallest float above 0 and up to the largest below 1.
  for (float v = std::numeric_limits<float>::denorm_min(); v < 1e-3f; v *= 3.7f) p.push_back(v);
  for (float d = 5.9604645e-8f; d < 1e-3f; d *= 1.9f) p.push_back(1.0f - d);  // from 2^-24
  // Phi at each node down to a level past the kept ones, and the floats on
  // either side: exact hits stop the search there, and the neighbours turn
  // it one way or the other.
  reference::visit_midpoints(-20.0f, 20.0f, 17, [&](uint64_t, float x) {
    const float v = normal_cdf(x);
    for (float q : {std::nextafter(v, 0.0f), v, std::nextafter(v, 1.0f)}) {
      if (q > 0.0f && q < 1.0f) p.push_back(q);
    }
  });
  // Not a number has no bracket check to fail and searches from the top.
  p.push_back(std::numeric_limits<float>::quiet_NaN());
  for (const float q : p) {
    const std::optional<float> want =
        reference::plain_bisection(normal_cdf, -20.0f, 20.0f, 1e-6f, q, 80);
    ASSERT_TRUE(want.has_value()) << q;
    ASSERT_EQ(reference::bits(inverse_normal(q)), reference::bits(*want)) << q;
  }
}

// The searches side by side must give each value the single search's bits:
// on the targets where a deep midpoint's normal_cdf decides (the value and
// its neighbours), at kept midpoints, in both tails, and for values that the
// single search takes its own way (not a number), in batches of every size
// around the group of 64.
TEST(Normal, SideBySideSearchesGiveTheBitsOfTheSingleSearch) {
  std::vector<float> p;
  for (int i = -200; i <= 200; ++i) {
    const float p0 = 0.5f + 0.00247f * static_cast<float>(i);
    float estimate = -20.0f, dx = 40.0f;
    for (int level = 1; level <= 26; ++level) {
      dx = dx * 0.5f;
      const float xmid = estimate + dx;
      const float c = normal_cdf(xmid);
      for (const float q : {std::nextafter(c, 0.0f), c, std::nextafter(c, 1.0f)})
        if (q > 0.0f && q < 1.0f) p.push_back(q);
      if (c - p0 <= 0.0f) estimate = xmid;
    }
  }
  for (float v = std::numeric_limits<float>::denorm_min(); v < 1e-3f; v *= 3.7f) p.push_back(v);
  for (float d = 5.9604645e-8f; d < 1e-3f; d *= 1.9f) p.push_back(1.0f - d);
  p.push_back(std::numeric_limits<float>::quiet_NaN());
  r276_seed() = 0;
  for (int i = 0; i < 20000; ++i) p.push_back(uniform_r276());

  std::vector<float> want(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) want[i] = inverse_normal(p[i]);
  for (const std::size_t batch :
       {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65}, p.size()}) {
    std::vector<float> got = p;
    for (std::size_t b = 0; b < got.size(); b += batch)
      inverse_normals(std::span<float>(got.data() + b, std::min(batch, got.size() - b)));
    for (std::size_t i = 0; i < p.size(); ++i)
      ASSERT_EQ(reference::bits(got[i]), reference::bits(want[i]))
          << "p = " << p[i] << ", batch " << batch;
  }
}

TEST(Weibull, MomentRatioAndShape) {
  // E[X^2] / E[X]^2 = Gamma(1 + 2/k) / Gamma(1 + 1/k)^2: 2 for k = 1, 4 / pi
  // for k = 2 (closed forms).
  EXPECT_REL_NEAR(weibull_moment_ratio(1.0f), 2.0, 1e-6);
  EXPECT_REL_NEAR(weibull_moment_ratio(2.0f), 4.0 / std::acos(-1.0), 2e-6);
  EXPECT_REL_NEAR(weibull_shape_k(static_cast<float>(4.0 / std::acos(-1.0))), 2.0, 5e-5);
}

TEST(Bisection, FindsTheTargetOfAnyFunction) {
  const RealFunction square = [](float x) { return x * x; };
  EXPECT_REL_NEAR(rtbis(square, 0.0f, 2.0f, 1e-6f, 2.0f), std::sqrt(2.0), 2e-6);
  EXPECT_EQ(rtbis_007(square, 0.0f, 2.0f, 1e-6f, 2.0f), rtbis(square, 0.0f, 2.0f, 1e-6f, 2.0f));
  // A decreasing function works from the other end of the bracket.
  const RealFunction falling = [](float x) { return -x; };
  EXPECT_REL_NEAR(rtbis(falling, 0.0f, 4.0f, 1e-6f, -3.0f), 3.0, 1e-6);
}

TEST(IncompleteGamma, VectorFormsEqualTheScalarOnes) {
  // Elements on both branches, x = 0, and ones that need many rounds.
  const std::vector<float> a = {0.5f, 1.0f, 2.5f, 3.0f, 40.0f, 0.7f};
  const std::vector<float> x = {0.1f, 3.0f, 0.0f, 2.9f, 38.0f, 12.0f};
  const std::vector<float> p = gammp_v(a, x);
  // The series and the fraction each on the elements of its own branch.
  std::vector<float> xs(a.size(), 0.0f), xc(a.size(), 0.0f);
  for (size_t i = 0; i < a.size(); ++i) (x[i] < a[i] + 1.0f ? xs : xc)[i] = x[i];
  std::vector<float> gs(a.size()), gc(a.size() + 1, -1.0f);
  const std::vector<float> s = gser_v(a, xs, gs);
  const std::vector<float> c = gcf_v(a, xc, gc);
  const std::vector<float> lg = gammln_v(a);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(p[i], gammp_s(a[i], x[i])) << i;
    EXPECT_EQ(s[i], gser_s(a[i], xs[i])) << i;
    EXPECT_EQ(c[i], gcf_s(a[i], xc[i])) << i;
    EXPECT_EQ(lg[i], gammln_s(a[i])) << i;
    EXPECT_EQ(gs[i], lg[i]) << i;
    EXPECT_EQ(gc[i], lg[i]) << i;
  }
  EXPECT_EQ(gc.back(), -1.0f);  // a longer output keeps its tail
  EXPECT_EQ(gser_v(a, xs), s);
  EXPECT_EQ(gcf_v(a, xc), c);
}
