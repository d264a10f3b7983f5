// TSB_Razez2: the two-point values, and the engine on ymax files.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "timeseries/tsb_gumbel/tests/gumbel_test_support.h"
#include "timeseries/tsb_razez2/razez2_run.h"

namespace {

using tg::testing::engine_path;
using tg::testing::exists;
using tg::testing::read_file;
using tg::testing::run_program;
using tg::testing::RunResult;
using tg::testing::TempDir;
using tg::testing::write_file;

TEST(Razez2, TwoPointValuesMatchReference) {
  // Reference: the independent single-precision values for m 10, s 3,
  // P 50 (F_E1 and F_E2 the literal single-precision constants).
  EXPECT_EQ(tg::razez2::two_point_values(10.0f, 3.0f, 50),
            "      1.6325693,       0.0000000,      -3.0000000,      27.3625622,       0.9996645,"
            "       7.9998550,      17.7768288,       0.9800000,       3.9019396,         50");
}

std::string control_file(const std::string& site, const std::string& period = "50",
                         const std::string& folder = ".\\") {
  return "&NML_TSB_RAZEZ2\nDescription = 'x'\nSiteName = '" + site +
         "'\nymax_file = 'ymax.dat'\noutput_folder = '" + folder +
         "'\nRecurrence_period = " + period + "\nSesonalWind_file = ''\n/\n";
}

RunResult run(const std::string& control, const std::string& cwd) {
  return run_program(engine_path("TSB_Razez2"), {control}, cwd);
}

TEST(Razez2, WritesBothFilesWithSiteName) {
  TempDir dir;
  // Ten years, eight maxima and the two missing marks: the module's reference
  // sample (112 rows, row 109 at R = 50).
  write_file(dir / "ymax.dat",
             gumbel_test::ymax_file({30, 20, 999.0f, 27, 22, 40, 25, 888.0f, 35, 33}, 10));
  write_file(dir / "r.tvi", control_file("Site1"));
  const RunResult r = run(dir / "r.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const auto obs = tg::split_lines(read_file(dir / "Site1_ObservationCyclone.csv"));
  ASSERT_EQ(obs.size(), 117u);
  EXPECT_EQ(obs[0], "! data_num =          112");
  EXPECT_EQ(obs[2], "! spec_r_no =          109");
  EXPECT_EQ(obs[4], "! n, R, U, Theta_d, F_T, Y_T, F_E, Y_E");
  EXPECT_EQ(obs[5 + 108].substr(0, 46), "         109,      50.0000000,      44.3772774");
  EXPECT_EQ(obs[5 + 108].substr(obs[5 + 108].size() - 2), ", ");
  const auto two = tg::split_lines(read_file(dir / "Site1_ExtratropicalCyclone_2point.csv"));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], "U_E1, F_E1, Y_E1, U_E2, F_E2, Y_E2, U50, F50, yi50, RecuPeriod");
  EXPECT_EQ(two[1], tg::razez2::two_point_values(18.5f, 3.25f, 50));
}

TEST(Razez2, DegenerateSamplesAreReportedWithTheSiteName) {
  for (const bool single : {true, false}) {
    TempDir dir;
    // One typhoon year (no spread), or a sample so wide that the lowest 31
    // grid rows would have negative speeds (the engine's module test).
    write_file(dir / "ymax.dat", single ? gumbel_test::ymax_file({0, 31.5f, 0}, 3)
                                        : gumbel_test::ymax_file({1, 2, 60}, 3));
    write_file(dir / "r.tvi", control_file("Cape"));
    const RunResult r = run(dir / "r.tvi", dir.path());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find(single ? "Warning: site [Cape]: the typhoon speeds have standard "
                                     "deviation 0"
                                   : "Warning: site [Cape]: 31 rows with a negative wind speed"),
              std::string::npos)
        << r.output;
    const auto obs = tg::split_lines(read_file(dir / "Cape_ObservationCyclone.csv"));
    ASSERT_GT(obs.size(), 5u);
    EXPECT_EQ(obs[0], fmt::format("! data_num = {:12d}", obs.size() - 5));
    for (std::size_t i = 5; i < obs.size(); ++i) {
      const std::size_t u = obs[i].find(',', obs[i].find(',') + 1) + 1;  // third field
      EXPECT_GE(std::stof(obs[i].substr(u)), 0.0f) << obs[i];
    }
  }
}

TEST(Razez2, ZeroYearsWritesOnlyTheTwoPointFile) {
  TempDir dir;
  write_file(dir / "ymax.dat", gumbel_test::ymax_file({}, 0));
  write_file(dir / "r.tvi", control_file(""));
  const RunResult r = run(dir / "r.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_FALSE(exists(dir / "ObservationCyclone.csv"));
  EXPECT_TRUE(exists(dir / "ExtratropicalCyclone_2point.csv"));
}

TEST(Razez2, FailureTable) {
  struct Case {
    const char* name;
    std::string control;
    std::string ymax;  // none when empty
    int exit_code;
    const char* message;
  };
  const std::string ok = gumbel_test::ymax_file({30, 20, 25}, 3);
  const std::vector<Case> cases = {
      {"missing ymax", control_file("S"), "", 1, "Cannot find file or folder!!.*ymax.dat"},
      {"missing folder", control_file("S", "50", "nowhere"), ok, 1, "nowhere"},
      {"no parameter group", control_file("S"), "&ymax_data\n/\n", 2,
       "file read error!!.*ymax.dat"},
      // Only missing marks: nothing to fit.
      {"no speed", control_file("S"), gumbel_test::ymax_file({0, 999.0f, 888.0f}, 3), 255,
       "All wind speed is 0.0 or less !!"},
      // Decisions: more speeds than years, a period below 2, a site name
      // that is no file name.
      {"more speeds than years", control_file("S"), gumbel_test::ymax_file({30, 20, 25}, 2), 2,
       "file read error!!.*ymax.dat"},
      {"period 1", control_file("S", "1"), ok, 2, "file read error!!.*r.tvi"},
      {"site name with separator", control_file("a/b"), ok, 2,
       "file read error!! \\[.*r.tvi, key SITENAME: 'a/b' holds a folder separator"},
      {"site name naming a folder", control_file(".."), ok, 2,
       "file read error!! \\[.*r.tvi, key SITENAME: '\\.\\.' names a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (!c.ymax.empty()) write_file(dir / "ymax.dat", c.ymax);
    write_file(dir / "r.tvi", c.control);
    const RunResult r = run(dir / "r.tvi", dir.path());
    EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
    EXPECT_THAT(r.output, ::testing::ContainsRegex(c.message));
    EXPECT_FALSE(exists(dir / "S_ObservationCyclone.csv"));
  }
}

// A value of the ymax file's parameter group out of its range stops the run
// with code 2 naming the file and the key's line, the key, its value and why
// on the console; nothing is written.
TEST(Razez2, YmaxParameterOutOfRangeNamesKeyAndLine) {
  const std::string ok = gumbel_test::ymax_file({30, 20, 25, 27, 22, 40, 25, 35, 33, 31}, 10);
  for (const gumbel_test::YmaxValueCase& c : gumbel_test::ymax_value_cases()) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    TempDir dir;
    int line = 0;
    write_file(dir / "ymax.dat", gumbel_test::ymax_with(ok, c.key, c.value, line));
    write_file(dir / "r.tvi", control_file("S"));
    const RunResult r = run(dir / "r.tvi", dir.path());
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_THAT(r.output, ::testing::ContainsRegex(std::string(" ") + c.why));
    EXPECT_THAT(r.output, ::testing::HasSubstr(fmt::format("ymax.dat, line {}]", line)));
    EXPECT_FALSE(exists(dir / "S_ObservationCyclone.csv"));
    EXPECT_FALSE(exists(dir / "S_ExtratropicalCyclone_2point.csv"));
  }
}

}  // namespace
