// The control files as the real engines read them, and the readers on what
// the engines write: BlendDesk1's TSB_Rirud1 and TSB_Razez2, BlendDesk3's
// TSB_Phase3, TSB_Gumbel and TSB_RodizAze (MCS and MCP) on two sites. Each
// engine runs as a child process from the build's bin/COMMON.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "gui/foundation/core/chain/wind_class_control_file.h"
#include "timeseries/tsb_gumbel/tests/gumbel_test_support.h"
#include "timeseries/tsb_rirud1/tests/rirud1_test_support.h"
#include "tools/blenddesk/core/blenddesk1_control_files.h"
#include "tools/blenddesk/core/blenddesk3_control_files.h"
#include "tools/blenddesk/core/blenddesk3_result_files.h"
#include "tools/blenddesk/core/control_text.h"
#include "tools/blenddesk/core/recurrence_analysis.h"
#include "tools/blenddesk/core/tests/simulation_result_fixture.h"

namespace {

using namespace tg::blenddesk;
using tg::testing::engine_path;
using tg::testing::exists;
using tg::testing::read_file;
using tg::testing::run_program;
using tg::testing::RunResult;
using tg::testing::TempDir;
using tg::testing::write_file;

// Passes the control file as the only argument and runs the engine with cwd as its working folder.
// The callers check the exit code and print the engine's output when it is not 0.
RunResult RunEngine(const std::string& engine, const std::string& control, const std::string& cwd) {
  return run_program(engine_path(engine), {control}, cwd);
}

// The data line of a table whose second field (R) reads `R`, split at ",".
std::vector<std::string> RowWithR(const std::string& text, double R) {
  for (const std::string& line : tg::split_lines(text)) {
    // Trimmed first, so that an indented comment line is still recognised by its first character.
    const std::string t = tg::trim(line);
    if (t.empty() || t[0] == '!' || t[0] == '#') continue;
    std::vector<std::string> f;
    // The condition b <= size lets a closing comma yield an empty last field: "1, 50.0," has 8
    // characters, the last comma is at 7, and b = 8 still adds "". With no comma left e becomes
    // the size, so the next b is size + 1 and the loop ends.
    for (std::size_t b = 0, e; b <= t.size(); b = e + 1) {
      e = t.find(',', b);
      if (e == std::string::npos) e = t.size();
      f.push_back(tg::trim(t.substr(b, e - b)));
    }
    // More than two fields are required because the callers read f[2]. The exact comparison suits
    // whole numbers such as 50, which a double holds without rounding.
    if (f.size() > 2 && LeadingReal(f[1]) == R) return f;
  }
  // An empty result means no such row; the callers assert against it before they index.
  return {};
}

// BlendDesk1's first two engines on the two observation years of the
// TSB_Rirud1 fixtures, with a description holding a blank.
TEST(EnginesReadControlFiles, BlendDesk1Rirud1AndRazez2) {
  TempDir dir;
  write_file(dir / "obs/2001.csv", rirud1_test::kObs2001);
  write_file(dir / "obs/2002.csv", rirud1_test::kObs2002);
  write_file(dir / "case/rsim_time101.txt", rirud1_test::kTable);
  // The control file is written into this folder and the engine is started in it, so it has to
  // exist first.
  std::filesystem::create_directories(dir / "out");

  DivideSettings divide;
  // The description is also the name of the folder in which the results are looked for, so its
  // blank has to come through the control file intact.
  divide.description = "Site A";
  divide.seriesFiles = {dir / "obs/2001.csv", dir / "obs/2002.csv"};
  divide.rsimFile = dir / "case/rsim_time101.txt";
  divide.periodStart = 2001;
  divide.periodEnd = 2002;
  divide.outputFolder = dir / "out/";
  const std::string control1 = dir / "out/Site A_DivideWindVelocity.tvi";
  ASSERT_TRUE(WriteDivideControl(divide, control1));
  const RunResult r1 = RunEngine("TSB_Rirud1", control1, dir / "out");
  ASSERT_EQ(r1.exit_code, 0) << r1.output;
  const std::string results = dir / "out/Site A/";
  // The whole text must match the constant that the reader's own test parses. This ties that test
  // to what the engine really writes: if the engine's format changes, the comparison fails here.
  EXPECT_EQ(read_file(results + "ymax.dat"), rirud1_test::kYmax);
  EXPECT_TRUE(exists(results + "TropicalCyclone.csv"));
  EXPECT_TRUE(exists(results + "ExtratropicalCyclone.csv"));

  // The reader takes the rows and parameters the file holds.
  YmaxData ymax;
  ASSERT_TRUE(ReadYmaxFile(results + "ymax.dat", ymax));
  ASSERT_EQ(ymax.Years.size(), 2u);
  EXPECT_DOUBLE_EQ(ymax.Years[0].Points[0].Speed, 25.3);
  EXPECT_DOUBLE_EQ(ymax.Years[0].Points[1].Speed, 40.0);
  EXPECT_DOUBLE_EQ(ymax.Years[1].Points[1].Direction, 10.0);
  EXPECT_EQ(ymax.Parameters[0].N, 1);
  EXPECT_EQ(ymax.Parameters[1].N, 2);
  EXPECT_DOUBLE_EQ(ymax.Parameters[1].sigma_u, 13.0);
  EXPECT_DOUBLE_EQ(ymax.Parameters[1].theta, 295.0);

  Razez2Settings razez2;
  razez2.description = divide.description;
  // The second engine works on the first one's files, so the order of the runs matters: ymax.dat
  // and the seasonal series must be there before it starts.
  razez2.ymaxFile = results + "ymax.dat";
  razez2.outputFolder = results;
  razez2.seasonalFile = results + "ExtratropicalCyclone.csv";
  const std::string control2 = results + kRazez2ControlName;
  ASSERT_TRUE(WriteRazez2Control(razez2, control2));
  const RunResult r2 = RunEngine("TSB_Razez2", control2, results);
  ASSERT_EQ(r2.exit_code, 0) << r2.output;

  // The special row of ObservationCyclone.csv is its row of R = 50.
  std::vector<ResultRow> rows;
  ResultRow special;
  // A value that no table speed has, so that a special row left unread fails the comparison below.
  special.U = -1.0;
  ASSERT_TRUE(ReadResultTable(results + "ObservationCyclone.csv", rows, special));
  // Finds the row by its R in the raw text, without the reader, so the two ways of reaching it
  // check each other.
  const std::vector<std::string> row50 =
      RowWithR(read_file(results + "ObservationCyclone.csv"), 50.0);
  ASSERT_FALSE(row50.empty());
  EXPECT_DOUBLE_EQ(special.U, LeadingReal(row50[2]));
  // For a period of 50 the value is 1 - 1/50 = 0.98.
  EXPECT_NEAR(special.Pairs[0].F, 0.98, 1e-7);

  // The third two-point record is U50: F50 = 0.98, the speed of the seasonal
  // line at yi50 (mean 27, deviation 13; the engine's own value).
  std::vector<TwoPointRecord> points;
  ASSERT_TRUE(ReadTwoPointFile(results + "ExtratropicalCyclone_2point.csv", points));
  ASSERT_EQ(points.size(), 3u);
  const std::string twoPoint = read_file(results + "ExtratropicalCyclone_2point.csv");
  EXPECT_NE(twoPoint.find("U50, F50, yi50, RecuPeriod"), std::string::npos);
  EXPECT_NEAR(points[2].Pairs[1].F, 0.98, 1e-7);
  // U = m + s (y - 0.5772157) / 1.2825499 with y = 3.9019387: 27 + 13 x 2.5924164.
  EXPECT_NEAR(points[2].U, 27.0 + 13.0 * (3.9019387 - 0.5772157) / 1.2825499, 1e-4);

  // TSB_WCD on the split series: 5 typhoon and 8 seasonal records of the
  // fixture's two years.
  const std::string control3 = results + kTyphoonWcdControlName;
  // The record is made from the settings of the first run, so this engine too depends on the
  // series which that run split.
  ASSERT_TRUE(tg::gui::WriteWcdControl(MakeTyphoonWcdRecord(divide), control3));
  const RunResult r3 = RunEngine("TSB_WCD", control3, results);
  ASSERT_EQ(r3.exit_code, 0) << r3.output;
  const std::string classes = read_file(results + "ws_class.dat");
  EXPECT_NE(classes.find("wsc_kind =            2"), std::string::npos) << classes;
  // The newline at the end keeps the 2 from matching the start of a longer number such as 20.
  EXPECT_NE(classes.find("observation_year =            2\n"), std::string::npos) << classes;
  EXPECT_NE(classes.find(fmt::format("tc_num = {:23d}\n", 5)), std::string::npos) << classes;
  EXPECT_NE(classes.find(fmt::format("ec_num = {:23d}\n", 8)), std::string::npos) << classes;
}

// BlendDesk3's sequence on two sites: the composition, the modified Gumbel
// tables, the analysis of both and the uncertainty by both methods.
TEST(EnginesReadControlFiles, BlendDesk3SequenceOnTwoSites) {
  TempDir dir;
  CompositionSettings settings;
  settings.Description = "Run1";
  settings.OutputFolder = dir.path();
  // This file is only named in the settings; the test does not create it.
  settings.TyphoonCaseFile = dir / "case/CaseData.tvi";
  const std::string F = dir / "Run1/";
  // The composition tables and later control files go into this subfolder, so it is made before
  // the first engine runs.
  std::filesystem::create_directories(F);
  // Ten speeds for each site, with zeros among them: two for A and one for B. The two lists
  // differ, so results given to the wrong site would not agree with their inputs.
  const std::vector<std::vector<float>> speeds = {{30, 20, 0, 27, 22, 40, 25, 0, 35, 33},
                                                  {18, 24, 31, 26, 0, 29, 21, 23, 36, 28}};
  const char* labels[] = {"A", "B"};
  for (int i = 0; i < 2; ++i) {
    CompositionSiteEntry e;
    e.Label = labels[i];
    e.YmaxFile = dir / (e.Label + "/ymax.dat");
    e.SimulationResultFile = dir / ("case/" + e.Label + "_result_ymxV_S.txt");
    e.OutputFile = F + e.Label + "_Composition.csv";
    write_file(e.YmaxFile, gumbel_test::ymax_file(speeds[i], 10));
    // The argument is 60 for A and 80 for B, so the simulated results of the sites differ as well.
    write_file(e.SimulationResultFile, blenddesk_test::SimulationResult(60 + 20 * i));
    settings.Sites.push_back(e);
  }
  const std::string control3 = dir / "Run1_CompositionCyclone.tvi";
  ASSERT_TRUE(WriteCompositionControl(control3, settings));
  const RunResult phase3 = RunEngine("TSB_Phase3", control3, settings.OutputFolder);
  ASSERT_EQ(phase3.exit_code, 0) << phase3.output;

  std::vector<YmaxData> ymax(2);
  for (int i = 0; i < 2; ++i) {
    // Label and file are set before the read because they come from the settings; the control file
    // written next is made from these entries.
    ymax[i].Label = settings.Sites[i].Label;
    ymax[i].File = settings.Sites[i].YmaxFile;
    ASSERT_TRUE(ReadYmaxFile(ymax[i].File, ymax[i]));
  }
  const std::string gumbelControl = F + kGumbelControlName;
  ASSERT_TRUE(WriteGumbelControl(gumbelControl, ymax, settings.RecurrencePeriod));
  const RunResult gumbel = RunEngine("TSB_Gumbel", gumbelControl, settings.OutputFolder);
  ASSERT_EQ(gumbel.exit_code, 0) << gumbel.output;

  // The special row of a modified Gumbel table is its row of R = 50.
  {
    std::vector<ResultRow> rows;
    ResultRow special;
    const std::string table = F + "A_ModifiedGumbel.csv";
    ASSERT_TRUE(ReadResultTable(table, rows, special));
    const std::vector<std::string> row50 = RowWithR(read_file(table), 50.0);
    ASSERT_FALSE(row50.empty());
    EXPECT_DOUBLE_EQ(special.U, LeadingReal(row50[2]));
    EXPECT_NEAR(special.Pairs[0].F, 0.98, 1e-7);
  }

  const double seasonalSpeed = 24.0;  // U_E, as the two-point file would give it
  // The method is also the index into Runs, so each site keeps the analysis of both methods side
  // by side.
  for (int method : {kMethodMcs, kMethodMcp}) {
    // Made anew for each method; otherwise the second pass would add its two sites to those of the
    // first.
    RodizAzeSettings rz;
    rz.Recurrence_period = settings.RecurrencePeriod;
    rz.MovingAvarageRange = settings.MovingAverageRange;
    for (int i = 0; i < 2; ++i) {
      CompositionSiteEntry& site = settings.Sites[i];
      // It has to be a reference: the analysis fills it through this name, and MakeUncertaintySite
      // is then given the site that holds it. A copy would leave the site without the analysis.
      CompositionRun& run = site.Runs[method];
      // MCS takes the composition table from TSB_Phase3, MCP the modified Gumbel table from
      // TSB_Gumbel, so both engines must have finished before this loop.
      const std::string table =
          method == kMethodMcs ? site.OutputFile : F + site.Label + "_ModifiedGumbel.csv";
      std::vector<ResultRow> rows;
      ResultRow special;
      ASSERT_TRUE(ReadResultTable(table, rows, special)) << table;
      ASSERT_TRUE(AnalyseResultTable(rows, run, settings.MovingAverageRange)) << table;
      // No row of the table may be dropped by the analysis.
      EXPECT_EQ(run.N, static_cast<int>(rows.size()));
      EXPECT_GT(run.Points[0].U, 0.0) << table;
      rz.Sites.push_back(MakeUncertaintySite(site, method, ymax[i], seasonalSpeed, true));
    }
    const std::string control = F + RodizAzeControlName(method);
    ASSERT_TRUE(WriteRodizAzeControl(control, rz, method));
    const RunResult r = RunEngine("TSB_RodizAze", control, settings.OutputFolder);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // The method's name is part of the file name, so the second run does not overwrite the result
    // of the first.
    const std::string result = F + fmt::format("TSB_RodizAze_{}_result.dat", MethodName(method));
    ASSERT_TRUE(exists(result)) << result;
    // rfind from position 0 can match at the very start only, so this asks whether the file begins
    // with the title line.
    EXPECT_EQ(read_file(result).rfind(fmt::format("! The uncertainty of recurrence wind speed "
                                                  "obtained by {} method\n",
                                                  MethodName(method)),
                                      0),
              0u);

    // The result fills the two sites the caller sized.
    RodizAzeSettings read;
    // The reader does not choose the number of sites: it must be set here to match the two in the
    // control file.
    read.Sites.resize(2);
    ASSERT_TRUE(ReadRecurrencePeriod(result, read));
    EXPECT_EQ(read.Recurrence_period, 50);
    EXPECT_NEAR(read.F, 0.98, 1e-7);
    // The double-precision value 3.9019387 is about 9e-7 away, more than this tolerance, so it
    // cannot stand in for the engine's figure.
    EXPECT_NEAR(read.Y, 3.9019396, 1e-7);  // the engine's single-precision value
    for (int i = 0; i < 2; ++i) {
      const CompositionSite& given = rz.Sites[i];
      const CompositionSite& got = read.Sites[i];
      EXPECT_EQ(got.R, 50);
      // The engine repeats its inputs in the result. Speeds and deviations pass through printed
      // text and are compared with a tolerance, the sample sizes exactly.
      EXPECT_NEAR(got.component[0].u, given.component[0].u, 1e-4) << i;
      EXPECT_EQ(got.component[0].N, given.component[0].N) << i;
      EXPECT_EQ(got.component[1].N, given.component[1].N) << i;
      EXPECT_NEAR(got.component[0].Sigma_N, given.component[0].Sigma_N, 1e-4) << i;
      // This one is worked out by the engine, so there is no given value to compare it with, only
      // its sign.
      EXPECT_GT(got.U_C, 0.0) << i;
      // Exact equality is right here: both fields are filled from the same number in the file.
      EXPECT_EQ(got.component[2].u, got.U_C);
      // The seasonal speed set above is compared for MCS alone; the MCP pass makes no check of
      // this field.
      if (method == kMethodMcs) EXPECT_NEAR(got.component[1].u, seasonalSpeed, 1e-4) << i;
    }
  }
}

}  // namespace
