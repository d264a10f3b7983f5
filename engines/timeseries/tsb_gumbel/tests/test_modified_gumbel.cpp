// The modified Gumbel table: grid, inserted rows, sort and the toolkit.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixed_format.h"
#include "timeseries/tsb_gumbel/modified_gumbel.h"

namespace {

using tg::ts::r_param;
using tg::ts::r_param_table;

// Reference values below are from an independent single-precision
// computation of the table for N = 10 and these eight speeds.
const std::vector<float> kSpeeds = {20, 22, 25, 27, 30, 33, 35, 40};

TEST(ModifiedGumbel, TenYearsEightSpeedsMatchesReference) {
  r_param_table t;
  ASSERT_EQ(tg::ts::modified_gumbel_table(10, kSpeeds, 50.0f, t), 0);
  ASSERT_EQ(t.size(), 112u);
  // Sorted: the first 20 rows are the downward sweep (F below F0 = 0.2), then
  // the anchor at F0.
  int downward = 0;
  for (const r_param& r : t) downward += r.F < 0.2f ? 1 : 0;
  EXPECT_EQ(downward, 20);
  EXPECT_FLOAT_EQ(t[20].F, 0.2f);
  EXPECT_EQ(t[20].U, 0.0f);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(t[i].U, 0.0f);
    EXPECT_EQ(t[i].Fnon0, 1.0e-30f);
    EXPECT_EQ(t[i].Ynon0, 999.0f);
  }
  // Row 109 (1-based) is the inserted R = 50 row.
  EXPECT_EQ(t[108].R, 50.0f);
  EXPECT_FLOAT_EQ(t[108].F, 0.98f);
  EXPECT_EQ(tg::fmt_f(double(t[108].U), 15, 7), "     44.3772774");
  // The 10000 row is always there; the last row sits at the cap.
  bool has_10000 = false;
  for (const r_param& r : t) has_10000 = has_10000 || r.R == 10000.0f;
  EXPECT_TRUE(has_10000);
  EXPECT_EQ(t.back().R, 100462.375f);
  EXPECT_EQ(t.back().F, std::nextafter(0.99999f, 2.0f));
  for (std::size_t i = 1; i < t.size(); ++i) EXPECT_LE(t[i - 1].R, t[i].R) << i;
}

TEST(ModifiedGumbel, EveryYearWithAnEventHasNoDownwardRows) {
  // n = N: F0 = 0, anchor R = 1, F = 0, Y keeps 999; the speed at F = 0.001
  // (mean - 1.957 sigma = 29 - 12.45 > 0) is positive, so the first upward
  // row is at 0.001.
  r_param_table t;
  ASSERT_EQ(tg::ts::modified_gumbel_table(8, kSpeeds, 50.0f, t), 0);
  EXPECT_EQ(t[0].R, 1.0f);
  EXPECT_EQ(t[0].F, 0.0f);
  EXPECT_EQ(t[0].Y, 999.0f);
  EXPECT_EQ(t[0].U, 0.0f);
  EXPECT_FLOAT_EQ(t[1].F, 0.001f);
  EXPECT_GT(t[1].U, 0.0f);
}

TEST(ModifiedGumbel, FirstUpwardRowMovesUpWhenTheSpeedThereIsNotPositive) {
  // mean / sigma = 19.1 / 10 = 1.91: the speed is negative at F = 0.001
  // (mean - 1.957 sigma) and positive at 0.002 (mean - 1.874 sigma).
  const std::vector<float> spread = {9.1f, 29.1f};
  r_param_table t;
  ASSERT_EQ(tg::ts::modified_gumbel_table(2, spread, 50.0f, t), 0);
  EXPECT_EQ(t[0].F, 0.0f);
  EXPECT_FLOAT_EQ(t[1].F, 0.002f);
  EXPECT_GT(t[1].U, 0.0f);
}

TEST(ModifiedGumbel, RowsWithANegativeSpeedAreLeftOut) {
  // Mean 21, sigma 27.58: the speed is 0 at the reduced variate
  // 0.5772 - 21 x 1.28255 / 27.58 = -0.399, F = 0.2251. The grid rows below
  // (0.002 ... 0.221) would be negative; the first row kept is 0.231.
  const std::vector<float> wide = {1, 2, 60};
  r_param_table t;
  ASSERT_EQ(tg::ts::modified_gumbel_table(3, wide, 50.0f, t), 0);
  EXPECT_EQ(t[0].F, 0.0f);  // the anchor at F0, speed 0
  EXPECT_NEAR(t[1].F, 0.231f, 1e-5f);
  for (const r_param& r : t) EXPECT_GE(r.U, 0.0f) << r.F;
  bool has_50 = false;
  for (const r_param& r : t) has_50 = has_50 || r.R == 50.0f;
  EXPECT_TRUE(has_50);
}

TEST(ModifiedGumbel, PeriodOnTheGridIsNotInsertedTwice) {
  r_param_table with_rp, without;
  tg::ts::modified_gumbel_table(10, kSpeeds, 10000.0f, with_rp);
  tg::ts::modified_gumbel_table(10, kSpeeds, 50.0f, without);
  EXPECT_EQ(with_rp.size(), without.size() - 1);
}

TEST(ModifiedGumbel, NoSpeedsLeavesTheTableAlone) {
  r_param_table t(2);
  EXPECT_EQ(tg::ts::modified_gumbel_table(10, {}, 50.0f, t), -1);
  EXPECT_EQ(t.size(), 2u);
}

TEST(ModifiedGumbel, Toolkit) {
  r_param_table a, b;
  r_param r;
  r.R = 3;
  EXPECT_EQ(tg::ts::r_param_append(a, r), 0);
  r.R = 1;
  tg::ts::r_param_append(b, r);
  r.R = NAN;
  tg::ts::r_param_append(b, r);
  EXPECT_EQ(tg::ts::r_param_merge(a, b), 0);
  ASSERT_EQ(a.size(), 3u);
  tg::ts::r_param_sort(a);
  EXPECT_EQ(a[0].R, 1.0f);  // 3 and 1 swap; the NaN row never moves
  EXPECT_EQ(a[1].R, 3.0f);
  EXPECT_TRUE(std::isnan(a[2].R));
  tg::ts::r_param_reset(a);
  EXPECT_EQ(a[1].F, 999.0f);
  EXPECT_EQ(tg::ts::r_param_alloc(4, a), 0);
  EXPECT_EQ(a.size(), 4u);
  EXPECT_EQ(tg::ts::r_param_alloc(0, a), 0);
  EXPECT_TRUE(a.empty());
  tg::ts::r_param_append(a, r);
  EXPECT_EQ(tg::ts::r_param_free(a), 0);
  EXPECT_TRUE(a.empty());
}

}  // namespace
