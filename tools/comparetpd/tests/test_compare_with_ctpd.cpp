// RUN end to end with the built CTPD on a generated basic folder (16
// directions, every site profile ready): each ratio file carries fields 2, 4
// and 5 of its result rows, and Gale5's own reader takes it as a ratio file
// of type 0.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "ctpd/name_texts.h"
#include "ctpd/site_profile_file.h"
#include "gale5/site.h"
#include "gale5/site_inputs.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "tools/comparetpd/compare_result.h"
#include "tools/comparetpd/compare_run.h"
#include "tools/comparetpd/tests/ctpd_profiles.h"

namespace tg::comparetpd {
namespace {

using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

constexpr int kDirections = 16;

using testing::At;
using testing::Profile;

TEST(CompareWithCtpd, RatioFilesFromTheRealEngine) {
  TempDir dir;
  std::string caseFile =
      "&NML_CASEFILE\n PROJECT_NAME = 'test'\n CENT_LON = 139 45 0\n CENT_LAT = 35 41 0\n"
      " N_WIND_DIRECTION = 16\n WIND_DIRECTION_ANGLE =";
  for (int i = 0; i < kDirections; ++i) caseFile += (i ? ", " : " ") + std::to_string(22.5 * i);
  write_file(dir / "basic/talven.tvi", caseFile + "\n/\n");

  // The positions as the control file writes them (degrees, minutes, seconds).
  CompareSettings settings;
  settings.referenceSite = {"Ref", 35.0 + 41.0 / 60 + 22.5 / 3600, 139.75};  // 35 41 22.5, 139 45 0
  settings.predictionSites = {{"A", 35.7, 139.775},                          // 35 42 0, 139 46 30
                              {"", 35.65, 139.7}};  // 35 39 0, 139 42 0; written as site2
  const ctpd::location_spec ref = At({35, 41, 22.5f}, {139, 45, 0});
  const ctpd::location_spec a = At({35, 42, 0}, {139, 46, 30});
  const ctpd::location_spec s2 = At({35, 39, 0}, {139, 42, 0});
  for (int i = 0; i < kDirections; ++i) {
    const std::string tag = ctpd::direction_tag(float(22.5 * i));
    write_file(dir / ("basic/" + ctpd::tpd_file_name(tag, ref)), Profile(1.0, 0.0));
    write_file(dir / ("basic/" + ctpd::tpd_file_name(tag, a)),
               Profile(1.0 + 0.02 * i, 4.0 * (i % 3 - 1)));
    write_file(dir / ("basic/" + ctpd::tpd_file_name(tag, s2)), Profile(0.9, 0.0));
  }
  write_file(dir / "out/keep", "");

  const std::string engine = tg::testing::engine_path("CTPD");
  const std::string programFolder = engine.substr(0, engine.rfind("COMMON/"));
  gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  gui::ProcessRunner runner(ui);
  const CompareRunOutcome outcome = RunCompare(
      settings, {dir / "basic", "10", "10", "run1", dir / "out"}, programFolder, runner, ui);
  ASSERT_EQ(outcome.exitCode, 0);
  for (const auto& call : ui.calls()) ADD_FAILURE() << call.text;
  ASSERT_EQ(outcome.ratioFiles.size(), 2u);

  for (const std::string label : {"A", "site2"}) {
    SCOPED_TRACE(label);
    const std::string ratio = dir / ("out/run1/" + label + "_Ratio.txt");
    EXPECT_EQ(outcome.ratioFiles[label == std::string("A") ? 0 : 1], ratio);
    // The result rows' fields 2 (direction), 4 (ratio) and 5 (deflection).
    gui::NamelistFile result;
    ASSERT_TRUE(result.Open(dir / ("out/run1/extract_" + label + "_result.csv")));
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 2; i < result.Lines().size(); ++i) {
      rows.emplace_back();
      gui::SplitValueList(rows.back(), result.Lines()[i], ",");
    }
    ASSERT_EQ(rows.size(), std::size_t(kDirections));

    gale5::SITE site;
    site.RATIO_FILE_TYPE = 0;
    site.RATIO_FILE = ratio;
    gale5::DirectionTable table;
    gale5::ConsoleText console;
    const gale5::InputFailure failure = gale5::read_direction_table(site, table, console);
    ASSERT_FALSE(failure) << failure.detail;
    for (int p = 0; p < kDirections; ++p) {
      SCOPED_TRACE(p);
      const double field2 = std::stod(rows[p][1]), field4 = std::stod(rows[p][3]),
                   field5 = std::stod(rows[p][4]);
      EXPECT_EQ(field2, 22.5 * p);  // slot order
      // Closed form of the generated profiles: the prediction speed over the
      // reference speed 10, and a deflection of the turn given to site A.
      const bool isA = label == std::string("A");
      EXPECT_NEAR(field4, isA ? 1.0 + 0.02 * p : 0.9, 1e-5);
      EXPECT_NEAR(std::fabs(field5), isA ? std::fabs(4.0 * (p % 3 - 1)) : 0.0, 1e-4);
      // The ratio file keeps four decimals; Gale5 reads them as float.
      EXPECT_NEAR(table.direction[p], 22.5 * p, 1e-4);
      EXPECT_NEAR(table.ratio[p], field4, 5e-5 + 1e-6);
      EXPECT_NEAR(table.deflection[p], field5, 5e-5 + 1e-5);
      EXPECT_FLOAT_EQ(table.gust[p], 1.995f);
    }
    EXPECT_FLOAT_EQ(table.direction[16], 360.0f);
    EXPECT_EQ(table.ratio[16], table.ratio[0]);
    EXPECT_EQ(table.deflection[16], table.deflection[0]);
  }
  EXPECT_NE(read_file(dir / "out/run1/extract_A_result.csv").find("windspeed_ratio"),
            std::string::npos);
}

}  // namespace
}  // namespace tg::comparetpd
