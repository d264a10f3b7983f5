// The decomposition-based simulation and the Poisson year counts.
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "common/fixed_format.h"
#include "gale3/odm_simulation.h"
#include "gale3/simulated_years.h"
#include "gale3/tests/simulation_test_support.h"

namespace tg::gale3 {
namespace {

using testing::parse_counts;
using testing::parse_rows;
using testing::Row;
using testing::SimTree;

using Matrix = std::array<std::array<double, 5>, 5>;

struct HModel {
  double Oc = 2.0;
  Matrix P{};  // rows z1..z5: an, bn, au, bu, k
  std::array<double, 5> m{};
  Matrix E{};
};

// h<sid>.txt in the layout of the site-model step.
std::string h_file(const HModel& h) {
  std::string t;
  for (const double v : {h.Oc, 1.0, 170.0, 900.0}) t += fmt_e15_9(v) + " ";
  t += "\n";
  for (const auto& row : h.P) {
    for (const double v : row) t += fmt_e15_9(v) + "\t";
    t += "\n";
  }
  for (int i = 0; i < 3; ++i) t += fmt_e15_9(static_cast<double>(0.00135f)) + "\t";
  t += "\n Mean Vector\n";
  for (const double v : h.m) t += fmt_e15_9(v) + "\t";
  t += "\n Inverse Matrix\n";
  for (const auto& row : h.E) {
    for (const double v : row) t += fmt_e15_9(v) + "\t";
    t += "\n";
  }
  return t;
}

Matrix identity() {
  Matrix e{};
  for (std::size_t i = 0; i < 5; ++i) e[i][i] = 1.0;
  return e;
}

// An orthogonal matrix that is not symmetric: a Householder reflection with
// its columns shifted cyclically.
Matrix rotation() {
  const double v[5] = {1, 2, 0, 1, 1};
  Matrix h{};
  for (std::size_t i = 0; i < 5; ++i)
    for (std::size_t j = 0; j < 5; ++j) h[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * v[i] * v[j] / 7.0;
  Matrix e{};
  for (std::size_t i = 0; i < 5; ++i)
    for (std::size_t j = 0; j < 5; ++j) e[i][j] = h[i][(j + 1) % 5];
  return e;
}

HModel plain_model(double oc) {
  HModel h;
  h.Oc = oc;
  h.P = {{{0.12, 0.3, 0, 0, 1}, {0.08, -0.1, 0, 0, 1}, {0.1, 0.05, 0, 0, 1}, {0.2, 0.4, 0, 0, 1},
          {0, 0, 0.6, -0.3, 0}}};
  h.m = {1.5, 1.7, 1.4, 1.6, 0.0};
  h.E = identity();
  return h;
}

struct SimRun {
  std::vector<int> counts;
  std::vector<Row> rows;
  std::string console;
};

SimRun simulate(const SimTree& tree, const HModel& h, int32_t years) {
  tree.put("step4/h101.txt", h_file(h));
  ::testing::internal::CaptureStdout();
  odm_simulation(tree.run, years, tree.at("step4/"));
  SimRun r;
  r.console = ::testing::internal::GetCapturedStdout();
  r.counts = parse_counts(tree.get("TyphoonNumber101.txt"));
  r.rows = parse_rows(tree.get("modified/dprma101.txt"));
  return r;
}

TEST(Poiss, CountsFollowThePoissonLaw) {
  SimTree tree;
  for (const float lambda : {0.0f, 0.3f, 3.0f, 20.0f, 45.4f}) {
    std::vector<int32_t> counts(40000, -1);
    ASSERT_TRUE(poiss(counts, lambda)) << lambda;
    const double n = static_cast<double>(counts.size());
    const double mean = std::accumulate(counts.begin(), counts.end(), 0.0) / n;
    double var = 0;
    for (const int32_t c : counts) var += (c - mean) * (c - mean);
    var /= n - 1;
    const double lam = lambda;
    EXPECT_NEAR(mean, lam, 4.0 * std::sqrt(lam / n) + 1e-12) << lambda;
    // The variance of a sample variance of a Poisson law is about
    // (lambda + 2 lambda^2) / n.
    EXPECT_NEAR(var, lam, 4.0 * std::sqrt((lam + 2 * lam * lam) / n) + 1e-12) << lambda;
    EXPECT_GE(*std::min_element(counts.begin(), counts.end()), 0);
  }
}

TEST(Poiss, RatesBeyondTheTableAreRefused) {
  SimTree tree;
  for (const float lambda : {45.5f, 100.0f, std::nanf(""), INFINITY}) {
    std::vector<int32_t> counts(10, 7);
    EXPECT_FALSE(poiss(counts, lambda)) << lambda;
    EXPECT_EQ(counts, std::vector<int32_t>(10, 7));
  }
  for (const float lambda : {-1.0f, -30.0f}) {
    std::vector<int32_t> counts(100, 7);
    EXPECT_TRUE(poiss(counts, lambda));
    EXPECT_EQ(counts, std::vector<int32_t>(100, 0)) << lambda;
  }
}

// UNI_SEED_TYPE 0 draws from the engine's own generator, whose state starts
// as UNI_SEED; any other value leaves that state alone.
TEST(Poiss, DrawsFromTheChosenGenerator) {
  for (const int32_t type : {0, 1}) {
    SimTree tree(5);
    select_simulation_generator(type);
    std::vector<int32_t> counts(50);
    ASSERT_TRUE(poiss(counts, 3.0f));
    if (type == 0) {
      EXPECT_NE(r276_seed(), 5);
    } else {
      EXPECT_EQ(r276_seed(), 5);
    }
  }
  select_simulation_generator(0);
}

TEST(OdmSimulation, YearCountsAddUpToTheRows) {
  for (const double oc : {0.0, 2.5, 45.4}) {
    SimTree tree;
    // Files of an earlier run are replaced whatever this run writes.
    tree.put("modified/dprma101.txt", "old\n");
    tree.put("TyphoonNumber101.txt", "old\n");
    const SimRun r = simulate(tree, plain_model(oc), 120);
    ASSERT_EQ(r.counts.size(), 120u);
    EXPECT_EQ(static_cast<std::size_t>(std::accumulate(r.counts.begin(), r.counts.end(), 0)), r.rows.size());
    if (oc == 0.0) {
      for (const std::string& line : split_lines(tree.get("TyphoonNumber101.txt"))) EXPECT_EQ(line, "  0");
      EXPECT_EQ(tree.get("modified/dprma101.txt"), "");
    }
    EXPECT_NE(r.console.find(" years="), std::string::npos);
  }
}

TEST(OdmSimulation, NoYearsLeavesEmptyFiles) {
  SimTree tree;
  tree.put("modified/dprma101.txt", "old\n");
  tree.put("TyphoonNumber101.txt", "old\n");
  simulate(tree, plain_model(3.0), 0);
  EXPECT_EQ(tree.get("TyphoonNumber101.txt"), "");
  EXPECT_EQ(tree.get("modified/dprma101.txt"), "");
}

// Many years: the mean annual count estimates Oc, and the rows turned back
// into z = (x - m) E^T (E orthogonal) follow the margins of the model.
TEST(OdmSimulation, CountsAndMarginsFollowTheModel) {
  SimTree tree;
  HModel h = plain_model(3.0);
  h.E = rotation();
  const int32_t years = 20000;
  const SimRun r = simulate(tree, h, years);
  const double mean = static_cast<double>(r.rows.size()) / years;
  EXPECT_NEAR(mean, 3.0, 4.0 * std::sqrt(3.0 / years));

  std::array<std::vector<double>, 5> z;
  for (const Row& x : r.rows) {
    ASSERT_LT(std::fabs(x[4]), 1.25);  // the distance limit must not act here
    for (std::size_t i = 0; i < 5; ++i) {
      double s = 0;
      for (std::size_t j = 0; j < 5; ++j) s += (x[j] - h.m[j]) * h.E[i][j];
      z[i].push_back(s);
    }
  }
  const double limit = testing::ks_limit(r.rows.size());
  for (std::size_t i = 0; i < 4; ++i) {
    const double an = h.P[i][0], bn = h.P[i][1];
    EXPECT_LT(testing::ks_distance(z[i], [&](double v) { return testing::standard_normal_cdf((v - bn) / an); }),
              limit)
        << "z" << i + 1;
  }
  const double au = h.P[4][2], bu = h.P[4][3];
  EXPECT_LT(testing::ks_distance(z[4], [&](double v) { return std::clamp((v - bu) / au, 0.0, 1.0); }), limit);
}

// A distance beyond 500 km is held at 500 km whatever DS_MIN is; a dp below
// DP_MIN becomes log10(DP_MIN) and leaves the other columns alone.
TEST(OdmSimulation, DistanceAndLowerLimits) {
  SimTree tree;
  tree.run.p.DS_MIN = 5000.0f;
  HModel h = plain_model(4.0);
  h.m[0] = -10.0;                 // dp around 1e-10
  h.P[4] = {0, 0, 10.0, -5.0, 0};  // x5 uniform in [-5, 5]
  const SimRun r = simulate(tree, h, 200);
  ASSERT_GT(r.rows.size(), 100u);
  int low = 0, high = 0;
  double x2_min = 1e9, x2_max = -1e9;
  for (const Row& x : r.rows) {
    EXPECT_EQ(x[0], -5.0);
    EXPECT_LE(std::fabs(x[4]), 1.25);
    low += x[4] == -1.25;
    high += x[4] == 1.25;
    x2_min = std::min(x2_min, x[1]);
    x2_max = std::max(x2_max, x[1]);
  }
  EXPECT_GT(low, 0);
  EXPECT_GT(high, 0);
  EXPECT_GT(x2_max - x2_min, 0.1);
  EXPECT_NE(tree.get("modified/dprma101.txt").find("   -5.000000000"), std::string::npos);
}

TEST(OdmSimulation, ProgressEveryThousandYears) {
  SimTree tree;
  const SimRun r = simulate(tree, plain_model(0.5), 2500);
  std::vector<std::string> progress;
  for (const std::string& line : split_lines(r.console))
    if (line.find("years simulated") != std::string::npos) progress.push_back(line);
  ASSERT_EQ(progress.size(), 2u) << r.console;
  EXPECT_THAT(progress[0], ::testing::ContainsRegex("parameters for +1000 +years simulated"));
  EXPECT_THAT(progress[1], ::testing::ContainsRegex("parameters for +2000 +years simulated"));
}

// The engine's own generator repeats exactly for a seed, and another seed
// gives another sample.
TEST(OdmSimulation, RepeatsForTheSameSeed) {
  std::string first[2], second[2], other;
  for (int k = 0; k < 2; ++k) {
    SimTree tree(0);
    simulate(tree, plain_model(3.0), 300);
    first[k] = tree.get("modified/dprma101.txt");
    second[k] = tree.get("TyphoonNumber101.txt");
  }
  EXPECT_EQ(first[0], first[1]);
  EXPECT_EQ(second[0], second[1]);
  SimTree tree(12345);
  simulate(tree, plain_model(3.0), 300);
  EXPECT_NE(tree.get("modified/dprma101.txt"), first[0]);
}

TEST(OdmSimulationDeathTest, FailuresStopWithTheirCodes) {
  {
    SimTree tree;
    EXPECT_STOP(odm_simulation(tree.run, 10, tree.at("step4/")), 1, "step4/h101.txt");
  }
  {
    // A model file cut short after the margins.
    SimTree tree;
    std::string text = h_file(plain_model(2.0));
    text.resize(text.find(" Mean Vector"));
    tree.put("step4/h101.txt", text);
    EXPECT_STOP(odm_simulation(tree.run, 10, tree.at("step4/")), 2, "step4/h101.txt");
  }
  {
    // A rate beyond the table: exit 255 before any count is written; the
    // rows of an earlier run stay.
    SimTree tree;
    tree.put("step4/h101.txt", h_file(plain_model(45.5)));
    tree.put("modified/dprma101.txt", "old\n");
    EXPECT_STOP(odm_simulation(tree.run, 10, tree.at("step4/")), 255, "ERRORp1 in poiss");
    EXPECT_EQ(tree.get("modified/dprma101.txt"), "old\n");
    EXPECT_FALSE(tree.has("TyphoonNumber101.txt"));
  }
  {
    // A negative rate would give every year 0 typhoons.
    SimTree tree;
    tree.put("step4/h101.txt", h_file(plain_model(-2.0)));
    tree.put("modified/dprma101.txt", "old\n");
    EXPECT_ENGINE_ERROR(odm_simulation(tree.run, 10, tree.at("step4/")), 2, "ecode=\\(5010\\) \\[.*step4/h101.txt, line 1\\]");
    EXPECT_EQ(tree.get("modified/dprma101.txt"), "old\n");
  }
}

}  // namespace
}  // namespace tg::gale3
