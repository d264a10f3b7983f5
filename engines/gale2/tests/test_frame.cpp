// Gale2's start-up frame: the control file and work folder from argument 1,
// GENERAL and PART2_PARAMETERS, the folder checks and the station history,
// run as a real process against broken control files and folders.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gale2/tests/gale2_test_support.h"

namespace tg::gale2::test {
namespace {

using testing::engine_path;
using testing::read_file;
using testing::run_program;
using testing::TempDir;
using testing::write_file;

// With is_compact off the driver is not called, so the run ends after the folder checks and the
// station history. The one trace it may leave is the result folder, which create_folder_key makes
// before that switch is looked at.
TEST(Gale2Frame, IsCompactFalseOnlyChecksAndCreatesY2OutPath) {
  TempDir dir;
  copy_case(dir / "case");
  // The control file exactly as the desktop program writes it (code page
  // 932, CRLF), with is_compact switched off.
  std::string tvi = read_file(dir / "case/Gale2.tvi");
  // The search text is 19 characters long, the length replaced below. The rest of the file keeps
  // its bytes and line ends, so the reader still meets the desktop program's form.
  const std::size_t at = tvi.find("is_compact = .true.");
  ASSERT_NE(at, std::string::npos);
  tvi.replace(at, 19, "is_compact = .false.");
  write_file(dir / "case/Gale2.tvi", tvi);
  // Taken after the control file is rewritten, so that this edit does not count as a change made
  // by the run.
  const auto before = tree(dir.path());

  const auto run = run_program(engine_path("Gale2"), {dir / "case/Gale2.tvi"}, dir.path());
  EXPECT_EQ(run.exit_code, 0) << run.output;
  auto after = tree(dir.path());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "case/y2out"));
  // Removing the new folder from the second listing must give back the first. A stray result file,
  // or a y2out that was there before the run, breaks the equality.
  after.erase("case/y2out");
  EXPECT_EQ(after, before);
  EXPECT_NE(run.output.find(" getarg(1)=" + (dir / "case/Gale2.tvi")), std::string::npos)
      << run.output;
}

// y2outPath names the folder in other letter case: the folder is found and
// the list is written into it, not beside it.
TEST(Gale2Frame, Y2OutPathInOtherLetterCase) {
  // The folder exists in lower case before the run and the control file asks for it in upper case.
  // The last check needs a file system that tells letter case apart.
  TempDir dir;
  copy_case(dir / "case");
  std::filesystem::create_directories(dir / "case/y2out");
  Tvi t;
  t.y2out = "'./Y2OUT/'";
  write_file(dir / "case/Gale2.tvi", t.text());
  const auto run = run_program(engine_path("Gale2"), {dir / "case/Gale2.tvi"}, dir.path());
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(testing::exists(dir / "case/y2out/y2out101"));
  EXPECT_FALSE(testing::exists(dir / "case/Y2OUT"));
}

// The process starts in the temp folder and later works inside case/. The argument must be
// resolved against the starting folder, because the same text read from the work folder means
// case/case/Gale2.tvi.
TEST(Gale2Frame, RelativeArgumentOpensTheFileItNames) {
  TempDir dir;
  copy_case(dir / "case");
  // The control file relative to the new work folder would be this decoy.
  write_file(dir / "case/case/Gale2.tvi", "&General\n/\n");
  // The decoy has no PART2_PARAMETERS group, so reading it would stop with code 2 and the expected
  // 0 would fail.
  const auto run = run_program(engine_path("Gale2"), {"case/Gale2.tvi"}, dir.path());
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(testing::exists(dir / "case/y2out/y2out101"));
}

// Without an argument the current folder serves as the work folder, so the process is started
// inside case/ itself. The getarg line belongs to runs that have an argument and must not be
// printed here.
TEST(Gale2Frame, WithoutArgumentReadsGale2TviOfTheCurrentFolder) {
  TempDir dir;
  copy_case(dir / "case");
  const auto run = run_program(engine_path("Gale2"), {}, dir / "case");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output.find("getarg"), std::string::npos);
  EXPECT_TRUE(testing::exists(dir / "case/y2out/y2out101"));
}

// Runs the same control file twice, once to its normal end and once into a missing database
// folder, because the pause must happen on both ways out. The error stop must keep its own exit
// code of 1 after the pause.
TEST(Gale2Frame, IsPauseWaitsOnceAtTheEndAndOnceAtAnErrorStop) {
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "error stop" : "normal end");
    TempDir dir;
    copy_case(dir / "case");
    Tvi t;
    t.general_extra = "is_pause = .true.\n";
    if (fail) t.rdsct = "'nodb'";
    write_file(dir / "case/Gale2.tvi", t.text());
    // The last argument is the standard input of the process: a single line end, enough to answer
    // one prompt.
    const auto run = run_program(engine_path("Gale2"), {dir / "case/Gale2.tvi"}, dir.path(), "\n");
    EXPECT_EQ(run.exit_code, fail ? 1 : 0) << run.output;
    const std::string prompt = "Enter";
    // The second search starts one character after the first hit, so it finds a further prompt and
    // never the same one again.
    const std::size_t first = run.output.find(prompt);
    EXPECT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(prompt, first + 1), std::string::npos) << run.output;
  }
}

// One row of the failure table. The name is more than a label: the loop below tests its beginning
// to decide whether y2out is checked, so renaming an RDSCTPATH row changes what is tested.
struct FailureCase {
  const char* name;
  std::function<void(const TempDir&, Tvi&)> setup;  // changes the case and the control file
  std::string argument;                             // relative to the temp folder
  int exit_code;
  std::string line;  // "{D}" stands for the temp folder
};

TEST(Gale2Frame, FailuresStopWithTheirCodeAndLine) {
  // For rows in which the argument alone causes the failure and the case stays as copied.
  const auto none = [](const TempDir&, Tvi&) {};
  const std::string tvi = "case/Gale2.tvi";
  // A key repeated in part2_extra overrides the earlier one: pc0 = 0 replaces 985.0, and
  // db_period_begin = 2008 then lies after the end year 2007. The station 4294967397 is 2 to the
  // power 32 plus 101, so a reader that let it wrap to 32 bits would take it for the valid station
  // 101.
  const FailureCase cases[] = {
      {"work folder missing", none, "nowhere/Gale2.tvi", 1,
       " Cannot find file or folder!! [{D}nowhere/]"},
      {"control file missing", none, "case/missing.tvi", 1,
       " Cannot find file or folder!! ecode=(2) [{D}case/missing.tvi]"},
      {"no GENERAL", [](const TempDir&, Tvi& t) { t.with_general = false; }, tvi, 2,
       " file read error!! ecode=(-1) [{D}case/Gale2.tvi: no group &GENERAL]"},
      {"no PART2_PARAMETERS", [](const TempDir&, Tvi& t) { t.with_part2 = false; }, tvi, 2,
       " file read error!! ecode=(-1) [{D}case/Gale2.tvi: no group &PART2_PARAMETERS]"},
      {"PART2_PARAMETERS before GENERAL", [](const TempDir&, Tvi& t) { t.general_first = false; },
       tvi, 2, " file read error!! ecode=(-1) [{D}case/Gale2.tvi: no group &PART2_PARAMETERS]"},
      {"misspelt key", [](const TempDir&, Tvi& t) { t.general_extra = "statoin_id = 101\n"; }, tvi,
       2,
       " file read error!! ecode=(1) [{D}case/Gale2.tvi, line 7, key STATOIN_ID: no such key in "
       "&GENERAL]"},
      {"repeat count beyond a scalar", [](const TempDir&, Tvi& t) { t.station = "2*101"; }, tvi, 2,
       " file read error!! ecode=(2) [{D}case/Gale2.tvi, line 6, key STATION_ID: 2 values for "
       "one]"},
      {"index on a scalar", [](const TempDir&, Tvi& t) { t.part2_extra = "pc0(2) = 900\n"; }, tvi,
       2,
       " file read error!! ecode=(2) [{D}case/Gale2.tvi, line 15, key PC0(2): an index on a key "
       "that holds one value]"},
      {"value of the wrong type", [](const TempDir&, Tvi& t) { t.rsim = "'far'"; }, tvi, 2,
       " file read error!! ecode=(3) [{D}case/Gale2.tvi, line 9, key RSIM: 'far' is a quoted text "
       "where a value belongs]"},
      // Malformed numbers: the line, the key and what is wrong.
      {"trailing junk", [](const TempDir&, Tvi& t) { t.rsim = "500.0x"; }, tvi, 2,
       " file read error!! ecode=(3) [{D}case/Gale2.tvi, line 9, key RSIM: '500.0x' is not a "
       "number]"},
      {"real for an integer", [](const TempDir&, Tvi& t) { t.station = "101.0"; }, tvi, 2,
       " file read error!! ecode=(3) [{D}case/Gale2.tvi, line 6, key STATION_ID: '101.0' is a real "
       "where an integer belongs]"},
      {"not a finite number", [](const TempDir&, Tvi& t) { t.rsim = "NaN"; }, tvi, 2,
       " file read error!! ecode=(3) [{D}case/Gale2.tvi, line 9, key RSIM: 'NaN' is not a finite "
       "number]"},
      {"beyond single precision", [](const TempDir&, Tvi& t) { t.rsim = "1e39"; }, tvi, 2,
       " file read error!! ecode=(3) [{D}case/Gale2.tvi, line 9, key RSIM: '1e39' is outside the "
       "range of a 4-byte real]"},
      {"beyond a 4-byte integer", [](const TempDir&, Tvi& t) { t.station = "4294967397"; }, tvi, 2,
       " file read error!! ecode=(3) [{D}case/Gale2.tvi, line 6, key STATION_ID: '4294967397' is "
       "outside the range of a 4-byte integer]"},
      {"STATION_ID below 100", [](const TempDir&, Tvi& t) { t.station = "99"; }, tvi, 2,
       " file read error!! [{D}case/Gale2.tvi, key STATION_ID: 99 is not a station number (100 to "
       "999)]"},
      {"STATION_ID above 999", [](const TempDir&, Tvi& t) { t.station = "1000"; }, tvi, 2,
       " file read error!! [{D}case/Gale2.tvi, key STATION_ID: 1000 is not a station number (100 "
       "to 999)]"},
      {"STATION_ID left out", [](const TempDir&, Tvi& t) { t.station.clear(); }, tvi, 2,
       " file read error!! [{D}case/Gale2.tvi, key STATION_ID: 0 is not a station number (100 to "
       "999)]"},
      {"RSIM too wide for dx_min", [](const TempDir&, Tvi& t) { t.rsim = "999.995"; }, tvi, 2,
       " file read error!! [{D}case/Gale2.tvi, key RSIM: 999.995 km is not above 0 and below "
       "999.995 km]"},
      {"RSIM of 0", [](const TempDir&, Tvi& t) { t.rsim = "0"; }, tvi, 2,
       " file read error!! [{D}case/Gale2.tvi, key RSIM: 0 km is not above 0 and below 999.995 "
       "km]"},
      {"RSIM negative", [](const TempDir&, Tvi& t) { t.rsim = "-500"; }, tvi, 2,
       " file read error!! [{D}case/Gale2.tvi, key RSIM: -500 km is not above 0 and below 999.995 "
       "km]"},
      {"PC0 of 0", [](const TempDir&, Tvi& t) { t.part2_extra = "pc0 = 0\n"; }, tvi, 2,
       " file read error!! [{D}case/Gale2.tvi, key PC0: 0 hPa is not above 0]"},
      {"reversed period",
       [](const TempDir&, Tvi& t) { t.part2_extra = "db_period_begin = 2008\n"; }, tvi, 2,
       " file read error!! [{D}case/Gale2.tvi, key DB_PERIOD_BEGIN: after DB_PERIOD_END]"},
      {"OBSFILEPATH missing", [](const TempDir&, Tvi& t) { t.obs = "'.\\nothere'"; }, tvi, 1,
       " Cannot find file or folder!! [./nothere/]"},
      {"OBSFILEPATH empty", [](const TempDir&, Tvi& t) { t.obs = "''"; }, tvi, 1,
       " Cannot find file or folder!!"},
      {"OBSFILEPATH left out", [](const TempDir&, Tvi& t) { t.obs.clear(); }, tvi, 1,
       " Cannot find file or folder!!"},
      {"OBSFILEPATH on a drive", [](const TempDir&, Tvi& t) { t.obs = "'C:\\cases\\obs\\'"; }, tvi,
       1, " Cannot find file or folder!! [C:/cases/obs/]"},
      {"RDSCTPATH missing", [](const TempDir&, Tvi& t) { t.rdsct = "'  nodb\\ '"; }, tvi, 1,
       " Cannot find file or folder!! [nodb/]"},
      {"RDSCTPATH empty", [](const TempDir&, Tvi& t) { t.rdsct = "''"; }, tvi, 1,
       " Cannot find file or folder!!"},
      {"Y2OUTPATH parent missing", [](const TempDir&, Tvi& t) { t.y2out = "'a/b'"; }, tvi, 4,
       " Failed to create subdirectory!! [a/b/]"},
      {"Y2OUTPATH empty", [](const TempDir&, Tvi& t) { t.y2out = "''"; }, tvi, 4,
       " Failed to create subdirectory!!"},
      {"station the history does not hold", [](const TempDir&, Tvi& t) { t.station = "102"; }, tvi,
       1, " Cannot find file or folder!! [./ObsFileT/102]"},
      {"station file of ten records",
       [](const TempDir& d, Tvi&) {
         // Four head lines come first, then ten records dated 1950 to 1959, each otherwise well
         // formed, so their number is what stops the run.
         std::string text = "101,Ten\nx\nrem\nrem\n";
         for (int k = 0; k < 10; ++k) text += "19" + std::to_string(50 + k) + ",1,1,35,0,135,0,0\n";
         write_file(d / "case/ObsFileT/101", text);
       },
       tvi, 255, " error!! [in goi j>           9]"},
  };
  // A fresh copy of the case for each row keeps one row's damage from reaching the next.
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    copy_case(dir / "case");
    Tvi t;
    // The setup comes before the control file is written because it may change t. A setup that
    // wrote Gale2.tvi itself would be overwritten by the next line.
    c.setup(dir, t);
    write_file(dir / "case/Gale2.tvi", t.text());
    // The argument stays relative, while the expected lines hold the full path, so the rows also
    // check that messages name the absolute place.
    const auto run = run_program(engine_path("Gale2"), {c.argument}, dir.path());
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    std::string line = c.line;
    // The temp path already ends in a slash, which is why the table writes {D}case without one.
    // One occurrence is replaced, enough for a table that uses it at most once a line.
    if (const auto at = line.find("{D}"); at != std::string::npos) line.replace(at, 3, dir.path());
    // The message must be the last thing printed, so output that follows the error line fails the
    // row too.
    EXPECT_EQ(last_line(run.output), line);
    // No failure before the folder checks leaves a result folder behind, and
    // a missing database folder is found before Y2OUTPATH is made.
    if (c.exit_code == 2 || std::string(c.name).rfind("RDSCTPATH", 0) == 0) {
      // Rows with a bad station history and exit code 1 or 255 are left out, because part2_main
      // loads the history after it has made Y2OUTPATH.
      EXPECT_FALSE(testing::exists(dir / "case/y2out")) << c.name;
    }
  }
}

// The folder can still be found through its parent, but entering it needs the execute permission
// that is taken away here. A run that ignored the failed change would go on in the wrong folder.
TEST(Gale2Frame, FailedChangeIntoTheWorkFolderStops) {
  // Permission bits do not hold root back, so the failure cannot be produced under that user.
  if (::geteuid() == 0) GTEST_SKIP() << "root enters every folder";
  TempDir dir;
  copy_case(dir / "case");
  std::filesystem::permissions(dir / "case", std::filesystem::perms::owner_read);
  const auto run = run_program(engine_path("Gale2"), {dir / "case/Gale2.tvi"}, dir.path());
  // Restored before the checks, so that the folder can be entered and emptied again whatever they
  // find.
  std::filesystem::permissions(dir / "case", std::filesystem::perms::owner_all);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(last_line(run.output), " Cannot find file or folder!! [" + (dir / "case/") + "]");
}

}  // namespace
}  // namespace tg::gale2::test
