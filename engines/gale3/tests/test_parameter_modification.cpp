// The parameter modification: rank-wise correction of the simulated columns
// to the independent models.
#include <cmath>
#include <string>
#include <vector>

#include "common/fixed_format.h"
#include "gale3/parameter_modification.h"
#include "gale3/tests/simulation_test_support.h"

namespace tg::gale3 {
namespace {

using testing::mixed_cdf_double;
using testing::parse_rows;
using testing::Row;
using testing::SimTree;

using testing::kRows;
using testing::ParaRows;

std::string dprma_text(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& row : rows) {
    for (const double v : row) text += fmt_f(v, 15, 9);
    text += '\n';
  }
  return text;
}

std::vector<Row> modify(const SimTree& tree, const std::vector<Row>& rows,
                        const ParaRows& para = kRows, double aDs = 150.0) {
  tree.put("nonODMonly/101nonODMpara.txt", testing::nonodm_para_file(para, aDs));
  tree.put("modified/dprma101.txt", dprma_text(rows));
  ::testing::internal::CaptureStdout();
  modify_params(tree.run);
  ::testing::internal::GetCapturedStdout();
  return parse_rows(tree.get("modified/drc-af101.txt"));
}

// Nine rows in no order, with a tie in the dp column.
const std::vector<Row> kSample = {
    {1.62, 1.80, 1.20, 1.70, 0.10},  {1.35, 1.55, 1.44, 1.20, -0.85},
    {1.80, 1.92, 1.31, 2.10, 0.40},  {1.35, 1.71, 1.52, 1.55, 0.95},
    {1.48, 1.60, 1.28, 1.90, -0.30}, {1.20, 1.99, 1.39, 0.95, 0.60},
    {1.91, 1.50, 1.60, 1.35, -0.05}, {1.55, 1.66, 1.10, 2.30, -1.10},
    {1.70, 1.84, 1.47, 1.62, 0.25},
};

// Ranks of a column, ties broken by the order in which indexx left them is
// not fixed: only strict orders are compared.
void expect_same_strict_order(const std::vector<Row>& in, const std::vector<Row>& out,
                              std::size_t k) {
  for (std::size_t a = 0; a < in.size(); ++a)
    for (std::size_t b = 0; b < in.size(); ++b)
      if (in[a][k] < in[b][k])
        EXPECT_LT(out[a][k], out[b][k]) << "column " << k << " rows " << a << "," << b;
}

// Each corrected column holds its model's quantiles at i/(n+1), placed on
// the rows in the rank order of the simulated values.
TEST(ParameterModification, ColumnsTakeTheirModelQuantilesByRank) {
  SimTree tree;
  const std::vector<Row> out = modify(tree, kSample);
  ASSERT_EQ(out.size(), kSample.size());
  const double n = static_cast<double>(kSample.size());
  for (std::size_t k = 0; k < 5; ++k) {
    expect_same_strict_order(kSample, out, k);
    std::vector<double> sorted;
    for (const Row& r : out) sorted.push_back(r[k]);
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const double p = static_cast<double>(static_cast<float>(i + 1) / static_cast<float>(n + 1));
      if (k < 3) {
        EXPECT_NEAR(mixed_cdf_double(sorted[i], kRows[k]), p, 1e-5) << k << " " << i;
      } else if (k == 3) {
        EXPECT_NEAR(testing::standard_normal_cdf((100 * sorted[i] - 165.0) / 28.0), p, 1e-5) << i;
      } else {
        EXPECT_NEAR(400 * sorted[i], 150.0 * (p * p - p) + 1000.0 * p - 500.0, 1e-6) << i;
      }
    }
  }
  // The tie in dp receives two different values.
  EXPECT_NE(out[1][0], out[3][0]);
}

TEST(ParameterModification, SwappingRowsSwapsResults) {
  SimTree tree;
  const std::vector<Row> out = modify(tree, kSample);
  std::vector<Row> swapped = kSample;
  std::swap(swapped[2], swapped[6]);
  SimTree tree2;
  std::vector<Row> out2 = modify(tree2, swapped);
  std::swap(out2[2], out2[6]);
  EXPECT_EQ(out, out2);
}

TEST(ParameterModification, SingleRowTakesTheMedians) {
  SimTree tree;
  const std::vector<Row> out = modify(tree, {{1.1, 1.2, 1.3, 1.4, 0.5}}, kRows, 200.0);
  ASSERT_EQ(out.size(), 1u);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(mixed_cdf_double(out[0][k], kRows[k]), 0.5, 1e-5);
  EXPECT_EQ(out[0][3], 1.65);
  EXPECT_EQ(out[0][4], -0.125);  // (-aDs / 4) / 400
}

TEST(ParameterModification, LowerLimitOfDp) {
  SimTree tree;
  tree.run.p.DP_MIN = 30.0f;
  const double limit = std::log10(30.0f);
  const std::vector<Row> out = modify(tree, kSample);
  int held = 0;
  for (const Row& r : out) {
    EXPECT_GE(r[0], std::round(limit * 1e9) / 1e9);
    held += std::fabs(r[0] - limit) < 1e-9;
  }
  EXPECT_GT(held, 0);
}

// Lower limits of 0 set no limit: the rows are those of limits far below
// every value, and no logarithm of 0 reaches them.
TEST(ParameterModification, ZeroLowerLimitsSetNone) {
  SimTree none;
  none.run.p.DP_MIN = none.run.p.RM_MIN = none.run.p.CC_MIN = 0.0f;
  SimTree tiny;
  tiny.run.p.DP_MIN = tiny.run.p.RM_MIN = tiny.run.p.CC_MIN = 1e-30f;
  const std::vector<Row> out = modify(none, kSample);
  EXPECT_EQ(out, modify(tiny, kSample));
  for (const Row& r : out)
    for (double v : r) EXPECT_TRUE(std::isfinite(v));
}

// aDs = 0 spreads the distances evenly over (-D, D); a large coefficient
// holds one end at ±D. The unused numbers of the dir row change nothing.
TEST(ParameterModification, DistanceModelAndDirRow) {
  struct Case {
    double aDs;
    double lowest, highest;
  } cases[] = {{0.0, -0.8 * 500, 0.8 * 500}, {-3000.0, 0, 500}, {3000.0, -500, 0}};
  for (const Case& c : cases) {
    SimTree tree;
    const std::vector<Row> out = modify(tree, kSample, kRows, c.aDs);
    double lo = 1e9, hi = -1e9;
    for (const Row& r : out) {
      lo = std::min(lo, 400 * r[4]);
      hi = std::max(hi, 400 * r[4]);
    }
    if (c.aDs == 0.0) {
      EXPECT_NEAR(lo, c.lowest, 1e-4);
      EXPECT_NEAR(hi, c.highest, 1e-4);
    } else if (c.aDs < 0) {
      EXPECT_EQ(hi, 500.0);
    } else {
      EXPECT_EQ(lo, -500.0);
    }
  }
  SimTree a, b;
  ParaRows other = kRows;
  other[3] = {28.0, 165.0, 3.0, 50.0, 0.9};
  EXPECT_EQ(modify(a, kSample), modify(b, kSample, other));
}

TEST(ParameterModification, EmptySampleGivesEmptyResult) {
  SimTree tree;
  modify(tree, {});
  EXPECT_TRUE(tree.has("modified/drc-af101.txt"));
  EXPECT_EQ(tree.get("modified/drc-af101.txt"), "");
}

// A missing or unreadable input stops the run naming it; nothing is created
// in its place.
TEST(ParameterModificationDeathTest, MissingOrBadInputsStop) {
  const std::string para = testing::nonodm_para_file(kRows, 0);
  {
    SimTree tree;
    tree.put("modified/dprma101.txt", dprma_text(kSample));
    EXPECT_STOP(modify_params(tree.run), 1, "nonODMonly/101nonODMpara.txt");
    EXPECT_FALSE(tree.has("modified/drc-af101.txt"));
  }
  {
    SimTree tree;
    tree.put("nonODMonly/101nonODMpara.txt", "");
    tree.put("modified/dprma101.txt", dprma_text(kSample));
    EXPECT_STOP(modify_params(tree.run), 1, "nonODMonly/101nonODMpara.txt");
  }
  {
    SimTree tree;
    tree.put("nonODMonly/101nonODMpara.txt",
             para.substr(0, para.find('\n', para.find('\n') + 1) + 1));
    tree.put("modified/dprma101.txt", dprma_text(kSample));
    EXPECT_STOP(modify_params(tree.run), 2, "nonODMonly/101nonODMpara.txt");
  }
  {
    SimTree tree;
    tree.put("nonODMonly/101nonODMpara.txt", para);
    EXPECT_STOP(modify_params(tree.run), 1, "modified/dprma101.txt");
    EXPECT_FALSE(tree.has("modified/dprma101.txt"));
    EXPECT_FALSE(tree.has("modified/drc-af101.txt"));
  }
  {
    SimTree tree;
    tree.put("nonODMonly/101nonODMpara.txt", para);
    tree.put("modified/dprma101.txt", dprma_text(kSample) + "    1.500000000    abc\n");
    EXPECT_STOP(modify_params(tree.run), 2, "modified/dprma101.txt line 10");
  }
}

}  // namespace
}  // namespace tg::gale3
