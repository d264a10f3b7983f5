// TSB_Rirud1 run as a program: the control file as BlendDesk1 writes it, its
// console lines and exit codes, folders, reruns, and the sample case's
// closest-approach time table over generated years.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "timeseries/tsb_rirud1/tests/rirud1_test_support.h"
#include "timeseries/tsb_rirud1/tests/series_generator.h"

namespace {

using tg::testing::engine_path;
using tg::testing::read_file;
using tg::testing::run_program;
using tg::testing::RunResult;
using tg::testing::TempDir;
using tg::testing::write_file;

// Starts the built program with the control file as its one argument. The working folder is given
// apart from it, because the engine has to find its files from the control file's folder and not
// from where it was started.
RunResult run(const std::string& control, const std::string& cwd) {
  return run_program(engine_path("TSB_Rirud1"), {control}, cwd);
}

// The complete set of results of the two-year fixture, used to compare a rerun and to check which
// folder the files land in.
const char* kOutputs[] = {"2001_tc.csv", "2001_ec.csv",         "2002_tc.csv",
                          "2002_ec.csv", "TropicalCyclone.csv", "ExtratropicalCyclone.csv",
                          "ymax.dat"};

// Covers the way from the control file to the results, then runs again over the same folder, where
// the output must stay byte for byte the same.
TEST(Rirud1Engine, BlendDeskControlFileAndRerun) {
  TempDir dir;
  const std::string out = dir / "out/";
  const std::string files = rirud1_test::write_two_years(out);
  const std::string control = out + "DivideWindVelocity.tvi";
  write_file(control, rirud1_test::blenddesk_control("", files, 2, ".\\"));

  // Started one level above the control file, so the relative output folder and inputs resolve
  // only if the engine changes to out/ itself.
  const RunResult r = run(control, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // The date pairs show where the matching begins for each file: its first observation and the
  // first table time not before it. For 2002 the times of 2001 are already passed, so the next one
  // is 7 July 2003.
  for (const char* line : {
           " getarg(1)=",
           "control file is [",
           " AMeDAS_TS_DATA file=[",
           "ts_date  =2001,  1,  1,  0, 10\n",
           "rsim_date=2001,  8,  1, 12,  0\n",
           " year [        2001 ] end.\n",
           "ts_date  =2002,  1,  1,  0, 10\n",
           "rsim_date=2003,  7,  7,  6,  0\n",
           " N(non0)=           1, TC average=     25.2999992, sigma_p=      0.0000000, theta=    "
           "120.0000000\n",
           " N(non0)=           2, EC average=     27.0000000, sigma_p=     13.0000000, theta=    "
           "295.0000000\n",
       }) {
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
  }
  EXPECT_NE(r.output.find(" " + std::string(57, '-') + "\n"), std::string::npos);
  EXPECT_EQ(read_file(out + "ymax.dat"), rirud1_test::kYmax);
  EXPECT_EQ(read_file(out + "ExtratropicalCyclone.csv"),
            std::string(rirud1_test::kEc2001) + rirud1_test::kEc2002);

  std::vector<std::string> first;
  // Contents are kept in memory because the second run replaces the files.
  for (const char* f : kOutputs) first.push_back(read_file(out + f));
  const RunResult again = run(control, dir.path());
  ASSERT_EQ(again.exit_code, 0) << again.output;
  for (std::size_t i = 0; i < std::size(kOutputs); ++i) {
    EXPECT_EQ(read_file(out + kOutputs[i]), first[i]) << kOutputs[i];  // not doubled
  }
}

// Three folders differ on purpose: the start folder, the control file's and the output folder.
// Resolving a path from the wrong one would give a missing file and exit code 1.
TEST(Rirud1Engine, DescriptionFolderAndRelativeOutputFolder) {
  TempDir dir;
  // The control file lies in ctl/; output_folder is relative to it, and the
  // input paths are relative to the output folder. The engine starts elsewhere.
  const std::string files = rirud1_test::write_two_years(dir / "results/");
  write_file(dir / "ctl/DivideWindVelocity.tvi",
             rirud1_test::blenddesk_control("Site1", files, 2, "..\\results"));
  // Writing a file creates the folder that the engine is started in.
  write_file(dir / "elsewhere/x", "");
  // The control file's own path is relative to the start folder, so it has to be resolved before
  // the engine changes folders.
  const RunResult r = run("../ctl/DivideWindVelocity.tvi", dir / "elsewhere");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  for (const char* f : kOutputs) {
    EXPECT_TRUE(tg::testing::exists(dir / "results/Site1/" + f)) << f;
    // With a DESCRIPTION the results belong to its sub-folder alone, and no copy may stay in the
    // output folder.
    EXPECT_FALSE(tg::testing::exists(dir / "results/" + f)) << f;
  }
  EXPECT_EQ(read_file(dir / "results/Site1/ymax.dat"), rirud1_test::kYmax);
}

// The number after ecode tells the control file errors apart: 3 for a value of the wrong type, 1
// for an unknown key, -1 for a group that is not in the file. The last case announces three files
// but has two, and its message shows the path in full with forward slashes.
TEST(Rirud1Engine, ErrorStopsAndExitCodes) {
  TempDir dir;
  const std::string files = rirud1_test::write_two_years(dir.path());
  struct Case {
    std::string control_text;
    std::string argument;
    int exit_code;
    std::string message;
  } cases[] = {
      {"", dir / "no-folder/DivideWindVelocity.tvi", 1,
       "Cannot find file or folder!! [" + dir.path() + "no-folder/]"},
      {"", dir / "absent.tvi", 1,
       "Cannot find file or folder!! ecode=(2) [" + dir.path() + "absent.tvi]"},
      {"&nml_TSB_Rirud1\nCol_WS = x\n/\n", dir / "bad.tvi", 2,
       "file read error!! ecode=(3) [" + dir.path() +
           "bad.tvi, line 2, key COL_WS: 'x' is not an integer]"},
      {"&nml_TSB_Rirud1\nNo_Such_Key = 1\n/\n", dir / "bad.tvi", 2, "file read error!! ecode=(1)"},
      {"&General\nis_pause = .false.\n/\n", dir / "bad.tvi", 2, "file read error!! ecode=(-1)"},
      {rirud1_test::blenddesk_control("", files + "AMeDAS_TS_file(3) = 'obs\\2003.csv'\r\n", 3,
                                      ".\\"),
       dir / "bad.tvi", 1, "Cannot find file or folder!! [" + dir.path() + "obs/2003.csv]"},
  };
  for (const Case& c : cases) {
    // An empty text means that no file is written, which the first two cases need; the others
    // overwrite the same bad.tvi in turn.
    if (!c.control_text.empty()) write_file(c.argument, c.control_text);
    const RunResult r = run(c.argument, dir.path());
    EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
    // A plain text search, so the brackets and points of the messages need no escaping.
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.message << "\n" << r.output;
  }
}

// Without an argument the engine looks for TSB_Rirud1.tvi in the current folder. The other control
// files here have no General group, so this one shows that its presence changes nothing in the
// result.
TEST(Rirud1Engine, GeneralGroupIsOptionalAndDefaultControlFileName) {
  TempDir dir;
  const std::string files = rirud1_test::write_two_years(dir.path());
  write_file(dir / "TSB_Rirud1.tvi", "&General\nIS_PAUSE = .false.\nSTATION_ID = 0\n/\n" +
                                         rirud1_test::blenddesk_control("", files, 2, "."));
  const RunResult r = run_program(engine_path("TSB_Rirud1"), {}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(read_file(dir / "ymax.dat"), rirud1_test::kYmax);
}

// The table time of one line of rsim_time<sid>.txt as "y,m,d,h,mi", by its own
// arithmetic (std::chrono): 0.0 hours is 24:00 of the day before.
std::string table_time(const std::string& line) {
  std::vector<double> v;
  std::size_t pos = 0;
  // Reads the first four fields, year, month, day and hour; each must be followed by a comma, as
  // it is in the table's layout.
  while (v.size() < 4) {
    const std::size_t comma = line.find(',', pos);
    v.push_back(std::stod(line.substr(pos, comma - pos)));
    pos = comma + 1;
  }
  const int yy = int(v[0]);
  // The same limit as in the engine: 41 to 99 are 1941 to 1999, and 0 to 40 are 2000 to 2040.
  int year = yy > 40 ? 1900 + yy : 2000 + yy;
  const int hour = int(v[3]);
  // A tenth of an hour is 6 minutes, so the fraction times 6 counts ten-minute steps. For 14.7
  // that is 4.2, rounded to 4 and 40 minutes; for 12.8 it is 4.8, and cutting instead of rounding
  // would give 40 minutes rather than 50.
  const int minute = int(std::lround((v[3] - hour) * 6)) * 10;
  using namespace std::chrono;
  year_month_day d{std::chrono::year(year), month(unsigned(v[1])), day(unsigned(v[2]))};
  if (hour == 0 && minute == 0) {
    // Going through a day count lets the calendar handle month and year ends: 0.0 h of 1 March
    // 2004 becomes 24:00 of 29 February.
    d = year_month_day{sys_days(d) - days(1)};
    return fmt::format("{},{},{},24,0", int(d.year()), unsigned(d.month()), unsigned(d.day()));
  }
  return fmt::format("{},{},{},{},{}", year, int(v[1]), int(v[2]), hour, minute);
}

// Gale2's rsim_time101.txt of the sample case (tests/data, from
// samples/run_chain.py) lists times typhoon by typhoon: 25 steps back in time
// and 15 repeated times. Over generated series of its years every table time
// must come out as a typhoon record exactly once.
TEST(Rirud1Engine, SampleTableTimesAreTyphoonRecordsExactlyOnce) {
  const std::string table = read_file(std::string(RIRUD1_TEST_DATA) + "/rsim_time101.txt");
  std::set<int> years;
  std::set<std::string> expected;
  std::size_t lines = 0;
  for (const std::string& line : tg::split_lines(table)) {
    if (line.empty()) continue;
    ++lines;
    // The text has no padding, so times from the table and from the output compare equal once both
    // are in this form.
    const std::string t = table_time(line);
    expected.insert(t);
    years.insert(std::stoi(t.substr(0, 4)));
  }
  // The two counts pin the sample itself, 2906 lines with 15 repeats; a changed table fails here
  // and not in the comparison below.
  ASSERT_EQ(lines, 2906u);
  ASSERT_EQ(expected.size(), 2891u);

  TempDir dir;
  write_file(dir / "rsim_time101.txt", table);
  std::string files;
  int i = 0;
  // The set runs in ascending order, so the files are numbered from 1 by year, and its first and
  // last members give the period of the control file.
  for (int y : years) {
    write_file(dir / fmt::format("{}.csv", y), rirud1_test::generate_year(y));
    files += fmt::format("AMeDAS_TS_file({}) = '{}.csv'\r\n", ++i, y);
  }
  write_file(dir / "DivideWindVelocity.tvi",
             rirud1_test::blenddesk_control("", files, i, ".\\", "rsim_time101.txt", *years.begin(),
                                            *years.rbegin()));
  const RunResult r = run(dir / "DivideWindVelocity.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;

  // A multiset keeps repeats, so a record written twice is counted twice; a set would hide it.
  std::multiset<std::string> typhoon;
  for (const std::string& row : tg::split_lines(read_file(dir / "TropicalCyclone.csv"))) {
    int y, mo, d, h, mi;
    // The blank in the format matches any number of spaces, which takes up the padding of the
    // fixed-width columns.
    ASSERT_EQ(std::sscanf(row.c_str(), "%d, %d, %d, %d, %d", &y, &mo, &d, &h, &mi), 5) << row;
    typhoon.insert(fmt::format("{},{},{},{},{}", y, mo, d, h, mi));
  }
  std::size_t in_series = 0;
  for (const std::string& t : expected) {
    if (!years.count(std::stoi(t.substr(0, 4))))
      continue;  // a 0.0 hour of 1 January in a year not generated
    ++in_series;
    EXPECT_EQ(typhoon.count(t), 1u) << t;
  }
  // Each table time was found once above; equal totals now rule out further typhoon records that
  // have no table time.
  EXPECT_EQ(typhoon.size(), in_series);
  // T_T counts the lines of the file, repeats included.
  EXPECT_NE(read_file(dir / "ymax.dat").find(fmt::format("T_T = {:>12}\n", lines * 10)),
            std::string::npos);
}

}  // namespace

namespace {

// The rows of one observation file checked together and value by value: each
// case is the file's data lines after "# h" (line 1); a refusal names the
// file, the line and the reason, and the run writes no result.
TEST(Rirud1Engine, ObservationRowsCheckedTogether) {
  struct Case {
    const char* name;
    std::string rows;
    int line;            // 0: a valid file
    const char* reason;  // regular expression of the console line
  };
  const std::string a = "2001,9,16,8,20,90.0,5.0\n";
  const std::string b = "2001,9,16,8,30,100.0,6.0\n";
  const std::string c = "2001,9,16,8,40,110.0,7.0\n";
  // The period is 2001 to 2003, which separates three kinds of foreign year: 2000 is skipped, 2004
  // ends the file, and 2003 lies inside the period but is refused within a file of 2001. A row cut
  // to speed 5 still reads as a number, so the missing line end is the sign that it is incomplete.
  const std::vector<Case> cases = {
      {"in order", a + b + c, 0, ""},
      {"CR LF line ends", "2001,9,16,8,20,90.0,5.0\r\n2001,9,16,8,30,100.0,6.0\r\n", 0, ""},
      {"the day's end, then the next day", "2001,9,16,24,0,90.0,5.0\n2001,9,17,0,10,9.0,5.0\n", 0,
       ""},
      {"direction 400 and the marks are written", a + "2001,9,16,8,30,400.0,888.0\n" + c, 0, ""},
      {"a year before the period is skipped", a + "2000,12,31,24,0,10.0,50.0\n" + b, 0, ""},
      {"a year after the period ends the file", a + "2004,1,1,0,10,1.0,1.0\nnot data\n", 0, ""},
      {"swapped rows", a + c + b, 4, "2001/9/16 08:30 runs back before the time of line 3"},
      {"repeated row", a + b + b, 4, "2001/9/16 08:30 repeats the time of line 3"},
      {"24:00 and 00:00 of the next day", "2001,9,16,24,0,90.0,5.0\n2001,9,17,0,0,9.0,5.0\n", 3,
       "repeats the time of line 2"},
      {"jump into a later year", a + b + "2003,1,1,0,10,300.0,30.0\n", 4,
       "2003/1/1 00:10 leaves the file's year 2001"},
      {"day 31 of September", a + "2001,9,31,8,30,100.0,6.0\n", 3, "is no date and time"},
      {"negative speed", a + "2001,9,16,8,30,100.0,-6.0\n", 3, "the speed -6 m/s is negative"},
      {"negative direction", a + "2001,9,16,8,30,-100.0,6.0\n", 3, "direction -100 degrees"},
      {"last row cut inside its speed", a + b + "2001,9,16,8,40,90.0,5", 4,
       "the last row has no line end"},
      {"only row cut", "2001,9,16,8,40,90.0,5", 2, "the last row has no line end"},
      {"last row cut before its speed", a + "2001,9,16,8,40,90.0,", 3, ""},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    TempDir dir;
    write_file(dir / "obs/y.csv", "# h\n" + t.rows);
    // 8.5 h is 08:30, so row b is a typhoon record and rows a and c are seasonal; a valid file
    // thus passes through both branches.
    write_file(dir / "rsim_time101.txt", "01, 9,16, 8.5,    950.00,    100.00,\n");
    write_file(dir / "c.tvi",
               rirud1_test::blenddesk_control("", "AMeDAS_TS_file(1) = 'obs\\y.csv'\r\n", 1, ".\\",
                                              "rsim_time101.txt", 2001, 2003));
    const RunResult r = run(dir / "c.tvi", dir.path());
    // For a valid file the exit code is the whole check.
    if (t.line == 0) {
      EXPECT_EQ(r.exit_code, 0) << r.output;
      continue;
    }
    EXPECT_EQ(r.exit_code, 2) << r.output;
    // The gap in the pattern leaves room for an ecode, which some of the refusals may print before
    // the bracket.
    EXPECT_THAT(r.output, ::testing::ContainsRegex(fmt::format(
                              "file read error!!.* \\[.*obs/y.csv, line {}\\]", t.line)));
    EXPECT_THAT(r.output, ::testing::ContainsRegex(t.reason));
    // The refusal has to come before the summary is written, so a bad row leaves no ymax.dat that
    // looks like a finished run.
    EXPECT_FALSE(tg::testing::exists(dir / "ymax.dat"));
  }
}

}  // namespace
