// TSB_Gumbel run as a program on the control file BlendDesk3 writes: the two
// result files, skipped sites, stale results and every failure code.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "timeseries/tsb_gumbel/modified_gumbel.h"
#include "timeseries/tsb_gumbel/tests/gumbel_test_support.h"

namespace {

using tg::testing::engine_path;
using tg::testing::exists;
using tg::testing::read_file;
using tg::testing::run_program;
using tg::testing::RunResult;
using tg::testing::TempDir;
using tg::testing::write_file;

RunResult run(const std::string& control, const std::string& cwd) {
  return run_program(engine_path("TSB_Gumbel"), {control}, cwd);
}

// Ten years: eight typhoon maxima and the two missing marks, which count as
// years without a typhoon maximum (a row of 0 counts the same way: site B).
const std::vector<float> kSiteA = {30, 20, 27, 999.0f, 22, 40, 25, 888.0f, 35, 33};
const std::vector<float> kSpeeds = {20, 22, 25, 27, 30, 33, 35, 40};

TEST(GumbelEngine, WritesBothTablesAndSkipsSitesWithoutSpeeds) {
  TempDir dir;
  write_file(dir / "A/ymax.dat", gumbel_test::ymax_file(kSiteA, 10));
  write_file(dir / "B/ymax.dat", gumbel_test::ymax_file({0, 0, 0}, 3));
  // Tables of an earlier run of site B must not survive.
  write_file(dir / "B_mg_tc.dat", "stale");
  write_file(dir / "B_ModifiedGumbel.csv", "stale");
  const std::string control = dir / "TSB_Gumbel.tvi";
  write_file(control, gumbel_test::control_file({{"A", "A\\ymax.dat"}, {"B", "B\\ymax.dat"}}));

  const RunResult r = run(control, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("TSB_Gumbel start"), std::string::npos);
  EXPECT_NE(r.output.find("All wind speed is 0.0 or less !!"), std::string::npos);
  EXPECT_NE(r.output.find("TSB_Gumbel end"), std::string::npos);
  EXPECT_FALSE(exists(dir / "B_mg_tc.dat"));
  EXPECT_FALSE(exists(dir / "B_ModifiedGumbel.csv"));

  // The same table as the module gives for these speeds (112 rows, checked
  // against an independent computation in the module's tests).
  tg::ts::r_param_table t;
  tg::ts::modified_gumbel_table(10, kSpeeds, 50.0f, t);
  ASSERT_EQ(t.size(), 112u);

  const auto mg = tg::split_lines(read_file(dir / "A_mg_tc.dat"));
  ASSERT_EQ(mg.size(), 114u);
  EXPECT_EQ(mg[0], "   112");
  EXPECT_EQ(mg[1],
            "! n   , R              , F              , Y              , Fnon0          , Y     "
            "         , u              ");
  for (std::size_t i = 0; i < t.size(); ++i) {
    const tg::ts::r_param& p = t[i];
    EXPECT_EQ(mg[i + 2], fmt::format("{:6d}, {:15.8f}, {:15.8f}, {:15.8f}, {:15.8f}, {:15.8f}, "
                                     "{:15.8f}",
                                     i + 1, p.R, p.F, p.Y, p.Fnon0, p.Ynon0, p.U));
  }

  const auto csv = tg::split_lines(read_file(dir / "A_ModifiedGumbel.csv"));
  ASSERT_EQ(csv.size(), 117u);
  EXPECT_EQ(csv[0], "! data_num =          112");
  EXPECT_EQ(csv[1], "!");
  EXPECT_EQ(csv[2], "! spec_r_no =          109");
  EXPECT_EQ(csv[3], "!");
  EXPECT_EQ(csv[4], "! n, R, U, Theta_d, F_T, Y_T, F_E, Y_E, F_C, Y_C");
  // A downward row: no speed, no composition.
  EXPECT_EQ(csv[5],
            fmt::format("{:12d}, {:15.7f},       0.0000000,     120.0000000, {:15.7f}, {:15.7f},"
                        "     999.0000000,     999.0000000,     999.0000000,     999.0000000",
                        1, t[0].R, t[0].F, t[0].Y));
  // Row 109, R = 50: the seasonal Gumbel of mean 18.5, sigma 3.25 composed
  // with F_T = 0.98, computed here in single precision from the printed U.
  const float u = 44.3772774f;  // the reference value of the module's tests
  const float y_e = (u - 18.5f) * 1.2825499f / 3.25f + 0.5772157f;
  const float f_e = 1.0f / std::exp(1.0f / std::exp(y_e));
  const float f_t = 1.0f - 1.0f / 50.0f;
  const float f_c = f_e * f_t;
  const float y_c = -std::log(-std::log(f_c));
  EXPECT_EQ(csv[5 + 108],
            fmt::format("{:12d}, {:15.7f}, {:15.7f}, {:15.7f}, {:15.7f}, {:15.7f}, {:15.7f}, "
                        "{:15.7f}, {:15.7f}, {:15.7f}",
                        109, 50.0f, u, 120.0f, f_t, -std::log(-std::log(f_t)), f_e, y_e, f_c, y_c));
}

TEST(GumbelEngine, DegenerateSamplesAreReported) {
  struct Case {
    const char* label;
    std::vector<float> speeds;
    int years;
    const char* warning;  // regular expression; empty: none
  };
  const std::vector<Case> cases = {
      {"Single",
       {0, 0, 31.5f, 0},
       4,
       "Warning: site \\[Single\\]: the typhoon speeds have standard deviation 0; every return "
       "period gives 31.50 m/s"},
      // 31 rows of the upward grid (0.002 ... 0.011, then 0.021 ... 0.221)
      // lie below 0 m/s (the speed is 0 at F = 0.2251).
      {"Wide",
       {1, 2, 60},
       3,
       "Warning: site \\[Wide\\]: 31 rows with a negative wind speed are left out"},
      {"Plain", kSpeeds, 8, ""},
  };
  TempDir dir;
  std::vector<std::pair<std::string, std::string>> sites;
  for (const Case& c : cases) {
    write_file(dir / (std::string(c.label) + "/ymax.dat"),
               gumbel_test::ymax_file(c.speeds, c.years));
    sites.emplace_back(c.label, std::string(c.label) + "\\ymax.dat");
  }
  write_file(dir / "TSB_Gumbel.tvi", gumbel_test::control_file(sites));
  const RunResult r = run(dir / "TSB_Gumbel.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (*c.warning != 0) {
      EXPECT_THAT(r.output, ::testing::ContainsRegex(c.warning));
    } else {
      EXPECT_EQ(r.output.find(std::string("[") + c.label + "]: "), std::string::npos);
    }
    // data_num counts the rows written, none of them below 0 m/s.
    const auto csv =
        tg::split_lines(read_file(dir / (std::string(c.label) + "_ModifiedGumbel.csv")));
    ASSERT_GT(csv.size(), 5u);
    EXPECT_EQ(csv[0], fmt::format("! data_num = {:12d}", csv.size() - 5));
    for (std::size_t i = 5; i < csv.size(); ++i)
      EXPECT_GE(std::stof(csv[i].substr(csv[i].find(',', csv[i].find(',') + 1) + 1)), 0.0f) << i;
  }
}

TEST(GumbelEngine, ZeroYearsSkipsTheSite) {
  TempDir dir;
  write_file(dir / "A/ymax.dat", gumbel_test::ymax_file({}, 0));
  write_file(dir / "c.tvi", gumbel_test::control_file({{"A", "A/ymax.dat"}}));
  const RunResult r = run(dir / "c.tvi", dir.path());
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("Simulation years are zero or less !!"), std::string::npos);
  EXPECT_FALSE(exists(dir / "A_ModifiedGumbel.csv"));
}

TEST(GumbelEngine, ResultPathWithoutTrailingSeparator) {
  TempDir dir;
  write_file(dir / "A/ymax.dat", gumbel_test::ymax_file(kSiteA, 10));
  write_file(dir / "out/keep", "");
  write_file(dir / "c.tvi", gumbel_test::control_file({{"A", "A/ymax.dat"}}, "50", "out"));
  const RunResult r = run(dir / "c.tvi", dir.path());
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_TRUE(exists(dir / "out/A_ModifiedGumbel.csv"));
  EXPECT_TRUE(exists(dir / "out/A_mg_tc.dat"));
}

struct FailureCase {
  const char* name;
  std::string control;  // control file text
  std::string ymax;     // A/ymax.dat, none when empty
  int exit_code;
  const char* message;  // a part of the console output
};

TEST(GumbelEngine, FailureTable) {
  const std::string ok_ymax = gumbel_test::ymax_file(kSiteA, 10);
  const std::vector<std::pair<std::string, std::string>> site_a = {{"A", "A/ymax.dat"}};
  std::string too_many_sites = gumbel_test::control_file(site_a);
  too_many_sites.replace(too_many_sites.find("tsbg_site_num = 1"), 17, "tsbg_site_num = 1001");
  std::string negative_sites = gumbel_test::control_file(site_a);
  negative_sites.replace(negative_sites.find("tsbg_site_num = 1"), 17, "tsbg_site_num = -1");
  std::string no_parameters = ok_ymax.substr(0, ok_ymax.find("&ymax_parameter"));
  const std::vector<FailureCase> cases = {
      {"missing ymax file", gumbel_test::control_file(site_a), "", 1,
       "Cannot find file or folder!!"},
      {"missing result folder", gumbel_test::control_file(site_a, "50", "nowhere\\"), ok_ymax, 1,
       "Cannot find file or folder!!"},
      {"ymax without parameters", gumbel_test::control_file(site_a), no_parameters, 2,
       "file read error!!.*ymax.dat"},
      // Decision: more positive speeds than the declared years.
      {"more speeds than years", gumbel_test::control_file(site_a),
       gumbel_test::ymax_file(kSiteA, 7), 2, "file read error!!.*ymax.dat"},
      // Decision: F = 1 - 1/P needs P above 1.
      {"recurrence period 1", gumbel_test::control_file(site_a, "1"), ok_ymax, 2,
       "file read error!!.*c.tvi"},
      {"recurrence period 0.5", gumbel_test::control_file(site_a, "0.5"), ok_ymax, 2,
       "file read error!!.*c.tvi"},
      {"site count above 1000", too_many_sites, ok_ymax, 2, "file read error!!.*c.tvi"},
      {"negative site count", negative_sites, ok_ymax, 2, "file read error!!.*c.tvi"},
      // Decision: a label becomes a file name.
      {"label with a separator", gumbel_test::control_file({{"../A", "A/ymax.dat"}}), ok_ymax, 2,
       "file read error!! \\[.*c.tvi, key TSBG_SITE\\(1\\).LABEL: '../A' holds a folder "
       "separator"},
      {"blank label", gumbel_test::control_file({{" ", "A/ymax.dat"}}), ok_ymax, 2,
       "file read error!! \\[.*c.tvi, key TSBG_SITE\\(1\\).LABEL: '' is empty"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (!c.ymax.empty()) write_file(dir / "A/ymax.dat", c.ymax);
    write_file(dir / "c.tvi", c.control);
    const RunResult r = run(dir / "c.tvi", dir.path());
    EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
    EXPECT_THAT(r.output, ::testing::ContainsRegex(c.message));
    EXPECT_FALSE(exists(dir / "A_ModifiedGumbel.csv"));
  }
}

// A value of a site's ymax parameter group out of its range stops the run
// with code 2 naming the file and the key's line, the key, its value and why
// on the console; no site writes a result.
TEST(GumbelEngine, YmaxParameterOutOfRangeNamesKeyAndLine) {
  const std::string ok = gumbel_test::ymax_file(kSiteA, 10);
  for (const gumbel_test::YmaxValueCase& c : gumbel_test::ymax_value_cases()) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    TempDir dir;
    int line = 0;
    write_file(dir / "A/ymax.dat", gumbel_test::ymax_with(ok, c.key, c.value, line));
    write_file(dir / "c.tvi", gumbel_test::control_file({{"A", "A/ymax.dat"}}));
    const RunResult r = run(dir / "c.tvi", dir.path());
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_THAT(r.output, ::testing::ContainsRegex(std::string(" ") + c.why));
    EXPECT_THAT(r.output, ::testing::HasSubstr(fmt::format("ymax.dat, line {}]", line)));
    EXPECT_FALSE(exists(dir / "A_ModifiedGumbel.csv"));
    EXPECT_FALSE(exists(dir / "A_mg_tc.dat"));
  }
}

// The console is batched in this engine: every echoed line still reaches the
// pipe, in order, before the error stop's message and its Enter prompt.
TEST(GumbelEngine, BatchedConsoleLosesAndReordersNothingBeforeAnErrorStop) {
  const std::vector<float> speeds(2000, 30.0f);
  const std::string ymax = gumbel_test::ymax_file(speeds, 1999);  // one speed too many
  TempDir dir;
  write_file(dir / "A/ymax.dat", ymax);
  write_file(dir / "c.tvi",
             "&GENERAL\nIS_PAUSE = .true.\n/\n" + gumbel_test::control_file({{"A", "A/ymax.dat"}}));
  const RunResult r = run(dir / "c.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 2) << r.output.substr(0, 2000);
  std::size_t at = 0;
  int echoed = 0;
  for (const std::string& line : tg::split_lines(ymax)) {
    const std::string t = tg::trim(line);
    if (t.empty()) continue;
    at = r.output.find("[" + t + "]", at);
    ASSERT_NE(at, std::string::npos) << "line " << echoed + 1 << " of ymax.dat: " << t;
    if (++echoed == 2004) break;  // the header lines and the 2000th speed
  }
  at = r.output.find("file read error!!", at);
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(r.output.find("Press the Enter key to continue.", at), std::string::npos);
}

}  // namespace
