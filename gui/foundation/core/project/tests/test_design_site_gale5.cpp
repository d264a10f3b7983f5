// The design-site files as Gale5 reads them: a site's design-wind-speed
// result file (ratio type 1) and speed-up ratio file (ratio type 0), written
// here, run through the built engine, whose echo of the direction table must
// show the written values.
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// The bytes of a file the writer gives, changed by `edit`.
std::string Written(bool (*write)(const std::string&, const DesignWindSpeedResult&),
                    const DesignWindSpeedResult& result,
                    const std::function<void(std::string&)>& edit = {}) {
  tc::TempDir dir;
  EXPECT_TRUE(write(dir / "f", result));
  std::string text = tg::testing::read_file(dir / "f");
  if (edit) edit(text);
  return text;
}

bool WriteRatio(const std::string& path, const DesignWindSpeedResult& r) {
  return WriteSpeedUpRatioFile(path, r);
}

// The line of `text` that begins with `start` replaced by `with`.
std::function<void(std::string&)> Replace(std::string start, std::string with) {
  return [start, with](std::string& text) {
    const std::size_t at = text.find("\n" + start) + 1;
    text.replace(at, text.find('\n', at) - at, with);
  };
}

struct Verdict {
  const char* name;
  std::string bytes;
  bool engine;   // Gale5 runs the site (exit 0) or stops with code 2
  bool desktop;  // the desktop reader reads the file
};

// One file through both readers: the built Gale5 as the site's ratio file of
// `ratioType`, and the desktop reader.
void ExpectVerdicts(int ratioType, const std::vector<Verdict>& cases,
                    bool (*read)(const std::string&, DesignWindSpeedResult&, ErrorSlot)) {
  for (const Verdict& c : cases) {
    SCOPED_TRACE(c.name);
    tc::TempDir dir;
    tc::Case gale;
    gale.sites[0].ratio_type = ratioType;
    gale.sites[0].ratio_file = "S1.txt";
    tc::write_case(dir, gale);
    tg::testing::write_file(dir / "S1.txt", c.bytes);
    const tg::testing::RunResult run = tc::run_gale5(dir);
    EXPECT_EQ(run.exit_code, c.engine ? 0 : 2) << run.output;
    if (!c.engine) EXPECT_NE(run.output.find("S1.txt"), std::string::npos) << run.output;
    DesignWindSpeedResult r;
    std::optional<tg::Error> error;
    EXPECT_EQ(read(dir / "S1.txt", r, &error), c.desktop)
        << (error ? error->what() : "");
    if (!c.desktop) EXPECT_TRUE(error && error->code() == tg::kErrorRead);
  }
}

// A speed-up ratio file gets one verdict from Gale5 and the desktop side.
// Where they part, the file is whole but Gale5's site model cannot run on it:
// the model takes 16 directions, or fewer ending in a row that closes the
// circle, with a ratio, a deflection and a gust factor each, while the
// design-site view shows what the file holds and marks the rest missing.
TEST(DesignSiteFilesInGale5, RatioFileVerdicts) {
  const DesignWindSpeedResult r16 = SiteResult(16);
  const auto cut = [](std::string& t) { t.pop_back(); };
  const std::vector<Verdict> cases = {
      {"16 directions", Written(WriteRatio, r16), true, true},
      {"36 directions: the first lines", Written(WriteRatio, SiteResult(36)), true, true},
      {"4 directions: 5 data lines", Written(WriteRatio, SiteResult(4)), true, true},
      {"8 directions: 9 data lines", Written(WriteRatio, SiteResult(8)), true, true},
      {"the comparison tool's file: its heading, EtS never filled",
       Written(
           [](const std::string& p, const DesignWindSpeedResult& r) {
             DesignWindSpeedResult noEts = r;
             for (DesignWsRow& row : noEts.rows) row.Ets = kMissingValue;
             return WriteSpeedUpRatioFile(p, noEts, "n   dir      WSRatio  DAngle   EtS      GF");
           },
           r16),
       true, true},
      {"no line end after the last line", Written(WriteRatio, r16, cut), true, true},
      {"CR LF line ends", Written(WriteRatio, r16,
                                  [](std::string& t) {
                                    std::string crlf;
                                    for (char ch : t) crlf += ch == '\n' ? std::string("\r\n")
                                                                         : std::string(1, ch);
                                    t = crlf;
                                  }),
       true, true},
      {"a value that is no number", Written(WriteRatio, r16, Replace("  5", "5 90 abc 0 1 1.995")),
       false, false},
      {"NaN", Written(WriteRatio, r16, Replace("  5", "5 90 nan 0 1 1.995")), false, false},
      {"infinite deflection", Written(WriteRatio, r16, Replace("  5", "5 90 1 inf 1 1.995")), false,
       false},
      {"gust factor below 1", Written(WriteRatio, r16, Replace("  5", "5 90 1 0 1 0.5")), false,
       false},
      {"negative speed-up ratio", Written(WriteRatio, r16, Replace("  5", "5 90 -1 0 1 1.995")),
       false, false},
      {"directions not ascending", Written(WriteRatio, r16, Replace("  5", "5 10 1 0 1 1.995")),
       false, false},
      {"a line number that is no number", Written(WriteRatio, r16, Replace("  5", "x 90 1 0 1 1.995")),
       false, false},
      {"empty", "", false, false},
      // Whole files the site model cannot run on.
      {"4 directions without the closing line",
       Written(WriteRatio, SiteResult(4), [](std::string& t) { t.erase(t.find("\n  5 ") + 1); }),
       false, true},
      {"the heading alone", Written(WriteRatio, DesignWindSpeedResult{}), false, true},
      {"a line of three fields", Written(WriteRatio, r16, Replace("  5", "5 90 1.1")), false, true},
      {"a missing speed-up ratio", Written(WriteRatio, r16, Replace("  5", "5 90 -99999.99 0 1 1.995")),
       false, true},
  };
  ExpectVerdicts(0, cases, ReadSpeedUpRatioFile);
}

// The annual maxima of the site of a case whose site 1 takes the ratio file
// `ratio` (ratio type 0), and the run's exit code and console.
struct SiteRun {
  tg::testing::RunResult run;
  std::string annual;   // the annual-maximum file
  std::string typhoon;  // the per-typhoon maximum file
  std::string steps;    // the step rows
};
SiteRun RunWithRatioFile(const DesignWindSpeedResult& ratio) {
  tc::TempDir dir;
  tc::Case gale;
  gale.sites[0].ratio_type = 0;
  gale.sites[0].ratio_file = "S1_Ratio.txt";
  tc::write_case(dir, gale);
  EXPECT_TRUE(WriteSpeedUpRatioFile(dir / "S1_Ratio.txt", ratio,
                                    "n   dir      WSRatio  DAngle   EtS      GF"));
  SiteRun r;
  r.run = tc::run_gale5(dir);
  r.annual = tg::testing::read_file(dir / "site_result_ymxV.txt");
  r.typhoon = tg::testing::read_file(dir / "site_result_tymxV.txt");
  r.steps = tg::testing::read_file(dir / "site_result.txt");
  return r;
}

// The comparison tool writes a ratio file of as many directions as its
// solver case has; Gale5 runs a site on the 4- and 8-direction files.
TEST(DesignSiteFilesInGale5, FewerDirectionsRunTheSite) {
  for (const int n : {4, 8}) {
    SCOPED_TRACE(n);
    const SiteRun r = RunWithRatioFile(SiteResult(n));
    ASSERT_EQ(r.run.exit_code, 0) << r.run.output;
    // The closing row, number n+1, echoed from row 1.
    EXPECT_NE(r.run.output.find(EchoRow(n + 1, 360.0, 0.85, -5.0, 1.0, 1.995)), std::string::npos)
        << r.run.output;
    const auto years = tc::numeric_rows(r.annual);
    ASSERT_EQ(years.size(), 3u) << r.annual;
    for (const auto& year : years) {
      ASSERT_EQ(year.size(), 13u);
      for (double v : year) EXPECT_TRUE(std::isfinite(v)) << r.annual;
    }
    EXPECT_GT(years[1][0], 0.0) << r.annual;  // year 2 has typhoons
  }
}

// A 4-direction file at 0, 90, 180 and 270 degrees gives the results of the
// 16-direction file that holds its ratios and deflections interpolated at
// 22.5 degrees (built here, values exact at the file's four decimals).
TEST(DesignSiteFilesInGale5, FourDirectionsMatchTheirSixteenDirectionInterpolation) {
  const double etv[4] = {1.0, 1.2, 0.8, 1.4};
  const double yaw[4] = {0.0, 4.0, -4.0, 8.0};
  DesignWindSpeedResult four = SiteResult(4);
  for (int i = 0; i < 4; ++i) {
    four.rows[i].Etv = etv[i];
    four.rows[i].yaw = yaw[i];
  }
  DesignWindSpeedResult sixteen = SiteResult(16);
  for (int k = 0; k < 16; ++k) {
    const int a = k / 4, b = (a + 1) % 4;
    const double w = (k % 4) / 4.0;
    sixteen.rows[k].Etv = etv[a] + w * (etv[b] - etv[a]);
    sixteen.rows[k].yaw = yaw[a] + w * (yaw[b] - yaw[a]);
    sixteen.rows[k].Ets = four.rows[0].Ets;
  }
  EXPECT_DOUBLE_EQ(sixteen.rows[5].Etv, 1.1);  // 112.5 degrees: a quarter from 1.2 to 0.8
  EXPECT_DOUBLE_EQ(sixteen.rows[15].yaw, 2.0);  // 337.5 degrees: 8 to 0 across north
  const SiteRun a = RunWithRatioFile(four);
  const SiteRun b = RunWithRatioFile(sixteen);
  ASSERT_EQ(a.run.exit_code, 0) << a.run.output;
  ASSERT_EQ(b.run.exit_code, 0) << b.run.output;
  // Single-precision interpolation over other brackets: the written values
  // agree to their last decimal; a direction may stand at 0 or 360.
  for (const auto& [x, y] : {std::pair{&a.annual, &b.annual}, std::pair{&a.typhoon, &b.typhoon},
                             std::pair{&a.steps, &b.steps}}) {
    const auto rx = tc::numeric_rows(*x);
    const auto ry = tc::numeric_rows(*y);
    ASSERT_EQ(rx.size(), ry.size());
    ASSERT_FALSE(rx.empty());
    for (std::size_t i = 0; i < rx.size(); ++i) {
      ASSERT_EQ(rx[i].size(), ry[i].size());
      for (std::size_t k = 0; k < rx[i].size(); ++k) {
        const double d = std::fabs(rx[i][k] - ry[i][k]);
        EXPECT_LE(std::min(d, std::fabs(d - 360.0)), 0.0101) << "row " << i << " value " << k;
      }
    }
  }
  // A different table would not pass: the ratios change the maxima.
  EXPECT_NE(RunWithRatioFile(SiteResult(16)).annual, a.annual);
}

// The same for a design-wind-speed result file read as a ratio file of type
// 1; Gale5 takes its first 16 rows, as many columns as reach the turbulence
// (column 18), and no more.
TEST(DesignSiteFilesInGale5, DesignWindSpeedFileVerdicts) {
  const DesignWindSpeedResult r16 = SiteResult(16);
  const auto tpk = [](const DesignWindSpeedResult& r,
                      const std::function<void(std::string&)>& edit = {}) {
    return Written(WriteDesignWindSpeedFile, r, edit);
  };
  // The table line of the row at `dir` degrees, cut or extended.
  const auto row = [](const char* dir, const std::function<std::string(std::string)>& change) {
    return [dir, change](std::string& text) {
      const std::size_t at = text.find(std::string("\n") + dir) + 1;
      const std::size_t end = text.find('\n', at);
      text.replace(at, end - at, change(text.substr(at, end - at)));
    };
  };
  const std::vector<Verdict> cases = {
      {"16 rows", tpk(r16), true, true},
      {"20 rows for 16 directions: the first 16",
       tpk(SiteResult(20), Replace("n_wind_direction", "n_wind_direction = 16")), true, true},
      {"a 27th column", tpk(r16, row("    90.000", [](std::string l) { return l + "     1.000"; })),
       true, true},
      {"a row of 20 columns", tpk(r16, row("    90.000", [](std::string l) { return l.substr(0, 200); })),
       true, true},
      {"no closing / nor last line end",
       tpk(r16, [](std::string& t) { t.resize(t.size() - 3); }), true, true},
      {"a ratio that is no number",
       tpk(r16, row("    90.000", [](std::string l) { return l.replace(80, 10, "       abc"); })),
       false, false},
      {"a negative ratio",
       tpk(r16, row("    90.000", [](std::string l) { return l.replace(80, 10, "    -1.000"); })),
       false, false},
      {"directions not ascending",
       tpk(r16, row("    90.000", [](std::string l) { return l.replace(0, 10, "    10.000"); })),
       false, false},
      // Whole files the site model cannot run on.
      {"12 rows for 16 directions",
       tpk(SiteResult(12), Replace("n_wind_direction", "n_wind_direction = 16")), false, true},
      {"a missing ratio",
       tpk(r16, row("    90.000", [](std::string l) { return l.replace(80, 10, " -9999.990"); })),
       false, true},
  };
  ExpectVerdicts(1, cases, ReadDesignWindSpeedFile);
}

}  // namespace
}  // namespace tg::gui
