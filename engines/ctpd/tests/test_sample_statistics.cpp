#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ctpd/sample_statistics.h"

using namespace tg::ctpd;

namespace {

TEST(CtpdStatistics, MeansScalesAndHistogram) {
  const std::vector<float> x{1, 2, 4};
  EXPECT_FLOAT_EQ(arithmetic_mean(x), 7.0f / 3.0f);
  EXPECT_FLOAT_EQ(geometric_mean(x), 2);  // cube root of 8

  std::vector<float> a{1, 1, 2, 4};
  normalize_unit_sum(a);
  EXPECT_FLOAT_EQ(a[3], 0.5f);
  std::vector<float> zeros{0, 0, 0};
  normalize_unit_sum(zeros);
  EXPECT_EQ(zeros, (std::vector<float>{0, 0, 0}));

  std::vector<float> r(3);
  int_to_real_2d(std::vector<int32_t>{1, -2, 3}, r);
  EXPECT_EQ(r, (std::vector<float>{1, -2, 3}));

  float v = 5;
  bool ok = false;
  check_and_scale(v, 1, 2, 10, 0, ok);
  EXPECT_TRUE(ok);
  EXPECT_FLOAT_EQ(v, 11);
  v = 20;
  check_and_scale(v, 1, 2, 10, 0, ok);  // out of range: still scaled
  EXPECT_FALSE(ok);
  EXPECT_FLOAT_EQ(v, 41);

  // k = 1 is the exponential density exp(-x / c) / c.
  EXPECT_NEAR(weibull_pdf(2, 4, 1), 0.25f * std::exp(-0.5f), 1e-7);
  // k = 2, c = 1, x = 1: 2 exp(-1).
  EXPECT_NEAR(weibull_pdf(1, 1, 2), 2 * std::exp(-1.0f), 1e-6);

  // 2 x 3 table, a-edges 0 10 20, b-edges 0 1 2 3.
  const std::vector<float> A{0, 10, 20}, B{0, 1, 2, 3};
  std::vector<int32_t> counts(6, 0);
  add_to_joint_histogram(counts, 2, A, 3, B, 0.5f, 5);  // cell (1,1)
  add_to_joint_histogram(counts, 2, A, 3, B, 1.0f,
                         10);  // a on an edge: cell below; b on an inner edge: split
  add_to_joint_histogram(counts, 2, A, 3, B, 7.0f, 15);  // b above B(nj): last cell
  add_to_joint_histogram(counts, 2, A, 3, B, 0.0f, 15);  // b on the first edge: cell 1, weight 2
  add_to_joint_histogram(counts, 2, A, 3, B, 0.5f, 0);   // a on A(1): outside, not counted
  // counts(i, j) at (i-1) + (j-1) * 2
  EXPECT_EQ(counts, (std::vector<int32_t>{2 + 1, 2, 1, 0, 0, 2}));
}

}  // namespace
