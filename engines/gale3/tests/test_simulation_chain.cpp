// Gale3 run end to end on both paths from a control file: closest-approach
// list in, simulated typhoon years out.
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "gale3/tests/gale3_case.h"
#include "gale3/tests/simulation_test_support.h"

namespace tg::gale3 {
namespace {

using testing::Gale3Case;
using testing::parse_counts;
using testing::parse_rows;
using testing::Row;

// 47 years (1961-2007) of closest-approach rows with moderate, varied
// parameters, about 2.4 a year, from a fixed pseudo-random sequence.
std::string closest_approach_list() {
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 8) & 0xFFFF) / 65536.0;
  };
  std::string list = testing::y2out_header();
  int seq = 0;
  for (int year = 1961; year <= 2007; ++year) {
    const int count = 1 + static_cast<int>(next() * 3.0);
    for (int id = 1; id <= count; ++id) {
      const double dp = 15.0 + 60.0 * next();
      const double rm = 30.0 + 90.0 * next() + 0.3 * dp;
      const double cc = 10.0 + 45.0 * next();
      const double dir = -150.0 + 200.0 * next();
      const double dx = -480.0 + 960.0 * next();
      list += testing::y2out_row(year % 100, id, dp, rm, cc, dir, dx, ++seq);
    }
  }
  return list;
}

void prepare(const Gale3Case& gc, const std::string& entries) {
  gc.file("y2out/y2out101", closest_approach_list());
  gc.control(
      "ResultPath = 'R\\'\nSimu_year = 10000\noption_mixed = .true.\nis_MakefileX1X2 = .true.\n" +
      entries);
}

double read_rate(const Gale3Case& gc) {
  const std::vector<std::string> lines = split_lines(gc.read("R/step5/Oc101.txt"));
  return lines.size() == 2 ? std::stod(lines[1]) : -1.0;
}

// The model rows of <sid>nonODMpara.txt: dp, rm, cc, dir, then aDs.
std::array<std::array<double, 5>, 4> read_para(const Gale3Case& gc) {
  const std::vector<std::string> lines = split_lines(gc.read("R/nonODMonly/101nonODMpara.txt"));
  std::array<std::array<double, 5>, 4> rows{};
  EXPECT_EQ(lines.size(), 6u);
  for (std::size_t r = 0; r < 4 && r + 1 < lines.size(); ++r)
    for (std::size_t k = 0; k < 5; ++k) rows[r][k] = std::stod(lines[r + 1].substr(10 * k, 10));
  return rows;
}

void expect_counts_match_rows(const std::vector<int>& counts, std::size_t rows, double rate) {
  ASSERT_EQ(counts.size(), 10000u);
  EXPECT_EQ(static_cast<std::size_t>(std::accumulate(counts.begin(), counts.end(), 0)), rows);
  EXPECT_NEAR(static_cast<double>(rows) / 10000.0, rate, 4.0 * std::sqrt(rate / 10000.0));
}

TEST(SimulationChain, DecompositionPathEndToEnd) {
  Gale3Case gc;
  prepare(gc, "Use_ODM = .true.\nis_Eigenv = .true.\nis_ZFilecheck = .true.\nis_Modify = .true.");
  const auto r = gc.run();
  ASSERT_EQ(r.exit_code, 0) << r.output;
  for (const char* file :
       {"R/TyphoonNumber101.txt", "R/modified/dprma101.txt", "R/modified/drc-af101.txt",
        "R/step4/h101.txt", "R/nonODMonly/101nonODMpara.txt", "R/Z-Ck/101zfilecheck.txt"})
    EXPECT_TRUE(gc.exists(file)) << file;
  const std::vector<Row> rows = parse_rows(gc.read("R/modified/dprma101.txt"));
  const std::vector<Row> corrected = parse_rows(gc.read("R/modified/drc-af101.txt"));
  expect_counts_match_rows(parse_counts(gc.read("R/TyphoonNumber101.txt")), rows.size(),
                           read_rate(gc));
  ASSERT_EQ(corrected.size(), rows.size());

  // The corrected dp column follows the independent model of the run.
  const auto para = read_para(gc);
  std::vector<double> dp;
  for (const Row& x : corrected) dp.push_back(x[0]);
  EXPECT_LT(
      testing::ks_distance(dp, [&](double v) { return testing::mixed_cdf_double(v, para[0]); }),
      testing::ks_limit(dp.size()));
  for (const Row& x : rows) ASSERT_LE(std::fabs(x[4]), 1.25);
}

TEST(SimulationChain, IndependentPathEndToEnd) {
  Gale3Case gc;
  prepare(gc, "Use_ODM = .false.\nds_min = 450.0");
  const auto r = gc.run();
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find(" Finish nonODMran\n"), std::string::npos);
  const std::vector<Row> rows = parse_rows(gc.read("R/nonODMonly/dprma101.txt"));
  expect_counts_match_rows(parse_counts(gc.read("R/TyphoonNumber101.txt")), rows.size(),
                           read_rate(gc));

  // Every column follows its fitted model; the distance stays within DS_MIN.
  const auto para = read_para(gc);
  for (std::size_t k = 0; k < 3; ++k) {
    std::vector<double> column;
    for (const Row& x : rows) column.push_back(x[k]);
    EXPECT_LT(testing::ks_distance(column,
                                   [&](double v) { return testing::mixed_cdf_double(v, para[k]); }),
              testing::ks_limit(column.size()))
        << "column " << k + 1;
  }
  std::vector<double> dir;
  for (const Row& x : rows) {
    dir.push_back(100.0 * x[3]);
    ASSERT_LE(std::fabs(x[4]), 450.0 / 400.0);
  }
  EXPECT_LT(
      testing::ks_distance(
          dir,
          [&](double v) { return testing::standard_normal_cdf((v - para[3][1]) / para[3][0]); }),
      testing::ks_limit(dir.size()));
}

// With the engine's own generator a control file gives the same result
// files every time; another seed gives others.
TEST(SimulationChain, RunsRepeatForTheSameSeed) {
  struct Path {
    std::string entries;
    std::string rows;
  } paths[] = {{"Use_ODM = .true.\nis_Eigenv = .true.", "R/modified/dprma101.txt"},
               {"Use_ODM = .false.", "R/nonODMonly/dprma101.txt"}};
  for (const Path& p : paths) {
    std::string result[3];
    for (int k = 0; k < 3; ++k) {
      Gale3Case gc;
      prepare(gc, p.entries);
      if (k == 2) {
        // The seed belongs to GENERAL, the first group of the file.
        std::string control = gc.read("Gale3.tvi");
        control.insert(control.find("/\n"), "uni_seed = 4711\n");
        gc.file("Gale3.tvi", control);
      }
      ASSERT_EQ(gc.run().exit_code, 0);
      result[k] = gc.read(p.rows) + gc.read("R/TyphoonNumber101.txt");
    }
    EXPECT_EQ(result[0], result[1]) << p.rows;
    EXPECT_NE(result[0], result[2]) << p.rows;
  }
}

// Only the modification, without an earlier run: it stops naming the
// parameter file and creates nothing in place of the missing files.
TEST(SimulationChain, ModificationWithoutEarlierRunStops) {
  Gale3Case gc;
  gc.control("ResultPath = 'R\\'\nUse_ODM = .true.\nis_Modify = .true.");
  const auto r = gc.run();
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find("Cannot find file or folder!!"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("101nonODMpara.txt]"), std::string::npos) << r.output;
  EXPECT_FALSE(gc.exists("R/modified/dprma101.txt"));
  EXPECT_FALSE(gc.exists("R/modified/drc-af101.txt"));
}

}  // namespace
}  // namespace tg::gale3
