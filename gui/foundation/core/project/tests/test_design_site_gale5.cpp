// The design-site files as Gale5 reads them: a site's design-wind-speed
// result file (ratio type 1) and speed-up ratio file (ratio type 0), written
// here, run through the built engine, whose echo of the direction table must
// show the written values.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engines/gale5/tests/gale5_case.h"
#include "gui/foundation/core/results/design_wind_speed_file.h"
#include "gui/foundation/core/results/speed_up_ratio_file.h"

namespace tg::gui {
namespace {

namespace tc = tg::gale5::testcase;

// n directions with ratios and deflections that vary by direction, values
// exact at three decimals.
DesignWindSpeedResult SiteResult(int n) {
  DesignWindSpeedResult r;
  r.site.label = "S1";
  r.site.height = 10.0;
  r.rows.resize(n);
  for (int i = 0; i < n; ++i) {
    DesignWsRow& row = r.rows[i];
    row.WINDDIR = 360.0 * i / n;
    row.Z = 10.0;
    row.Etv = 0.85 + 0.025 * i;
    row.yaw = (i % 5) * 2.5 - 5.0;
    row.Ets = 1.0 + 0.005 * i;
    row.Ih1 = 0.125;  // the turbulence column Gale5 takes from this file
  }
  return r;
}

// The direction table as Gale5 echoes it: "%5d" and five "%10.5f".
std::string EchoRow(int number, double dir, double ratio, double deflection, double turbulence,
                    double gust) {
  return fmt::format("{:5d}{:10.5f}{:10.5f}{:10.5f}{:10.5f}{:10.5f}\n", number, dir, ratio,
                     deflection, turbulence, gust);
}

TEST(DesignSiteFilesInGale5, EngineReadsTheWrittenRatioFiles) {
  const DesignWindSpeedResult result = SiteResult(16);
  struct Case {
    const char* name;
    int ratioType;
    const char* file;
    bool (*write)(const std::string&, const DesignWindSpeedResult&);
    double turbulence;  // what Gale5 takes for the row's turbulence
  } cases[] = {
      {"design-wind-speed result file", 1, "S1.tpk", WriteDesignWindSpeedFile, 0.125},
      {"speed-up ratio file", 0, "S1_ratio.txt",
       [](const std::string& p, const DesignWindSpeedResult& r) {
         return WriteSpeedUpRatioFile(p, r);
       },
       -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tc::TempDir dir;
    tc::Case gale;
    gale.sites[0].ratio_type = c.ratioType;
    gale.sites[0].ratio_file = c.file;
    tc::write_case(dir, gale);
    ASSERT_TRUE(c.write(dir / c.file, result));
    const tg::testing::RunResult run = tc::run_gale5(dir);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    for (int i = 0; i <= 16; ++i) {
      const DesignWsRow& row = result.rows[i % 16];
      const double turbulence = c.turbulence >= 0.0 ? c.turbulence : row.Ets;
      const std::string line = EchoRow(i + 1, 22.5 * i, row.Etv, row.yaw, turbulence, 1.995);
      EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;
    }
  }
}

TEST(DesignSiteFilesInGale5, TwelveRowResultFileStopsTheRunWithCode2) {
  tc::TempDir dir;
  tc::Case gale;
  gale.sites[0].ratio_type = 1;
  gale.sites[0].ratio_file = "S12.tpk";
  tc::write_case(dir, gale);
  ASSERT_TRUE(WriteDesignWindSpeedFile(dir / "S12.tpk", SiteResult(12)));
  const tg::testing::RunResult run = tc::run_gale5(dir);
  EXPECT_EQ(run.exit_code, 2) << run.output;
  EXPECT_NE(run.output.find("S12.tpk"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tg::gui
