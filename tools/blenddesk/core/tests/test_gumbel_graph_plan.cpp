// The numbers behind the Gumbel graphs: the return-period scale, the axis
// labels, curve runs, the selected series and the graph list's pages.
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tools/blenddesk/core/gumbel_graph_plan.h"

namespace {

using namespace tg::blenddesk;

TEST(GumbelGraphPlan, ReturnPeriodScaleFromTwoToTwoThousandYears) {
  const std::vector<ReturnPeriodMark> scale = BuildReturnPeriodScale();
  ASSERT_EQ(scale.size(), 10u);
  const int periods[] = {2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(scale[i].R, periods[i]);
  // -ln(-ln 0.5) = -ln 0.693147 = 0.366513; -ln(-ln 0.9995) = -ln 5.00125e-4
  // = 7.600652 (by hand, checked with Python's math.log).
  EXPECT_NEAR(scale.front().Y, 0.366513, 1e-6);
  EXPECT_NEAR(scale.back().F, 0.9995, 1e-12);
  EXPECT_NEAR(scale.back().Y, 7.600652, 1e-6);
}

TEST(GumbelGraphPlan, AxisTicksDoubleTheStepOnceFromTenOn) {
  struct Case {
    double lo, hi, step;
    double wantStep;
    int wantN;
  };
  const Case cases[] = {
      {-2, 8, 2, 2, 5},    // the x axis of a load: labels -2 .. 8
      {0, 60, 10, 10, 6},  // the y axis of a load: labels 0 .. 60
      {0, 30, 2, 4, 7},    // n = 15: step 4, labels 0 .. 28
      {0, 20, 2, 4, 5},    // n = 10 exactly is doubled too
      {0, 90, 5, 10, 9},   // n = 18 doubled, 9 stays
      {0, 10, 0, 0, 0},    // no step: the one value lo
  };
  for (const Case& c : cases) {
    const AxisTicks t = PlanAxisTicks(c.lo, c.hi, c.step);
    EXPECT_EQ(t.Step, c.wantStep) << c.lo << ".." << c.hi << " by " << c.step;
    EXPECT_EQ(t.N, c.wantN) << c.lo << ".." << c.hi << " by " << c.step;
  }
}

ResultRow Row(double u, double yT, double yE = kNoVariate) {
  ResultRow r;
  r.U = u;
  r.Pairs[0].Y = yT;
  r.Pairs[1].Y = yE;
  return r;
}

TEST(GumbelGraphPlan, CurveRunsEndAtMissingVariates) {
  const std::vector<ResultRow> rows = {Row(10, 1.0),   Row(11, 999.0), Row(12, 2.0),
                                       Row(13, 999.0), Row(14, 3.0),   Row(15, 4.0)};
  const auto runs = CurveRuns(rows, 0);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].size(), 1u);
  EXPECT_EQ(runs[1].size(), 1u);  // the single row between two gaps
  ASSERT_EQ(runs[2].size(), 2u);
  EXPECT_EQ(runs[2][1].Y, 4.0);
  EXPECT_EQ(runs[2][1].U, 15.0);
  EXPECT_TRUE(CurveRuns(rows, 1).empty());  // no EC variate in any row
}

TEST(GumbelGraphPlan, SelectedSeriesIsTheOneOnOrTheCombined) {
  using T = std::array<bool, 3>;
  EXPECT_EQ(SelectedSeries(T{false, false, false}), -1);
  EXPECT_EQ(SelectedSeries(T{true, false, false}), 0);
  EXPECT_EQ(SelectedSeries(T{false, true, false}), 1);
  EXPECT_EQ(SelectedSeries(T{false, false, true}), 2);
  EXPECT_EQ(SelectedSeries(T{true, true, false}), 2);
  EXPECT_EQ(SelectedSeries(T{true, true, true}), 2);
}

TEST(GumbelGraphPlan, PagesOfNineGraphs) {
  struct Case {
    int sites, page;
    int pages, current, first, count;
  };
  const Case cases[] = {
      {9, 1, 1, 1, 0, 9},   {10, 1, 2, 1, 0, 9}, {10, 2, 2, 2, 9, 1},
      {18, 2, 2, 2, 9, 9},  {0, 1, 1, 1, 0, 0},  {10, 0, 2, 1, 0, 9},  // a page below 1 is page 1
      {10, 3, 2, 3, 18, 0},  // past the last page: no graph
  };
  for (const Case& c : cases) {
    const GraphPage p = PlanGraphPage(c.sites, c.page);
    EXPECT_EQ(p.PageCount, c.pages) << c.sites << " sites, page " << c.page;
    EXPECT_EQ(p.CurrentPage, c.current) << c.sites << " sites, page " << c.page;
    EXPECT_EQ(p.First, c.first) << c.sites << " sites, page " << c.page;
    EXPECT_EQ(p.Count, c.count) << c.sites << " sites, page " << c.page;
  }
}

}  // namespace
