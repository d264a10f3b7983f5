#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "gale3/statistics.h"

using namespace tg::gale3;
using V = std::vector<double>;

TEST(Statistics, DescriptiveValues) {
  EXPECT_EQ(median_sorted(V{1, 2, 3, 4}), 2.5);
  EXPECT_EQ(median_sorted(V{1, 2, 3}), 2.0);
  EXPECT_EQ(median_sorted(V{7}), 7.0);
  EXPECT_EQ(median_sorted(V{}), 0.0);

  EXPECT_EQ(mode_value(V{3, 1, 1, 3}), 3.0);  // ties go to the value seen first
  EXPECT_EQ(mode_value(V{5, 2, 7}), 5.0);
  EXPECT_EQ(mode_value(V{2, 4, 4}), 4.0);
  EXPECT_EQ(mode_value(V{}), 0.0);

  EXPECT_EQ(sample_variance(V{5}), 0.0);
  EXPECT_EQ(std_dev(V{5}), 0.0);
  EXPECT_DOUBLE_EQ(sample_variance(V{1, 2, 3, 4}), 5.0 / 3.0);
  // The square root is taken in single precision.
  EXPECT_EQ(std_dev(V{1, 2, 3, 4}), static_cast<double>(std::sqrt(static_cast<float>(5.0 / 3.0))));
  EXPECT_NEAR(std_dev(V{1, 2, 3, 4}), 1.2909944, 1e-7);
  // Equal values whose variance rounds below zero have no spread, not NaN.
  const V equal(7, 33.3);
  ASSERT_LT(sample_variance(equal), 0.0);
  EXPECT_EQ(std_dev(equal), 0.0);

  // Divisor n for the covariance, n - 1 for the variance.
  EXPECT_DOUBLE_EQ(covariance_xy(V{1, 2, 3}, V{1, 2, 3}), 2.0 / 3.0);
  EXPECT_EQ(sample_variance(V{1, 2, 3}), 1.0);
  EXPECT_DOUBLE_EQ(mean_x(V{1, 2, 6}), 3.0);
  EXPECT_DOUBLE_EQ(mean_x2(V{1, 2, 6}), 41.0 / 3.0);
}

TEST(Statistics, ShapeMeasures) {
  EXPECT_EQ(kurtosis(V{1, 2, 3}), 0.0);
  EXPECT_EQ(skewness(V{1, 2}), 0.0);
  EXPECT_NEAR(skewness(V{1, 2, 3}), 0.0, 1e-15);
  // Values of the formulas with s = 3.5355339 (the single-precision std_dev).
  EXPECT_NEAR(kurtosis(V{1, 2, 3, 4, 10}), 3.152000011398755, 1e-12);
  EXPECT_NEAR(skewness(V{1, 2, 3, 4, 10}), 1.6970562761486685, 1e-12);
}

TEST(Statistics, CorrelationCoefficient) {
  EXPECT_DOUBLE_EQ(correl_coef(V{1, 2, 3}, V{2, 4, 6}), 1.0);
  EXPECT_DOUBLE_EQ(correl_coef(V{1, 2, 3}, V{3, 2, 1}), -1.0);
  EXPECT_EQ(correl_coef(V{}, V{}), 0.0);
  EXPECT_EQ(correl_coef(V{1, 1, 1}, V{1, 2, 3}), 0.0);
}

TEST(Statistics, LeastSquaresLineInSinglePrecision) {
  const V x{0.1, 0.2, 0.3, 0.4}, y{1.3, 1.5, 1.65, 1.9};
  // Sums and formula rounded to float: 1.9500012 and 1.0999999, not the
  // double-precision 1.95 and 1.1.
  EXPECT_EQ(ls_slope(y, x), 1.9500012397766113);
  EXPECT_EQ(ls_intercept(y, x), 1.0999999046325684);
}

TEST(Statistics, MatrixProduct) {
  // Column-major: A = [1 2; 3 4], B = [0.1 0; 0 1].
  const V a{1, 3, 2, 4}, b{0.1, 0, 0, 1};
  V c(4, -9);
  ASSERT_EQ(mat_mul(a, 2, 2, b, 2, 2, c), 0);
  // Sums kept in single precision.
  EXPECT_EQ(c[0], static_cast<double>(0.1f));
  EXPECT_EQ(c[1], static_cast<double>(static_cast<float>(0.3)));
  EXPECT_EQ(c[2], 2.0);
  EXPECT_EQ(c[3], 4.0);

  // A 2×3 by a 2×2 matrix is refused and C stays as it was.
  const V a23{1, 2, 3, 4, 5, 6};
  V untouched(4, -9);
  testing::internal::CaptureStdout();
  EXPECT_EQ(mat_mul(a23, 2, 3, b, 2, 2, untouched), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "配列1 の列数と 配列2 の行数が等しくありません。"),
            std::string::npos);
  EXPECT_EQ(untouched, V(4, -9));
}
