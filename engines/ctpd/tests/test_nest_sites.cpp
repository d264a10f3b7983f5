/*
 * A nest definition is read from a key file into a struct, and the load is reported on two
 * streams: file steps and site values on one, the reader's success line on the other. The tests
 * compare the struct, both logs and the returned code. That code is also passed to std::exit in
 * child processes, so its values 0, 100 and 185 are checked as process exit codes. Fields are
 * often preset to unlikely values, which tells a field that was read or reset from one left alone.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ctpd/nest_sites.h"

using namespace tg::ctpd;
using tg::LineReader;

namespace {

// Each test gets its own folder, removed with its contents afterwards; the process id in the name
// keeps test processes that run at the same time apart.
class CtpdNest : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ctpd_nest_" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Replaces the file of an earlier call. The name matters: the exit code test leaves file_name at
  // its default and finds the file only because that default leads to talven.tvi in the current
  // folder.
  std::string write(const std::string& text) {
    const std::string path = (dir / "talven.tvi").string();
    std::ofstream(path) << text;
    return path;
  }
};

const char* const kComplete =
    "&nest_points\n"
    " nest_mode = 1,\n"
    " nest_site%label = 'Site A',\n"
    " nest_site%lon = 139, 44, 28.8,\n"
    " nest_site%lat = 35 39 29.1,\n"
    " nest_site%n_x_div = 40,\n"
    " nest_site%n_y_div = 30,\n"
    " nest_site%c2xmax = 1500.,\n"
    " nest_site%c2ymax = 1250.5,\n"
    " nest_bc_distr = 2,\n"
    "/\n";

TEST_F(CtpdNest, LoadLogsTheSite) {
  nest_definition nest;
  nest.file_name = write(kComplete);
  std::ostringstream out, err;
  EXPECT_EQ(load_nest_sites(nest, out, err), 0);
  const std::string name = nest.file_name;
  // The site report follows the CLOSE line, so it is printed from the struct after the file is
  // done with.
  EXPECT_EQ(out.str(), "OPEN:" + name + "\nREADING.../\nDONE.\nCLOSE:" + name +
                           "\nsite name:Site A\n"
                           "  logitude:   139.000    44.000    28.800\n"
                           "  latitude:    35.000    39.000    29.100\n"
                           "    n_x_div:   40\n"
                           "    n_y_div:   30\n"
                           "    c2xmax  1500.000\n"
                           "    c2ymax  1250.500\n");
  EXPECT_EQ(err.str(), std::string(21, ' ') + "- nml(nest_points) was read.\n");
  EXPECT_EQ(nest.nest_bc_distr, 2);
  EXPECT_TRUE(nest.nest_bc_ofix);  // absent: true
}

TEST_F(CtpdNest, ModeZeroReadsNothingAndStillLogs) {
  for (const char* text : {"&nest_points\n nest_mode = 0,\n nest_site%n_x_div = 4,\n/\n",
                           "&nest_points\n nest_site%n_x_div = 4,\n/\n"}) {
    // An absent nest_mode acts like 0. The 9 and the false must survive: the file's 4 is not
    // taken, and the missing nest_bc_ofix is not set to true as it is in mode 1.
    nest_definition nest;
    nest.site.n_x_div = 9;
    nest.nest_bc_ofix = false;
    nest.file_name = write(text);
    std::ostringstream out, err;
    EXPECT_EQ(load_nest_sites(nest, out, err), 0);
    EXPECT_EQ(err.str(), "");  // no reader line
    EXPECT_EQ(nest.site.n_x_div, 9);
    EXPECT_FALSE(nest.nest_bc_ofix);
    EXPECT_THAT(out.str(), ::testing::HasSubstr("site name:\n  logitude:     0.000"));
    EXPECT_THAT(out.str(), ::testing::HasSubstr("    n_x_div:    9\n"));
  }
}

TEST_F(CtpdNest, MissingRequiredKeyTriesEveryKey) {
  nest_definition nest;
  LineReader f;
  f.set_text("&nest_points\n nest_mode = 1,\n nest_site%n_y_div = 3,\n nest_bc_distr = 5,\n/\n");
  nest.nest_bc_ofix = false;
  std::ostringstream log;
  // 185 is returned only after the remaining keys were tried, and the success line is left out of
  // the log.
  EXPECT_EQ(read_nest_points(f, nest, log), 185);
  EXPECT_EQ(nest.site.n_y_div, 3);  // read although the label was missing
  EXPECT_EQ(nest.nest_bc_distr, 5);
  EXPECT_TRUE(nest.nest_bc_ofix);  // not read: true
  EXPECT_EQ(log.str(), "");
}

// The codes the run ends with, each in a child process started from the
// nest file's folder.
TEST_F(CtpdNest, ExitCodesInAChildProcess) {
  struct Case {
    const char* text;  // nullptr: no file
    int code;
    const char* err;
  } cases[] = {
      {kComplete, 0, "- nml\\(nest_points\\) was read\\."},
      {nullptr, 100, ""},
      {"&nest_points\n nest_mode = 1,\n nest_site%label = 'x',\n/\n", 185, ""},
  };
  for (const Case& c : cases) {
    // Without this the file of the case before would still be there, and the case without a file
    // could not give 100.
    std::filesystem::remove(dir / "talven.tvi");
    if (c.text != nullptr) write(c.text);
    const std::string folder = dir.string();
    // The folder change happens in the child only, so the parent's current folder stays as it was.
    // The last argument is a regular expression for the child's stderr, hence the escaped
    // brackets; an empty one accepts any output.
    EXPECT_EXIT(
        {
          std::filesystem::current_path(folder);
          nest_definition nest;
          std::exit(load_nest_sites(nest, std::cout, std::cerr));
        },
        ::testing::ExitedWithCode(c.code), c.err);
  }
}

TEST(CtpdNestLabels, LabelsAndTimestamp) {
  // Labels stay open on the line, ending in a blank, unless the flag is true, which ends them with
  // a line break. The direction is padded with blanks to five characters, the numbers with a zero
  // to two digits.
  std::ostringstream out;
  write_nest_labels(out, 270, 1, 2);
  EXPECT_EQ(out.str(), "WD 270.0: Nest ID 01: Nest Level 02: ");
  std::ostringstream closed;
  write_wd_label(closed, true, 22.5f);
  write_nest_id_label(closed, true, 7);
  write_nest_level_label(closed, true, 12);
  EXPECT_EQ(closed.str(), "WD  22.5:\nNest ID 07:\nNest Level 12:\n");
  // The text depends on the clock, so only its shape can be checked.
  EXPECT_THAT(write_timestamp(),
              ::testing::MatchesRegex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"));
}

}  // namespace
