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

TEST(ObservedSamples, ListsWithoutTyphoons) {
  for (const bool with_header : {true, false}) {
    SampleRun run(with_header ? y2out_header() : "", 1961, 1963);
    EXPECT_EQ(run.read("step5/correl101.txt"), " dp\trm\tcc\tdir\tdx_min\n");
    EXPECT_EQ(run.read("X-Ck/101x.txt"), "");
    EXPECT_EQ(run.read("X-Ck/101nx.txt"), "");
    EXPECT_EQ(run.read("X-Ck/drc-afobs101.txt"), "");
    EXPECT_EQ(tt::exists(run.dir / "X-Ck/Typh_Y_ID_101.txt"), with_header);
    EXPECT_EQ(run.read("X-Ck/TyphoonNumberObs101.txt"), "           0\n           0\n           0\n");
    EXPECT_EQ(run.read("step5/Oc101.txt"), " Oc\n  0.0000\n");
  }
}

TEST(ObservedSamples, DroppedRowsStillCountForTheRate) {
  // dp 0, rm -1 (not known) and cc 0: no sample, but three rows in three years.
  const std::string list = std::string(y2out_header()) + y2out_row(61, 1, 0, 50, 20, 10, 100, 1) +
                           y2out_row(61, 2, 40, -1, 20, 10, 100, 2) + y2out_row(62, 1, 40, 50, 0, 10, 100, 3);
  SampleRun run(list, 1961, 1963);
  EXPECT_EQ(run.read("step5/correl101.txt"), " dp\trm\tcc\tdir\tdx_min\n");
  EXPECT_EQ(run.read("X-Ck/Typh_Y_ID_101.txt"), "");
  EXPECT_EQ(run.read("step5/Oc101.txt"), " Oc\n  1.0000\n");
}

TEST(ObservedSamples, YearWrapUnreadableRowAndWideValues) {
  // 99 then 01: the slot advances by one. The row of asterisks (as Gale2
  // writes a value too wide) ends the reading, so 0302 is neither kept nor
  // counted: 2 rows over 2 years.
  const std::string list = std::string(y2out_header()) + y2out_row(99, 4, 40, 50, 20, 10, 12345.67, 1) +
                           y2out_row(1, 1, 30, 60, 25, 20, 100, 2) +
                           "0301, 8,15,12.0, 33.50,135.20, 970.00,  40.00,*******, 20.00,  10.00, 100.00,   0.000,"
                           "   0.000,   0.000,   3\n" +
                           y2out_row(3, 2, 30, 60, 25, 20, 100, 4);
  SampleRun run(list, 2000, 2001);
  EXPECT_EQ(run.read("X-Ck/TyphoonNumberObs2101.txt"), "          99           1\n           1           1\n");
  EXPECT_EQ(run.read("X-Ck/Typh_Y_ID_101.txt"), "        9904\n         101\n");
  EXPECT_EQ(run.read("step5/Oc101.txt"), " Oc\n  1.0000\n");
  // dx_min 12345.67 does not fit %7.2f.
  EXPECT_NE(run.read("step5/correl101.txt").find("\t*******\n"), std::string::npos);
}
