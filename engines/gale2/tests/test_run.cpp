// Whole Gale2 runs on the fixture database: the six result files against
// expectations checked by an independent calculation, and the failing inputs
// of the typhoon database and the result files.
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/binary_io.h"
#include "common/testkit/testkit.h"
#include "gale2/tests/gale2_test_support.h"

namespace tg::gale2::test {
namespace {

using testing::engine_path;
using testing::read_file;
using testing::run_program;
using testing::TempDir;
using testing::write_file;

// Starts the engine in the temp folder, not in case/, so the relative folders of the control file
// work only after the engine has changed into its work folder.
testing::RunResult run_case(const TempDir& dir) {
  return run_program(engine_path("Gale2"), {dir / "case/Gale2.tvi"}, dir.path());
}

// Runs Gale2 on the fixture case with one listed typhoon (y6101.txt holding
// `track`) and returns y2out101.
std::string y2out_of_one_track(const std::string& track) {
  // The folder is removed when the function ends, so the text is returned by value. The fixture's
  // own control file stays in place, which means the track must lie in its period and come within
  // its radius to give a record.
  TempDir dir;
  copy_case(dir / "case");
  // Replaces the fixture's list, so the single record can only come from the track written next.
  write_file(dir / "case/tdb/typ_list.txt", "6101\n");
  write_file(dir / "case/tdb/y6101.txt", track);
  const auto run = run_case(dir);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  return read_file(dir / "case/y2out/y2out101");
}

// Compares byte for byte: five files of the work folder, then y2out101 in its own folder. A change
// of spacing or rounding fails just as a wrong number does.
TEST(Gale2Run, FixtureDatabaseGivesTheCheckedResultFiles) {
  TempDir dir;
  copy_case(dir / "case");
  const auto run = run_case(dir);
  // An assertion, because comparing files after a failed run would only bury the message that
  // explains it.
  ASSERT_EQ(run.exit_code, 0) << run.output;
  for (const char* name :
       {"y2fctl_list.txt", "y2fctl101", "rsim_time101.txt", "dxlog.txt", "fort.700"}) {
    EXPECT_EQ(read_file(dir / (std::string("case/") + name)),
              read_file(fixture(std::string("expected/") + name)))
        << name;
  }
  EXPECT_EQ(read_file(dir / "case/y2out/y2out101"), read_file(fixture("expected/y2out101")));
  // The approaching track ends still closing in; the run ends with its line.
  EXPECT_NE(run.output.find("\n idm\n"), std::string::npos) << run.output;
  // The station number is right-aligned in 12 characters, nine blanks before 101, and the word
  // follows after one blank.
  EXPECT_EQ(last_line(run.output), "         101 finish");
}

// A real key accepts a number written as an integer. The control file here is built by Tvi, not
// copied, so the test also ties the Tvi defaults to the fixture's expected results.
TEST(Gale2Run, RadiusWithoutDecimalPointGivesTheSameRun) {
  TempDir dir;
  copy_case(dir / "case");
  Tvi t;
  t.rsim = "500";
  write_file(dir / "case/Gale2.tvi", t.text());
  ASSERT_EQ(run_case(dir).exit_code, 0);
  EXPECT_EQ(read_file(dir / "case/y2out/y2out101"), read_file(fixture("expected/y2out101")));
  EXPECT_EQ(read_file(dir / "case/y2fctl101"), read_file(fixture("expected/y2fctl101")));
}

TEST(Gale2Run, AllPeriodsAndManyRecords) {
  // DB_PERIOD_FLAG 0 reads every line, and more than 500 selected typhoons
  // all reach y2out101.
  TempDir dir;
  copy_case(dir / "case");
  std::string list = "4912\n";  // 2049: outside 1961-2007, read with the flag 0
  // 599 typhoons of 2010-2016 (each listed once), every one on 6101's track.
  const std::string track = read_file(dir / "case/tdb/y6101.txt");
  for (int k = 0; k < 599; ++k) {
    // Two digits of year and two of number, with numbers from 01 to 99. k = 0 gives 1001, k = 98
    // gives 1099, k = 99 starts the next year with 1101, and the last, k = 598, gives 1605. No
    // identifier repeats, which matters because a typhoon listed twice stops the run.
    const std::string id = fmt::format("{:02d}{:02d}", 10 + k / 99, k % 99 + 1);
    list += id + "\n";
    // The copies keep the header of 6101, so the records must be told apart by the listed
    // identifier and not by the header's year and number.
    write_file(dir / ("case/tdb/y" + id + ".txt"), track);
  }
  write_file(dir / "case/tdb/typ_list.txt", list);
  // 4912 gets the same track, so it too is near the station and adds one record to the 599.
  write_file(dir / "case/tdb/y4912.txt", read_file(dir / "case/tdb/y6101.txt"));
  std::string tvi = Tvi().text();
  // The text searched for is 18 characters long; its last digit is what changes.
  tvi.replace(tvi.find("db_period_flag = 1"), 18, "db_period_flag = 0");
  write_file(dir / "case/Gale2.tvi", tvi);
  ASSERT_EQ(run_case(dir).exit_code, 0);
  const std::string out = read_file(dir / "case/y2out/y2out101");
  // One head line and 600 records: 4912 and the 599 generated typhoons.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 601);
  EXPECT_NE(out.find(" 600\n"), std::string::npos);
  // The head line ends with the number of records, right-aligned in 12 characters.
  EXPECT_NE(out.find("dcc,         600\n"), std::string::npos);
}

// A track of n points running north along 136E, point `at` (1-based) level
// with the station at 35N; every point at 950 hPa with the given dp.
std::string meridian_track(int n, int at, const std::function<double(int)>& dp) {
  // The third header number is the point count and must match the lines that follow. Header
  // numbers are parted by blanks here and point values by commas; the reader takes both.
  std::string text = "61 1 " + std::to_string(n) + " 0 0 0 0 0 0\n";
  for (int k = 1; k <= n; ++k) {
    // Points lie half a degree apart. With at = 10, point 1 is at 30.5N, point 10 at 35.0N and
    // point 100 at 80.0N. Date and hour are the same at each point, so the window cannot be told
    // from the times and has to be counted in points.
    text += "8,16,12.0," + std::to_string(35.0 + 0.5 * (k - at)) + ",136.0,950.0," +
            std::to_string(dp(k)) + ",60,30,90\n";
  }
  return text;
}

// Checks which point becomes the record, the sign of its distance and how far the window of the
// changes reaches. The expected window is 36 points to either side, cut at the track's ends: point
// 10 of 100 gives 1 to 46, since 10 - 36 is below 1, and point 80 gives 44 to 100, since 80 + 36
// is above 100.
TEST(Gale2Run, ClosestApproachAndItsWindow) {
  struct Case {
    const char* name;
    std::string track;  // y6101.txt
    const char* row;    // the expected record after its first field
  };
  // Gives low dp values to the two window ends and the closest point, and 99.0 everywhere else. A
  // window that began or ended one point off would meet 99.0 there instead of 0.5 or 1.2.
  const auto window_dp = [](int a, int b, int c) {
    return [=](int k) { return k == a ? 0.5 : k == b ? 1.0 : k == c ? 1.2 : 99.0; };
  };
  // The station at 135E lies west of these tracks at 136E, one degree of longitude or about 91.28
  // km away at 35N. It is on the left of a northward track (direction 90), which gives +91.28, and
  // on the right of a southward one (-90), which gives -91.28. In the tie, 12.0 h and 18.0 h are
  // equally near and the record shows 18.0 h. With dp of 50, 40 and 45 both ends exceed the middle
  // value, and ddp is 0.000.
  const Case cases[] = {
      {"imin 10 of 100: window 1 to 46", meridian_track(100, 10, window_dp(1, 10, 46)),
       " 8,16,12.0, 35.00,136.00, 950.00,   1.00,  60.00, 30.00,  90.00,  91.28,  -0.137,   0.000, "
       "  0.000,   1"},
      {"imin 80 of 100: window 44 to 100", meridian_track(100, 80, window_dp(44, 80, 100)),
       " 8,16,12.0, 35.00,136.00, 950.00,   1.00,  60.00, 30.00,  90.00,  91.28,  -0.100,   0.000, "
       "  0.000,   1"},
      {"both window ends above dp0",
       "61 1 3 0 0 0 0 0 0\n"
       "8,16,6.0,34.5,136.0,950.0,50,60,30,90\n"
       "8,16,12.0,35.0,136.0,950.0,40,60,30,90\n"
       "8,16,18.0,35.5,136.0,950.0,45,60,30,90\n",
       " 8,16,12.0, 35.00,136.00, 950.00,  40.00,  60.00, 30.00,  90.00,  91.28,   0.000,   0.000, "
       "  0.000,   1"},
      {"two points at the smallest distance: the later one",
       "61 1 4 0 0 0 0 0 0\n"
       "8,16,6.0,34.5,136.0,950.0,40,60,30,90\n"
       "8,16,12.0,35.0,136.0,950.0,40,60,30,90\n"
       "8,16,18.0,35.0,136.0,950.0,40,60,30,90\n"
       "8,17,0.0,35.5,136.0,950.0,40,60,30,90\n",
       " 8,16,18.0, 35.00,136.00, 950.00,  40.00,  60.00, 30.00,  90.00,  91.28,   0.000,   0.000, "
       "  0.000,   1"},
      {"station right of a southward track",
       "61 1 3 0 0 0 0 0 0\n"
       "8,16,6.0,35.5,136.0,950.0,40,60,30,-90\n"
       "8,16,12.0,35.0,136.0,950.0,40,60,30,-90\n"
       "8,16,18.0,34.5,136.0,950.0,40,60,30,-90\n",
       " 8,16,12.0, 35.00,136.00, 950.00,  40.00,  60.00, 30.00, -90.00, -91.28,   0.000,   0.000, "
       "  0.000,   1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = y2out_of_one_track(c.track);
    // The line ends around the text force a match on a whole record, from its identifier to its
    // number.
    EXPECT_NE(out.find("\n6101," + std::string(c.row) + "\n"), std::string::npos) << out;
  }
}

// The central pressure of 950 hPa is below the threshold of 985, so distance alone keeps this
// typhoon out. The listed year lies in the period, which is why the run ends normally and not with
// the stop for a period without typhoons.
TEST(Gale2Run, NoTyphoonNearTheStationGivesAnEmptySelection) {
  // A track far from the station (10N 170E): nothing is selected, a normal
  // result with the head lines only.
  TempDir dir;
  copy_case(dir / "case");
  write_file(dir / "case/tdb/typ_list.txt", "6101\n");
  write_file(dir / "case/tdb/y6101.txt",
             "61,1,1,0,0,0,0,0,0\n8,16,12.0,10.0,170.0,950.0,40,60,30,90\n");
  ASSERT_EQ(run_case(dir).exit_code, 0);
  // The head holds the result file's name, the station's latitude and longitude, then the radius
  // and the pressure threshold. Track paths would follow; here there are none.
  EXPECT_EQ(read_file(dir / "case/y2fctl101"), " y2out101\n 35.0 , 135.0\n 500.0 , 985.0\n");
  EXPECT_EQ(read_file(dir / "case/rsim_time101.txt"), "");
  // The closest-approach step still runs on the empty selection and writes the head line with a
  // count of 0.
  EXPECT_EQ(read_file(dir / "case/y2out/y2out101"),
            " yyid,mm,dd,hh,cn,ce,pc,dp,rm,cc,dir,dx_min,ddp,drm,dcc,           0\n");
}

// The value -100.000 marks a change that cannot be derived. Each of the three changes is judged
// alone, so one may carry the mark while its neighbours hold real values.
TEST(Gale2Run, UnderivableChangesAreWrittenAsNotDerived) {
  struct Case {
    const char* name;
    const char* track;    // y6101.txt
    const char* changes;  // ddp, drm, dcc fields of the row
  };
  // A single point leaves ddp and drm underived, while dcc is 0.000. In the second case the
  // closest point has a dp of 0, which spoils ddp but not drm, whose values 60.0, 60.2 and 60.5
  // give -0.027. In the third, dp and rm both fall to 0.0 at the last point, so neither has a
  // usable logarithm, and dcc still gives -0.050.
  const Case cases[] = {
      {"one-point window", "61 1 1 0 0 0 0 0 0\n8,16,12.0,35.0,136.0,950.0,40,60,30,90\n",
       "-100.000,-100.000,   0.000"},
      {"zero base value of dp",
       "61 1 3 0 0 0 0 0 0\n"
       "8,16,6.0,34.5,136.0,950.0,0.5,60.0,30,90\n"
       "8,16,12.0,35.0,136.0,950.0,0,60.2,30,90\n"
       "8,16,18.0,35.5,136.0,950.0,0.2,60.5,30.5,90\n",
       "-100.000,  -0.027,  -0.050"},
      {"logarithm of a non-positive number",
       "61 1 3 0 0 0 0 0 0\n"
       "8,16,6.0,34.5,136.0,950.0,0.9,0.9,30,90\n"
       "8,16,12.0,35.0,136.0,950.0,0.5,0.5,30,90\n"
       "8,16,18.0,35.5,136.0,950.0,0.0,0.0,30.5,90\n",
       "-100.000,-100.000,  -0.050"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = y2out_of_one_track(c.track);
    EXPECT_NE(out.find(std::string(c.changes) + ",   1\n"), std::string::npos) << out;
    // The whole output is searched, because an undefined value could also slip into a field that
    // the row above does not compare.
    EXPECT_EQ(out.find("nan"), std::string::npos) << out;
    EXPECT_EQ(out.find("inf"), std::string::npos) << out;
  }
}

TEST(Gale2Run, DatabaseFailuresStopNamingTheFile) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> setup;
    int exit_code;
    std::string line;
  };
  // Overwrites one little-endian 4-byte real in the binary track. The head takes 40 bytes and each
  // point another 40. Offset 40 + 40 * 2 + 28 = 148 is therefore the eighth value of point 3, its
  // rm, and 40 + 20 = 60 is the sixth value of point 1, its pressure.
  const auto binary_with = [](const TempDir& d, std::size_t offset, float v) {
    std::string dat = read_file(d / "case/tdb/y6102.dat");
    unsigned char q[4];
    store_le_f32(q, v);
    // Four bytes replace four bytes, so the file keeps its length and the value itself must be
    // what stops the run.
    dat.replace(offset, 4, reinterpret_cast<const char*>(q), 4);
    write_file(d / "case/tdb/y6102.dat", dat);
  };
  const Case cases[] = {
      {"missing typ_list.txt",
       [](const TempDir& d) { std::filesystem::remove(d / "case/tdb/typ_list.txt"); }, 1,
       " Cannot find file or folder!! [./tdb/typ_list.txt]"},
      {"typ_list.txt a folder",
       [](const TempDir& d) {
         // On Linux a folder can be opened for reading and fails only when read, so this case
         // makes sure it is reported as not found and not as an empty list.
         std::filesystem::remove(d / "case/tdb/typ_list.txt");
         std::filesystem::create_directory(d / "case/tdb/typ_list.txt");
       },
       1, " Cannot find file or folder!! [./tdb/typ_list.txt]"},
      {"empty typ_list.txt", [](const TempDir& d) { write_file(d / "case/tdb/typ_list.txt", ""); },
       2, " file read error!! ecode=(-1) [./tdb/typ_list.txt, line 1]"},
      {"blank typ_list.txt",
       [](const TempDir& d) { write_file(d / "case/tdb/typ_list.txt", "\n  \n"); }, 2,
       " file read error!! ecode=(-1) [./tdb/typ_list.txt, line 2]"},
      {"identifier not a number",
       [](const TempDir& d) { write_file(d / "case/tdb/typ_list.txt", "6101\nX101\n"); }, 2,
       " file read error!! ecode=(5010) [./tdb/typ_list.txt, line 2]"},
      {"identifier that is a path",
       [](const TempDir& d) { write_file(d / "case/tdb/typ_list.txt", "6101\n../x\n"); }, 2,
       " file read error!! ecode=(5010) [./tdb/typ_list.txt, line 2]"},
      {"period without a listed typhoon",
       [](const TempDir& d) {
         // The later keys override 1961 and 2007 with 1990 and 2000. They are in order, so the
         // parameter check lets them pass and the stop comes from the selection, once the list has
         // been read.
         write_file(d / "case/Gale2.tvi", [] {
           Tvi t;
           t.part2_extra = "db_period_begin = 1990\ndb_period_end = 2000\n";
           return t.text();
         }());
       },
       2,
       " file read error!! [{D}case/Gale2.tvi, key DB_PERIOD_BEGIN: no typhoon of "
       "./tdb/typ_list.txt in the period]"},
      {"a typhoon listed twice",
       [](const TempDir& d) { write_file(d / "case/tdb/typ_list.txt", "6101\n6103\n6101\n"); }, 2,
       " file read error!! [./tdb/typ_list.txt: the same record as line 1, line 3]"},
      {"listed track in neither form",
       [](const TempDir& d) { write_file(d / "case/tdb/typ_list.txt", "6101\n6104\n"); }, 1,
       " Cannot find file or folder!! [./tdb/y6104.dat]"},
      {"text track cut inside its last point",
       [](const TempDir& d) {
         // The cut leaves 15 of what was a longer number. It still reads as a valid value, so the
         // missing fields, not a bad one, must reveal the damage.
         write_file(d / "case/tdb/y6103.txt",
                    "61,3,3,0,0,0,0,0,0\n9,1,0.0,20.0,150.0,950.0,40,50,20,90\n9,1,6.0,20.0,15");
       },
       2, " file read error!! ecode=(-2) [./tdb/y6103.txt, line 3]"},
      {"text track header of the year alone",
       [](const TempDir& d) {
         write_file(d / "case/tdb/y6103.txt", "61\n9,1,0.0,20.0,150.0,950.0,40,50,20,90\n");
       },
       2, " file read error!! ecode=(-2) [./tdb/y6103.txt, line 1]"},
      {"text point with a non-number",
       [](const TempDir& d) {
         // The latitude holds the letter O in place of a zero; a reader that stopped at the first
         // odd character would take it for 2.
         write_file(d / "case/tdb/y6103.txt",
                    "61,3,1,0,0,0,0,0,0\n9,1,0.0,2O.0,150.0,950.0,40,50,20,90\n");
       },
       2, " file read error!! ecode=(5010) [./tdb/y6103.txt, line 2]"},
      {"text point with -inf pressure",
       [](const TempDir& d) {
         // Minus infinity is below any threshold, so without its own check it would count as a
         // very deep typhoon.
         write_file(d / "case/tdb/y6103.txt",
                    "61,3,1,0,0,0,0,0,0\n9,1,0.0,20.0,150.0,-inf,40,50,20,90\n");
       },
       2, " file read error!! ecode=(5010) [./tdb/y6103.txt, line 2]"},
      {"text header with a non-number",
       [](const TempDir& d) { write_file(d / "case/tdb/y6103.txt", "61,3,x,0,0,0,0,0,0\n"); }, 2,
       " file read error!! ecode=(5010) [./tdb/y6103.txt, line 1]"},
      {"text header with a negative count",
       [](const TempDir& d) { write_file(d / "case/tdb/y6103.txt", "61,3,-2,0,0,0,0,0,0\n"); }, 2,
       " file read error!! ecode=(5010) [./tdb/y6103.txt, line 1]"},
      {"binary track short by a byte",
       [](const TempDir& d) {
         const std::string dat = read_file(d / "case/tdb/y6102.dat");
         write_file(d / "case/tdb/y6102.dat", dat.substr(0, dat.size() - 1));
       },
       2, " file read error!! ecode=(-1) [./tdb/y6102.dat]"},
      {"binary track with a count above its points",
       [](const TempDir& d) {
         std::string dat = read_file(d / "case/tdb/y6102.dat");
         unsigned char q[4];
         // The point count is the little-endian integer at byte 12 of the head. Raising it by one
         // makes the head promise 40 bytes more than the file holds.
         store_le_i32(q, load_le_i32(reinterpret_cast<const unsigned char*>(dat.data()) + 12) + 1);
         dat.replace(12, 4, reinterpret_cast<const char*>(q), 4);
         write_file(d / "case/tdb/y6102.dat", dat);
       },
       2, " file read error!! ecode=(-1) [./tdb/y6102.dat]"},
      {"binary track with a NaN rm",
       [&](const TempDir& d) { binary_with(d, 40 + 40 * 2 + 28, std::nanf("")); }, 2,
       " file read error!! ecode=(5010) [./tdb/y6102.dat, point 3]"},
      {"binary track with -inf pressure",
       [&](const TempDir& d) { binary_with(d, 40 + 20, -std::numeric_limits<float>::infinity()); },
       2, " file read error!! ecode=(5010) [./tdb/y6102.dat, point 1]"},
      {"closest approach too wide for its fields",
       [](const TempDir& d) {
         // The single point lies on the station, so the typhoon is selected and its record must be
         // formed. A dp of -5000.00 takes eight characters where the field has seven.
         write_file(d / "case/tdb/typ_list.txt", "6101\n");
         write_file(d / "case/tdb/y6101.txt",
                    "61,1,1,0,0,0,0,0,0\n8,16,12.0,35.0,136.0,950.0,-5000,60,30,90\n");
       },
       2, " file read error!! ecode=(5010) [./tdb/y6101.txt, point 1]"},
      {"station record not a number",
       [](const TempDir& d) {
         write_file(d / "case/ObsFileT/101",
                    "101,Test site\nx\nrem\nrem\n1951,01,01,35,0.0,nan,0.0,10.0\n");
       },
       2, " file read error!! ecode=(5010) [./ObsFileT/101, line 5]"},
      {"station latitude 1e300",
       [](const TempDir& d) {
         // This latitude is finite, so a test for NaN and infinity would let it through; the size
         // has to be checked as well.
         write_file(d / "case/ObsFileT/101",
                    "101,Test site\nx\nrem\nrem\n1951,01,01,1e300,0.0,135,0.0,10.0\n");
       },
       2, " file read error!! ecode=(5010) [./ObsFileT/101, line 5]"},
      {"y2out101 cannot be written",
       [](const TempDir& d) {
         // The folder has to exist before the run, since the link is placed inside it.
         std::filesystem::create_directory(d / "case/y2out");
         // On Linux /dev/full opens normally and refuses each write with error 28, no space left.
         // Buffered output may report this as late as the flush, so the case depends on the checks
         // made when the file is closed.
         std::filesystem::create_symlink("/dev/full", d / "case/y2out/y2out101");
       },
       255, " error!! ecode=(28) [./y2out/y2out101]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    copy_case(dir / "case");
    c.setup(dir);
    const auto run = run_case(dir);
    // The code is checked without stopping the row, so the comparison of the last line still runs
    // and shows which message appeared instead.
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    std::string line = c.line;
    if (const auto at = line.find("{D}"); at != std::string::npos) line.replace(at, 3, dir.path());
    EXPECT_EQ(last_line(run.output), line);
  }
}

// Every file of a run, by name, for the comparison after a failed run.
std::map<std::string, std::string> results_of(const TempDir& dir) {
  // Keyed by relative name, so a failed comparison shows which file differs as well as what
  // changed in it.
  std::map<std::string, std::string> files;
  for (const char* name : {"y2fctl_list.txt", "y2fctl101", "rsim_time101.txt", "dxlog.txt",
                           "fort.700", "y2out/y2out101"}) {
    bool ok = false;
    // The flag tells a missing file from an empty one. Without it, a file absent both before and
    // after would compare as equal.
    files[name] = read_file(dir / (std::string("case/") + name), &ok);
    EXPECT_TRUE(ok) << name;
  }
  return files;
}

// A good run leaves six files, then one input is damaged and the engine runs again in the same
// folder. The second run must fail and leave the old files byte for byte, which holds because
// inputs are read and checked before the first file is replaced.
TEST(Gale2Run, ResultsSurviveAFailedRun) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> damage;  // one input, read late in the run
  };
  const Case cases[] = {
      {"last listed track with a short row",
       [](const TempDir& d) {
         // The header promises two points and the second stops after month and day. The selection
         // has to read this track before it may write, even if earlier ones were good.
         write_file(d / "case/tdb/y6810.txt",
                    "68 10 2 0 0 0 0 0 0\n8,14,0.0,30.0,131.0,990.0,30,50,20,45\n8,14\n");
       }},
      {"last line of the list damaged",
       [](const TempDir& d) {
         // The good lines stay in front of the bad one, so a step that wrote while reading the
         // list would already have changed a file.
         write_file(d / "case/tdb/typ_list.txt", read_file(d / "case/tdb/typ_list.txt") + "61x1\n");
       }},
      {"binary track cut",
       [](const TempDir& d) {
         // 100 bytes hold the 40-byte head, the first point and half of the second.
         write_file(d / "case/tdb/y6102.dat", read_file(d / "case/tdb/y6102.dat").substr(0, 100));
       }},
      {"station record short",
       [](const TempDir& d) {
         // The record ends after the degrees of latitude, so the station has no complete position.
         write_file(d / "case/ObsFileT/101", "101,Test site\nx\nrem\nrem\n1951,01,01,35\n");
       }},
      {"RSIM of 0",
       [](const TempDir& d) {
         // This one stops in check_part2_parameters, before the station history or the database is
         // read.
         Tvi t;
         t.rsim = "0";
         write_file(d / "case/Gale2.tvi", t.text());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    copy_case(dir / "case");
    // The first run must succeed, or there would be no results whose survival could be tested.
    ASSERT_EQ(run_case(dir).exit_code, 0);
    const auto before = results_of(dir);
    // A run that exits 0 writes no field it cannot show.
    for (const auto& [name, text] : before) {
      EXPECT_EQ(text.find_first_of("*"), std::string::npos) << name;
      EXPECT_EQ(text.find("nan"), std::string::npos) << name;
      EXPECT_EQ(text.find("inf"), std::string::npos) << name;
    }
    c.damage(dir);
    const auto run = run_case(dir);
    // The exact code is left to the failure tables; here it matters that the run failed, since a
    // successful one would rightly replace the files.
    EXPECT_NE(run.exit_code, 0) << run.output;
    EXPECT_EQ(results_of(dir), before);
  }
}

}  // namespace
}  // namespace tg::gale2::test
