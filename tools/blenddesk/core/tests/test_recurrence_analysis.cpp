// The recurrence row of a table, the direction averaged around it, and the
// uncertainty inputs of a site.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tools/blenddesk/core/recurrence_analysis.h"

namespace {

using namespace tg::blenddesk;

ResultRow Row(double U, double direction, double F_T) {
  ResultRow r;
  r.U = U;
  r.Direction = direction;
  r.Pairs[0] = {F_T, 10.0 * F_T};
  return r;
}

// Difference of two directions, degrees in [0, 180].
double AngleBetween(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

TEST(RecurrenceAnalysis, RecurrenceRowOfTheTyphoonColumn) {
  // R = 50, target F = 0.98: the first row above it is row 2, so the row
  // before it, row 1; row 0 is never tried.
  const struct {
    std::vector<double> F;
    int index, next;
  } cases[] = {
      {{0.5, 0.97, 0.985, 0.99}, 1, 2},
      {{0.99, 0.5, 0.97, 0.975}, 3, 3},  // none above (row 0 not tried): the last row
      {{0.5, 0.9, 999.0}, 2, 2},         // 999 has no value, never a crossing
      {{0.5}, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<ResultRow> rows;
    for (std::size_t i = 0; i < c.F.size(); ++i) rows.push_back(Row(20.0 + i, 10.0 * i, c.F[i]));
    CompositionRun run;
    ASSERT_TRUE(AnalyseResultTable(rows, run, 0.0));
    EXPECT_EQ(run.N, static_cast<int>(rows.size()));
    EXPECT_EQ(run.Points[0].Index, c.index) << c.F[0];
    EXPECT_DOUBLE_EQ(run.Points[0].F, c.F[c.index]);
    EXPECT_DOUBLE_EQ(run.Points[0].Y, 10.0 * c.F[c.index]);
    EXPECT_DOUBLE_EQ(run.Points[0].U, 20.0 + c.index);
    EXPECT_EQ(run.NextPoints[0].Index, c.next);
    EXPECT_DOUBLE_EQ(run.NextPoints[0].Theta, 10.0 * c.next);
    // Um = 0: the averaged direction is the row's own.
    EXPECT_DOUBLE_EQ(run.Points[0].Theta, run.RawPoints[0].Theta);
    // Kinds E and C hold F = 0 everywhere: the last row.
    EXPECT_EQ(run.Points[1].Index, static_cast<int>(rows.size()) - 1);
  }
}

TEST(RecurrenceAnalysis, EmptyTableSetsOnlyN) {
  CompositionRun run;
  run.Points[0].U = 5.0;
  EXPECT_FALSE(AnalyseResultTable({}, run, 1.0));
  EXPECT_EQ(run.N, 0);
  EXPECT_DOUBLE_EQ(run.Points[0].U, 5.0);
}

TEST(RecurrenceAnalysis, AverageDirectionWindow) {
  const struct {
    std::vector<ResultRow> rows;
    int index;
    double Um, expected;
  } cases[] = {
      // 31.0 lies above 30.4 + 0.5: rows 0 and 1, 350 and 10 average to 0.
      {{Row(30.0, 350, 0), Row(30.4, 10, 0), Row(31.0, 20, 0)}, 1, 1.0, 0.0},
      // The same with a negative range: its size counts.
      {{Row(30.0, 350, 0), Row(30.4, 10, 0), Row(31.0, 20, 0)}, 1, -1.0, 0.0},
      // No neighbour within +-0.5: the row's own direction.
      {{Row(10.0, 0, 0), Row(20.0, 90, 0), Row(30.0, 180, 0)}, 1, 1.0, 90.0},
      // Each walk stops at the first row outside: 29.0 hides 29.9 below it.
      {{Row(29.9, 200, 0), Row(29.0, 300, 0), Row(30.0, 90, 0), Row(30.2, 90, 0)}, 2, 1.0, 90.0},
      // Um = 0: the row's own direction.
      {{Row(30.0, 350, 0), Row(30.4, 10, 0)}, 1, 0.0, 10.0},
      // 90 and 180 average to 135.
      {{Row(30.0, 90, 0), Row(30.4, 180, 0)}, 0, 1.0, 135.0},
  };
  for (const auto& c : cases) {
    const double theta = AverageDirection(c.rows, c.index, c.Um);
    EXPECT_GE(theta, 0.0);
    EXPECT_LT(theta, 360.0);
    EXPECT_LT(AngleBetween(theta, c.expected), 1e-9) << theta << " vs " << c.expected;
  }
  const std::vector<ResultRow> rows = {Row(30.0, 350, 0)};
  EXPECT_EQ(AverageDirection(rows, 1, 1.0), 0.0);
  EXPECT_EQ(AverageDirection(rows, -1, 1.0), 0.0);
  EXPECT_EQ(AverageDirection({}, 0, 1.0), 0.0);
}

TEST(RecurrenceAnalysis, AnalysedPointsTakeTheAveragedDirection) {
  std::vector<ResultRow> rows = {Row(30.0, 350, 0.5), Row(30.4, 10, 0.97), Row(31.0, 20, 0.99)};
  CompositionRun run;
  ASSERT_TRUE(AnalyseResultTable(rows, run, 1.0));
  EXPECT_EQ(run.Points[0].Index, 1);
  EXPECT_LT(AngleBetween(run.Points[0].Theta, 0.0), 1e-9);
  EXPECT_DOUBLE_EQ(run.RawPoints[0].Theta, 10.0);
  EXPECT_DOUBLE_EQ(run.NextPoints[0].Theta, 20.0);
}

TEST(RecurrenceAnalysis, UncertaintyInputsOfASite) {
  CompositionSiteEntry site;
  site.Label = "A";
  YmaxData ymax;
  ymax.Parameters[0] = {9, 29.0, 6.5, 120.0};
  ymax.Parameters[1] = {10, 18.5, 3.25, 295.0};

  // A table that could not be read leaves the run at its defaults.
  CompositionSite s = MakeUncertaintySite(site, kMethodMcs, ymax, 24.0, true);
  EXPECT_EQ(s.component[0].N, 10000);
  EXPECT_EQ(s.component[0].u, 0.0);
  EXPECT_EQ(s.component[0].u_result, 0.0);  // considered: the engine computes it
  EXPECT_EQ(s.composition_result_file, "A_Composition.csv");

  CompositionRun& run = site.Runs[kMethodMcp];
  run.N = 40;
  run.RecurrencePeriod = 100;
  run.Points[0] = {3, 0.99, 4.6, 35.5, 130.0};
  run.Points[1] = {39, 1.0, 9.0, 60.0, 10.0};
  run.Points[2] = {5, 0.99, 4.6, 36.0, 140.0};
  s = MakeUncertaintySite(site, kMethodMcp, ymax, 24.0, false);
  EXPECT_EQ(s.label, "A");
  EXPECT_EQ(s.composition_result_file, "A_ModifiedGumbel.csv");
  EXPECT_EQ(s.R, 100);
  EXPECT_DOUBLE_EQ(s.Y, 4.6);
  EXPECT_DOUBLE_EQ(s.Theta_d, 130.0);
  const SiteComponent expected[3] = {
      // N, Sigma_N, theta_d, average_v, u, Sigma_U, u_result
      {40, 6.5, 130.0, 29.0, 35.5, 0.0, 35.5},
      {10, 3.25, 295.0, 18.5, 24.0, 0.0, 24.0},  // from the seasonal maxima and U_E
      {40, 0.0, 140.0, 0.0, 36.0, 0.0, 36.0},    // parameter entry 2 holds zeros
  };
  for (int c = 0; c < 3; ++c) EXPECT_EQ(s.component[c], expected[c]) << c;
  EXPECT_DOUBLE_EQ(s.U_C, 35.5);
  EXPECT_EQ(s.Sigma_C, 0.0);
  EXPECT_EQ(s.Alpha, 0.0);
}

}  // namespace
