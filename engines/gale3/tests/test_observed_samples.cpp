#include <gtest/gtest.h>

#include <string>

#include "gale3/observed_samples.h"
#include "gale3/tests/gale3_case.h"
#include "common/testkit/testkit.h"

using namespace tg::gale3;
using namespace tg::gale3::testing;
namespace tt = tg::testing;

namespace {

// Runs the step on `list` (y2out101) in a fresh folder; files land in
// step5/ and X-Ck/ there.
struct SampleRun {
  tt::TempDir dir;
  SampleRun(const std::string& list, int32_t begin, int32_t end) {
    tt::write_file(dir / "y2out/y2out101", list);
    tt::write_file(dir / "step5/.keep", "");
    tt::write_file(dir / "X-Ck/.keep", "");
    ::testing::internal::CaptureStdout();
    MakefileX1X2Main("101", dir / "y2out/", dir / "step5/", dir / "X-Ck/", dir.path(), begin, end);
    console = ::testing::internal::GetCapturedStdout();
  }
  std::string read(const std::string& rel) const { return tt::read_file(dir / rel); }
  std::string console;
};

const char* const kResultFiles[] = {"step5/correl101.txt",          "step5/Oc101.txt",
                                    "X-Ck/101x.txt",                "X-Ck/101nx.txt",
                                    "X-Ck/drc-afobs101.txt",        "X-Ck/Typh_Y_ID_101.txt",
                                    "X-Ck/TyphoonNumberObs101.txt", "X-Ck/TyphoonNumberObs2101.txt"};

}  // namespace

// Four rows: 6801 and 6815 kept, 6812 dropped for its negative translation
// speed (it still counts for the rate: 4 rows / 3 years), 7003 kept; the
// directions -90, 180 and -91 become 0, 270 and 359.
TEST(ObservedSamples, FourRowListGivesTheCheckedFiles) {
  SampleRun run(fixture("observed/y2out101"), 1968, 1970);
  for (const char* file : kResultFiles) {
    EXPECT_EQ(run.read(file), fixture(std::string("observed/expected/") + file)) << file;
  }
  EXPECT_NE(run.console.find(" yearindex, id_new, id_old           1          70          68\n yearindex=           3\n"),
            std::string::npos);
  EXPECT_NE(run.console.find(" Oc           4 /40years           1\n"), std::string::npos);
}

TEST(ObservedSamples, DroppedRowsStillCountForTheRate) {
  // dp 0, rm -1 (not known) and cc 0: no sample, but they count with the one
  // kept typhoon: four rows in three years.
  const std::string list = std::string(y2out_header()) + y2out_row(61, 1, 0, 50, 20, 10, 100, 1) +
                           y2out_row(61, 2, 40, -1, 20, 10, 100, 2) + y2out_row(62, 1, 40, 50, 0, 10, 100, 3) +
                           y2out_row(63, 1, 40, 50, 20, 10, 100, 4);
  SampleRun run(list, 1961, 1963);
  EXPECT_EQ(run.read("X-Ck/Typh_Y_ID_101.txt"), "        6301\n");
  EXPECT_EQ(run.read("step5/Oc101.txt"), " Oc\n  1.3333\n");  // 4 / 3 = 1.33333
}

TEST(ObservedSamples, YearWrap) {
  // 99 then 01: the slot advances by one; 2 rows over 2 years.
  const std::string list = std::string(y2out_header()) + y2out_row(99, 4, 40, 50, 20, 10, 9999.99, 1) +
                           y2out_row(1, 1, 30, 60, 25, 20, 100, 2);
  SampleRun run(list, 2000, 2001);
  EXPECT_EQ(run.read("X-Ck/TyphoonNumberObs2101.txt"), "          99           1\n           1           1\n");
  EXPECT_EQ(run.read("X-Ck/Typh_Y_ID_101.txt"), "        9904\n         101\n");
  EXPECT_EQ(run.read("step5/Oc101.txt"), " Oc\n  1.0000\n");
  // dx_min 9999.99 is the widest that fits %7.2f.
  EXPECT_NE(run.read("step5/correl101.txt").find("\t9999.99\n"), std::string::npos);
}

namespace {

// Row 4 of the list below with its text replaced.
std::string damaged_list(const std::string& from, const std::string& to) {
  std::string bad = y2out_row(68, 3, 40, 50, 20, 10, 100, 3);
  const std::size_t at = bad.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) bad.replace(at, from.size(), to);
  return std::string(y2out_header()) + y2out_row(68, 1, 40, 50, 20, 10, 100, 1) +
         y2out_row(68, 2, 40, 50, 20, 10, 100, 2) + bad + y2out_row(69, 1, 40, 50, 20, 10, 100, 4);
}

}  // namespace

// Every fault of the list stops the step with the file (and the line where
// there is one) before any result of an earlier run is replaced; nothing is
// fitted on the rows before a bad one.
TEST(ObservedSamples, DamagedListStopsBeforeAnyResultIsReplaced) {
  const std::string good = damaged_list("", "");
  const std::string cut = good.substr(0, good.size() - 40);  // the last row ends in the middle
  struct Case {
    const char* name;
    std::string list;  // empty with `folder`: y2out101 is a folder
    int exit_code;
    const char* error;
    bool folder = false;
  };
  const Case cases[] = {
      {"non-numeric", damaged_list("  40.00,", "  4O.00,"), 2, "ecode=\\(5010\\) \\[.*y2out/y2out101, line 4\\]"},
      {"NaN", damaged_list("  40.00,", "    NaN,"), 2, "ecode=\\(5010\\) \\[.*y2out/y2out101, line 4\\]"},
      {"infinity", damaged_list("  50.00,", "    inf,"), 2, "ecode=\\(5010\\) \\[.*y2out/y2out101, line 4\\]"},
      {"1e300", damaged_list("  50.00,", "  1e300,"), 2, "ecode=\\(5010\\) \\[.*y2out/y2out101, line 4\\]"},
      {"asterisks", damaged_list("  50.00,", "*******,"), 2, "ecode=\\(5010\\) \\[.*y2out/y2out101, line 4\\]"},
      {"year not an integer", damaged_list("6803,", "68.3,"), 2, "ecode=\\(5010\\) \\[.*y2out/y2out101, line 4\\]"},
      {"empty field", damaged_list("  40.00,", ","), 2, "ecode=\\(5010\\) \\[.*y2out/y2out101, line 4\\]"},
      {"empty year field", damaged_list("6803,", ","), 2, "ecode=\\(5010\\) \\[.*y2out/y2out101, line 4\\]"},
      {"record ended by a slash", damaged_list("  40.00,", "/"), 2, "ecode=\\(5010\\) \\[.*y2out/y2out101, line 4\\]"},
      // dx_min 12345.67 would be written as asterisks into the sample files.
      {"distance too wide for its field", damaged_list(" 100.00,", "12345.67,"), 2,
       "ecode=\\(5010\\) \\[.*y2out/y2out101, line 4\\]"},
      {"short row", damaged_list(",   0.000,   0.000,   0.000,   3", ""), 2,
       "ecode=\\(-2\\) \\[.*y2out/y2out101, line 4\\]"},
      {"cut last line", cut, 2, "ecode=\\(-2\\) \\[.*y2out/y2out101, line 5\\]"},
      {"empty file", "", 2, "file read error!! \\[.*y2out/y2out101: no typhoon was selected\\]$"},
      {"header only", y2out_header(), 2, "file read error!! \\[.*y2out/y2out101: no typhoon was selected\\]$"},
      {"no typhoon kept", std::string(y2out_header()) + y2out_row(68, 1, 0, 50, 20, 10, 100, 1), 2,
       "\\[.*y2out/y2out101: no typhoon with dp, rm and cc above 0\\]$"},
      {"more years than the period", good + y2out_row(70, 1, 40, 50, 20, 10, 100, 5), 2,
       "\\[.*y2out/y2out101: typhoons of more years than DB_PERIOD_BEGIN to DB_PERIOD_END \\(2 years\\), line 6\\]"},
      {"folder", "", 1, "Cannot find file or folder!! .*\\[.*y2out/y2out101\\]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    if (c.folder) {
      tt::write_file(dir / "y2out/y2out101/x", "");
    } else {
      tt::write_file(dir / "y2out/y2out101", c.list);
    }
    for (const char* file : kResultFiles) tt::write_file(dir / file, std::string("earlier ") + file + "\n");
    tt::write_file(dir / "trace_MakefileX1X2Main.txt", "earlier trace\n");
    ::testing::internal::CaptureStdout();
    const tt::CaughtError caught = tt::catch_error(
        [&] { MakefileX1X2Main("101", dir / "y2out/", dir / "step5/", dir / "X-Ck/", dir.path(), 1968, 1969); });
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(caught.thrown);
    EXPECT_EQ(caught.exit_code, c.exit_code) << caught.text;
    EXPECT_THAT(caught.text, ::testing::ContainsRegex(c.error));
    for (const char* file : kResultFiles) EXPECT_EQ(tt::read_file(dir / file), std::string("earlier ") + file + "\n");
    EXPECT_EQ(tt::read_file(dir / "trace_MakefileX1X2Main.txt"), "earlier trace\n");
  }
  // The undamaged list of the table runs.
  SampleRun run(good, 1968, 1969);
  EXPECT_EQ(run.read("step5/Oc101.txt"), " Oc\n  2.0000\n");  // 4 rows / 2 years
}
