/*
 * Runs the stop and folder routines in a separate probe program, so that its exit code and printed
 * line can be compared as a caller sees them. The marker test, the station text and the read error
 * that names a line are checked directly in this process. Scratch files and folders live in a
 * TempDir of each test.
 */
#include <gtest/gtest.h>

#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/testkit/testkit.h"

using namespace tg;
namespace tt = tg::testing;
using tg::testing::run_program;

namespace {
// The directory is a macro that must be defined when this is compiled, and the probe must be built
// before the tests run.
std::string probe() { return std::string(TALVEN_TEST_BIN_DIR) + "/common_stop_probe"; }
}  // namespace

TEST(ErrorStop, LinesAndExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string output;
  };
  // An error number of 0 drops the ecode part and a blank path drops the brackets; blanks before a
  // path are cut. Code -1 arrives as 255 because an exit status keeps only eight bits. Code 0
  // prints nothing and ends at once, even with a path and pause given.
  const Case cases[] = {
      {{"stop", "2", "19", "C:\\cases\\A\\Gale2.tvi"}, 2, " file read error!! ecode=(19) [C:\\cases\\A\\Gale2.tvi]\n"},
      {{"stop", "2", "0", "   "}, 2, " file read error!!\n"},
      {{"stop", "1", "-1", "  /x/y"}, 1, " Cannot find file or folder!! ecode=(-1) [/x/y]\n"},
      {{"stop", "3", "12"}, 3, " allocation error!! ecode=(12)\n"},
      {{"stop", "4", "0", "out/"}, 4, " Failed to create subdirectory!! [out/]\n"},
      {{"stop", "-1", "0", "in goi j>           9"}, 255, " error!! [in goi j>           9]\n"},
      {{"stop", "7", "0"}, 255, " error!!\n"},  // unknown codes never look like success
      {{"stop", "0", "5", "x", "pause"}, 0, ""},
  };
  tt::TempDir dir;
  for (const Case& c : cases) {
    const auto r = run_program(probe(), c.args, dir.path());
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[1];
    EXPECT_EQ(r.output, c.output) << c.args[1];
  }
}

TEST(ErrorStop, WaitsForEnterOnlyWhenPaused) {
  tt::TempDir dir;
  // The newline is the standard input that answers the prompt.
  const auto paused = run_program(probe(), {"stop", "2", "0", "", "pause"}, dir.path(), "\n");
  EXPECT_EQ(paused.exit_code, 2);
  EXPECT_NE(paused.output.find("Enter"), std::string::npos);
  const auto plain = run_program(probe(), {"stop", "2", "0", ""}, dir.path(), "\n");
  EXPECT_EQ(plain.output.find("Enter"), std::string::npos);
}

TEST(ErrorStop, EnsureFolder) {
  tt::TempDir dir;
  EXPECT_EQ(run_program(probe(), {"ensure", dir / "new/"}, dir.path()).exit_code, 0);
  EXPECT_TRUE(tt::exists(dir / "new"));
  // A folder that already exists counts as success.
  EXPECT_EQ(run_program(probe(), {"ensure", dir / "new/"}, dir.path()).exit_code, 0);
  // Only the last level is created, so a missing parent fails with code 4.
  const auto r = run_program(probe(), {"ensure", dir / "no/parent/"}, dir.path());
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_EQ(r.output, " Failed to create subdirectory!! [" + (dir / "no/parent/") + "]\n");
}

TEST(FileRoutines, BinMarkerAndStationText) {
  tt::TempDir dir;
  tt::write_file(dir / "a.dat", "BIN\x01rest");
  tt::write_file(dir / "b.dat", "BIN");
  tt::write_file(dir / "c.dat", "bin\x01");
  // Blanks around the path are ignored.
  EXPECT_TRUE(is_bin_file("  " + (dir / "a.dat") + " "));
  EXPECT_FALSE(is_bin_file(dir / "b.dat"));  // four bytes must be readable
  EXPECT_FALSE(is_bin_file(dir / "c.dat"));
  EXPECT_FALSE(is_bin_file(dir / "missing.dat"));
  // The text is three columns wide, right-aligned; 1000 and -100 need four and turn into
  // asterisks.
  EXPECT_EQ(station_id_text(815), "815");
  EXPECT_EQ(station_id_text(47), " 47");
  EXPECT_EQ(station_id_text(-99), "-99");
  EXPECT_EQ(station_id_text(1000), "***");
  EXPECT_EQ(station_id_text(-100), "***");
}

TEST(ErrorStop, ReadErrorNamesFileAndLine) {
  LineReader lines;
  lines.set_text("a\nb\n", "/case/y2out101");
  std::string line;
  lines.next(line);
  lines.next(line);
  EXPECT_ENGINE_ERROR(read_error_stop(lines, kReadShortRow), 2,
                      ::testing::StrEq(" file read error!! ecode=(-2) [/case/y2out101, line 2]"));
}
