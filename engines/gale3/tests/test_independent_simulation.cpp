// The independent random generation.
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "gale3/independent_simulation.h"
#include "gale3/mixed_distribution.h"
#include "gale3/tests/simulation_test_support.h"

namespace tg::gale3 {
namespace {

using testing::mixed_cdf_double;
using testing::parse_counts;
using testing::parse_rows;
using testing::Row;
using testing::SimTree;

using testing::kRows;
using testing::ParaRows;

// One simulated run read back from its output files: counts holds one entry per simulated year,
// rows one entry per generated typhoon, so the sum of counts has to equal the number of rows.
struct SimRun {
  std::vector<int> counts;
  std::vector<Row> rows;
};

// Writes the rate and the parameter file first, because nonODMranMain reads both from the folders
// it is given, then runs it and parses the two files it leaves. Console output is captured only to
// keep the test log quiet. The tree belongs to the caller, so a test can set parameters or plant
// old files beforehand and read the raw output afterwards.
SimRun simulate(const SimTree& tree, double rate, const ParaRows& rows, double aDs, int32_t years) {
  tree.put("step5/Oc101.txt", " Oc\n" + std::to_string(rate) + "\n");
  tree.put("nonODMonly/101nonODMpara.txt", testing::nonodm_para_file(rows, aDs));
  ::testing::internal::CaptureStdout();
  nonODMranMain(tree.run, years, tree.at("step5/"), tree.at("nonODMonly/"));
  ::testing::internal::GetCapturedStdout();
  return {parse_counts(tree.get("TyphoonNumber101.txt")),
          parse_rows(tree.get("nonODMonly/dprma101.txt"))};
}

// Many years: the mean count estimates the rate, and every column follows
// its own model (the distance with aDs = 0 is uniform over ±DS_MIN).
TEST(NonOdmSimulation, CountsAndMarginsFollowTheModels) {
  SimTree tree;
  const int32_t years = 20000;
  const SimRun r = simulate(tree, 2.6, kRows, 0.0, years);
  ASSERT_EQ(r.counts.size(), static_cast<std::size_t>(years));
  // Checked with ASSERT because the mean below is taken from the row total and is only meaningful
  // if both files agree.
  ASSERT_EQ(static_cast<std::size_t>(std::accumulate(r.counts.begin(), r.counts.end(), 0)),
            r.rows.size());
  // For Poisson counts the variance equals the mean, so the mean of 20000 years has a standard
  // error of sqrt(2.6 / 20000), about 0.0114. Four of these allow roughly 2.554 to 2.646.
  EXPECT_NEAR(static_cast<double>(r.rows.size()) / years, 2.6, 4.0 * std::sqrt(2.6 / years));

  std::array<std::vector<double>, 5> column;
  for (const Row& x : r.rows)
    for (std::size_t k = 0; k < 5; ++k) column[k].push_back(x[k]);
  const double limit = testing::ks_limit(r.rows.size());
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_LT(
        testing::ks_distance(column[k], [&](double v) { return mixed_cdf_double(v, kRows[k]); }),
        limit)
        << "column " << k + 1;
  }
  // The fourth column is stored divided by 100: a value of 1.65 becomes 165, the mean, where the
  // distribution function is 0.5.
  EXPECT_LT(testing::ks_distance(
                column[3],
                [&](double v) { return testing::standard_normal_cdf((100 * v - 165.0) / 28.0); }),
            limit);
  // The fifth column is stored divided by 400. With limits of ±500 a value of -1.25 maps to 0, 0
  // to 0.5 and 1.25 to 1.
  EXPECT_LT(testing::ks_distance(
                column[4], [&](double v) { return std::clamp((400 * v + 500) / 1000, 0.0, 1.0); }),
            limit);
  // The clamp above would hide values outside the range, so the ends are checked separately.
  EXPECT_GT(*std::min_element(column[4].begin(), column[4].end()), -1.25);
  EXPECT_LT(*std::max_element(column[4].begin(), column[4].end()), 1.25);
}

// A coefficient beyond 2 DS_MIN drives the quadratic past one end, where the
// rows are held at that end.
TEST(NonOdmSimulation, DistanceHeldAtDsMin) {
  struct Case {
    double aDs;
    // The expected end in file units: -300 / 400 = -0.75 for a positive coefficient, +0.75 for a
    // negative one.
    double held;
  } cases[] = {{1500.0, -300.0 / 400}, {-1500.0, 300.0 / 400}};
  for (const Case& c : cases) {
    SimTree tree;
    tree.run.p.DS_MIN = 300.0f;
    const SimRun r = simulate(tree, 5.0, kRows, c.aDs, 200);
    int held = 0;
    for (const Row& x : r.rows) {
      EXPECT_LE(std::fabs(x[4]), 0.75);
      // Exact comparison works because 0.75 has an exact binary form; each match adds 1.
      held += x[4] == c.held;
    }
    EXPECT_GT(held, 0) << c.aDs;
  }
}

TEST(NonOdmSimulation, RateZeroReplacesEarlierFiles) {
  SimTree tree;
  tree.put("nonODMonly/dprma101.txt", "old\n");
  const SimRun r = simulate(tree, 0.0, kRows, 0.0, 50);
  EXPECT_EQ(r.counts, std::vector<int>(50, 0));
  EXPECT_EQ(tree.get("TyphoonNumber101.txt").substr(0, 8), "  0\n  0\n");
  EXPECT_EQ(tree.get("nonODMonly/dprma101.txt"), "");
}

// The engine's own generator repeats for a seed; the unused numbers of the
// dir row change nothing.
TEST(NonOdmSimulation, RepeatsForTheSameSeedAndIgnoresTheDirWeight) {
  std::string rows[2];
  for (int k = 0; k < 2; ++k) {
    SimTree tree(0);
    ParaRows para = kRows;
    // Only the last three numbers differ between the two runs; the deviation 28 and mean 165 stay
    // as the margin test expects them.
    if (k == 1) para[3] = {28.0, 165.0, 2.0, 40.0, 0.7};
    simulate(tree, 3.0, para, 120.0, 300);
    rows[k] = tree.get("nonODMonly/dprma101.txt");
  }
  EXPECT_EQ(rows[0], rows[1]);
  // Another seed must change the rows, otherwise the equality above would also hold for a
  // generator that ignored its seed.
  SimTree tree(99);
  simulate(tree, 3.0, kRows, 120.0, 300);
  EXPECT_NE(tree.get("nonODMonly/dprma101.txt"), rows[0]);
}

TEST(NonOdmSimulationDeathTest, MissingOrBadInputsStop) {
  {
    SimTree tree;
    tree.put("nonODMonly/101nonODMpara.txt", testing::nonodm_para_file(kRows, 0));
    EXPECT_STOP(nonODMranMain(tree.run, 5, tree.at("step5/"), tree.at("nonODMonly/")), 1,
                "step5/Oc101.txt");
  }
  {
    SimTree tree;
    tree.put("step5/Oc101.txt", " Oc\n  2.0000\n");
    EXPECT_STOP(nonODMranMain(tree.run, 5, tree.at("step5/"), tree.at("nonODMonly/")), 1,
                "nonODMonly/101nonODMpara.txt");
  }
  {
    SimTree tree;
    tree.put("step5/Oc101.txt", " Oc\n  2.0000\n");
    tree.put("nonODMonly/101nonODMpara.txt", "an\tbn\taw\tbw  k\n 0.1 1.5 2.0 30.0 x\n");
    EXPECT_STOP(nonODMranMain(tree.run, 5, tree.at("step5/"), tree.at("nonODMonly/")), 2,
                "nonODMonly/101nonODMpara.txt");
  }
  {
    SimTree tree;
    // This rate is readable, so the run gets past the input checks and ends in the Poisson routine
    // with code 255 rather than 1 or 2.
    tree.put("step5/Oc101.txt", " Oc\n  45.5\n");
    tree.put("nonODMonly/101nonODMpara.txt", testing::nonodm_para_file(kRows, 0));
    EXPECT_STOP(nonODMranMain(tree.run, 5, tree.at("step5/"), tree.at("nonODMonly/")), 255,
                "ERRORp1 in poiss");
  }
}

}  // namespace
}  // namespace tg::gale3
