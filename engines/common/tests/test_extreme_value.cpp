/*
 * Compares the mean, deviation and Gumbel routines with values worked out by hand, and pins down
 * what they give for empty or invalid counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/extreme_value.h"
#include "common/testkit/testkit.h"

using namespace tg;

TEST(ExtremeValue, MeanAndDeviationDivideByN) {
  EXPECT_EQ(array_mean({}), 0.0f);
  EXPECT_EQ(array_rms_dev({}), 0.0f);
  const std::vector<float> one = {3.5f};
  EXPECT_EQ(array_mean(one), 3.5f);
  EXPECT_EQ(array_rms_dev(one), 0.0f);
  const std::vector<float> four = {1, 2, 3, 4};
  EXPECT_EQ(array_mean(four), 2.5f);
  EXPECT_ULP_NEAR(array_rms_dev(four), std::sqrt(1.25f), 1);  // sqrt(1.25): divides by n, not n - 1
}

TEST(ExtremeValue, GumbelVariates) {
  struct Case {
    int32_t n, i;  // i < 0: return-period form with T = n
    float F;
    float y;
  };
  // The return-period form uses F = 1 - 1/T: 100 gives 0.99, while 1 gives 0 and so minus
  // infinity. The plotting form uses i / (n + 1), here 9 / 10.
  const float inf = std::numeric_limits<float>::infinity();
  // y = -ln(-ln F) in closed form: 4.600149 for F = 0.99, 2.250367 for 0.9.
  const Case cases[] = {
      {100, -1, 0.99f, 4.600149f}, {1, -1, 0.0f, -inf}, {0, -1, 0.0f, 0.0f}, {-5, -1, 0.0f, 0.0f},
      {9, 9, 0.9f, 2.250367f},     {0, 3, 0.0f, 0.0f},  {9, 0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // Starting at -1 proves that invalid input sets both results to 0.
    float F = -1, y = -1;
    if (c.i < 0) {
      gumbel_variate_rp(c.n, F, y);
    } else {
      gumbel_variate_pp(c.n, c.i, F, y);
    }
    EXPECT_EQ(F, c.F) << c.n << " " << c.i;
    // A relative difference between infinities is not a number, so they are compared directly.
    if (std::isinf(c.y)) {
      EXPECT_EQ(y, c.y);
    } else {
      EXPECT_REL_NEAR(y, c.y, 1e-6);  // single-precision logarithms
    }
  }
}

TEST(ExtremeValue, CountErrorAndQuantileVariance) {
  EXPECT_EQ(sigma_n_period(21), 0.0004f + 0.031f);
  EXPECT_NEAR(sigma_n_period(47), 0.0310022f, 1e-7);
  // With the first and last arguments equal only 3 * 3 / 40 remains; one apart, both further terms
  // count in full.
  EXPECT_EQ(gumbel_quantile_var(1.7f, 40, 3.0f, 1.7f), 9.0f / 40.0f);
  EXPECT_NEAR(gumbel_quantile_var(2.7f, 40, 3.0f, 1.7f), 9.0 / 40 * (1 + 0.885 + 0.6687), 1e-6);
}
