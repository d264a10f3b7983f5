// GaleWsr run as a program on control files as the GUI writes them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/testkit/testkit.h"
#include "common/text.h"

namespace {

using tg::testing::engine_path;
using tg::testing::read_file;
using tg::testing::run_program;
using tg::testing::RunResult;
using tg::testing::TempDir;
using tg::testing::write_file;

std::vector<std::string> lines_of(const std::string& text) { return tg::split_lines(text); }

const char* kSite1 =
    "!\n"
    "tu_site(1).label = 'Site A'\n"
    "tu_site(1).component(1).N = 47\n"
    "tu_site(1).component(1).Sigma_N = 5\n"
    "tu_site(1).component(1).u = 40\n"
    "tu_site(1).component(1).theta_d = 135\n"
    "tu_site(1).component(2).N = 0\n"
    "tu_site(1).component(2).Sigma_N = 0\n"
    "tu_site(1).component(2).u = 0\n"
    "tu_site(1).component(2).theta_d = 0\n";

std::string wsr_group(const std::string& settings, const std::string& sites) {
  return "! The uncertainty of recurrence wind speed obtained by MCS method\n"
         "&CalucWSR_Parameters\n"
         "ResultPath = '.\\'\n\n"
         "TDB_period = 47,\n"
         "Recurrence_period = 50,\n\n"
         "is_Consider_SigmaP = .true.,\t! consider\n"
         "GammaE = 0.5772156649,\n\n" +
         settings + sites + "/\n";
}

RunResult run(TempDir& dir, const std::string& control) {
  write_file(dir / "case/GaleWsr.tvi", control);
  return run_program(engine_path("GaleWsr"), {dir / "case/GaleWsr.tvi"}, dir.path());
}

const char* kRow1 =
    "         1,         50,       3.9019396,     135.0000000,       0.0310221,"
    "      43.6962357,      40.0000000,         47,       5.0000000,       2.4553511,"
    "       1.2408826,       3.6962337,"
    "       0.0000000,       0.0000000,          0,       0.0000000,       0.0000000,"
    "       0.0000000,       0.0000000";

TEST(GaleWsrEngine, ControlFileAsTheGuiWritesIt) {
  TempDir dir;
  const RunResult r = run(dir, wsr_group("tu_site_num = 1,\t! [max. 1000]\n", kSite1));
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find(" GaleWsr start\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\nF=   0.98000, Y=   3.90194\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" GaleWsr end\n"), std::string::npos) << r.output;
  const auto lines = lines_of(read_file(dir / "case/GaleWsr_result.dat"));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "! The uncertainty of recurrence wind speed obtained by MCS method");
  EXPECT_EQ(lines[3], "! F =       0.9800000");
  EXPECT_EQ(lines[5], "! site_num =     1");
  EXPECT_EQ(lines[7], kRow1);
}

TEST(GaleWsrEngine, GroupsInEitherOrderAndNoSites) {
  TempDir dir;
  // GENERAL after the engine's group; zero sites give the header only.
  const RunResult r = run(dir, wsr_group("tu_site_num = 0\n", "") + "&General\nis_pause = .false.\n/\n");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(lines_of(read_file(dir / "case/GaleWsr_result.dat")).size(), 7u);

  TempDir dir2;
  const RunResult r2 =
      run(dir2, "&General\nstation_id = 101\n/\n" + wsr_group("tu_site_num = 1\n", kSite1));
  ASSERT_EQ(r2.exit_code, 0) << r2.output;
  EXPECT_EQ(lines_of(read_file(dir2 / "case/GaleWsr_result.dat")).back(), kRow1);
}

TEST(GaleWsrEngine, Failures) {
  struct Case {
    const char* name;
    std::string control;
    int exit_code;
    const char* text;
  };
  const std::string ok_sites = "tu_site_num = 1\n";
  const Case cases[] = {
      {"missing group", "&General\n/\n", 2, "file read error!! ecode=(-1)"},
      {"return period of one year", wsr_group(ok_sites + "Recurrence_period = 1\n", kSite1), 2, "file read error!!"},
      {"return period of zero", wsr_group(ok_sites + "Recurrence_period = 0\n", kSite1), 2, "file read error!!"},
      {"more sites than the table holds", wsr_group("tu_site_num = 1001\n", kSite1), 2, "file read error!!"},
      {"site index beyond the table", wsr_group(ok_sites, "tu_site(1001).label = 'x'\n"), 2, "file read error!!"},
      {"blank result path names no folder", wsr_group(ok_sites + "ResultPath = ''\n", kSite1), 1,
       "Cannot find file or folder!!\n"},
      {"missing result folder", wsr_group(ok_sites + "ResultPath = 'nowhere'\n", kSite1), 1, "nowhere/]"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const RunResult r = run(dir, c.control);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name << "\n" << r.output;
    EXPECT_NE(r.output.find(c.text), std::string::npos) << c.name << "\n" << r.output;
    EXPECT_FALSE(tg::testing::exists(dir / "case/GaleWsr_result.dat")) << c.name;
  }
}

TEST(GaleWsrEngine, DefaultControlFileInTheCurrentFolder) {
  TempDir dir;
  write_file(dir / "GaleWsr.tvi", wsr_group("tu_site_num = 1\n", kSite1));
  const RunResult r = run_program(engine_path("GaleWsr"), {}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output.find("getarg"), std::string::npos);
  EXPECT_EQ(lines_of(read_file(dir / "GaleWsr_result.dat")).back(), kRow1);
}

}  // namespace
