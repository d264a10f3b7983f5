// The reading rule of the observation tool's readers: a damaged observation
// file, station index, series file, parameter database or project is refused
// with a coded error naming the file and the line; the designed missing
// marks stay data.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/error.h"
#include "common/testkit/testkit.h"
#include "common/text.h"
#include "tools/obstoseries/core/amedas_input.h"
#include "tools/obstoseries/core/obs_series.h"
#include "tools/obstoseries/core/surf_parameter_db.h"
#include "tools/obstoseries/core/surf_project.h"
#include "tools/obstoseries/tests/amedas_tree.h"

namespace {

using namespace tg::obs;
using tg::testing::TempDir;
using tg::testing::write_file;

// One damaged file: its text (nullptr: no file), the code and line expected
// and a piece of the message.
struct Damage {
  const char* name;
  const char* text;
  // Separates a file that is not there (kErrorNotFound) from one that was opened and refused
  // (kErrorRead).
  int code;
  // Lines count from 1. A file that is not there has no line to blame, so its rows expect 0.
  int64_t line;
  // Matched as a substring of the message. The missing-file rows give only the file name here, as
  // there is no content to quote.
  const char* detail;
};

// ASSERT_TRUE leaves only this helper, not the calling test: an empty error is never dereferenced,
// and the caller's loop goes on to its next row. The path and the detail are searched for
// separately, so the wording between them can change without breaking a row.
void ExpectRefused(const std::optional<tg::Error>& error, const Damage& d,
                   const std::string& path) {
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code(), d.code);
  EXPECT_EQ(error->line(), d.line);
  const std::string what = error->what();
  EXPECT_NE(what.find(path), std::string::npos) << what;
  EXPECT_NE(what.find(d.detail), std::string::npos) << what;
}

std::vector<std::string> Lines(const std::string& text) { return tg::split_lines(text); }
// Puts a line end after every line, the last one included, so two joined day blocks can be
// appended to each other without a separator.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(DamagedObservationFile, RefusedWithFileAndLine) {
  obs_test::TreeStation station = obs_test::MakeStations(1)[0];
  const std::vector<std::string> day = Lines(obs_test::DayBlock(station, 2005, 7, 1));
  ASSERT_EQ(day.size(), 145u);
  // Line n (from 1) of one whole day replaced.
  const auto with = [&](std::size_t n, const std::string& line) {
    // Works on a copy, so each case starts from the whole day and carries only its own damage.
    std::vector<std::string> l = day;
    l[n - 1] = line;
    return Join(l);
  };
  const std::string extra = with(10, day[9] + "\n" + day[9]);  // 145 data lines
  const std::string shortHeader = with(1, "10001,4,05,7");
  const std::string text = with(10, "9,0,12x,16,5,0");
  const std::string nan = with(10, "9,0,nan,16,5,0");
  // Five fields is the least such a row may hold, because the sunshine at its end may be left out;
  // three falls short of that.
  const std::string shortRow = with(10, "9,0,12");
  const std::string badTime = with(10, "-5,0,12,16,5,0");
  const std::string direction = with(10, "0013,0,12,17,5,0");
  // Damage keeps bare pointers, so every generated text must be a named string that outlives this
  // table. Calling c_str() on a temporary here would leave the row pointing at freed memory.
  const Damage cases[] = {
      {"missing", nullptr, tg::kErrorNotFound, 0, "AF710001.csv"},
      {"empty", "", tg::kErrorRead, 1, "the file is empty"},
      // A last block cut by the end of the file is read so far (see the
      // edge-case table); a line too many repeats a time.
      {"a line more than the day holds", extra.c_str(), tg::kErrorRead, 11,
       "the time 01:30 repeats 01:30 of line 10"},
      {"short header", shortHeader.c_str(), tg::kErrorRead, 1, "holds 4 fields where it takes 5"},
      {"non-numeric", text.c_str(), tg::kErrorRead, 10, "temperature = 12x is not a whole"},
      {"NaN", nan.c_str(), tg::kErrorRead, 10, "temperature = nan is not a whole"},
      {"short row", shortRow.c_str(), tg::kErrorRead, 10, "holds 3 fields where it takes 5"},
      {"time code outside 0-9999", badTime.c_str(), tg::kErrorRead, 10,
       "the time code = -5 lies outside 0 to 9999"},
      {"direction code 17", direction.c_str(), tg::kErrorRead, 10,
       "the direction code = 17 lies outside 0 to 16"},
  };
  TempDir dir;
  const std::string path = dir / "AF710001.csv";
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    // Clears the file of the row before, so a row with no text really finds none wherever it
    // stands in the table. Removing a file that does not exist is not an error.
    std::filesystem::remove(path);
    if (d.text != nullptr) write_file(path, d.text);
    // Starts with two entries so that the check for an empty result proves the reader clears its
    // output on refusal.
    std::vector<ObservationDay> out(2);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadObservationFile(path, out, &error));
    EXPECT_TRUE(out.empty());
    ExpectRefused(error, d, path);
  }

  // The missing codes and empty value fields are data, not damage.
  write_file(path, with(10, "0013,999,999,99,99,99") + Join(Lines(with(11, "0014,,,,,"))));
  std::vector<ObservationDay> out;
  std::optional<tg::Error> error;
  // The streamed message is evaluated only when the assertion fails, so the empty error of a
  // successful read is not dereferenced.
  ASSERT_TRUE(ReadObservationFile(path, out, &error)) << error->what();
  ASSERT_EQ(out.size(), 2u);
  const ObservationRecord& marks = out[0].m_records[8];
  EXPECT_EQ(marks.m_temperature, kMissingTemperature);
  EXPECT_EQ(marks.m_speed, kMissingSpeed);
  const ObservationRecord& empty = out[1].m_records[9];
  EXPECT_EQ(empty.m_precipitation, kMissingPrecipitation);
  EXPECT_EQ(empty.m_direction, kMissingDirection);
}

TEST(DamagedStationIndex, RefusedWithFileAndRecord) {
  std::vector<obs_test::TreeStation> stations = obs_test::MakeStations(3);
  const std::string whole = obs_test::IndexFile(stations, "\r\n", true);
  const std::string record = obs_test::IndexRecord(stations[1]);
  // With CR LF a record takes 54 bytes, so the second one begins at byte 54 and its latitude
  // degrees at 54 + 37 = 91. The replacements below keep the field width; a longer or shorter one
  // would shift every later field and damage more than intended.
  ASSERT_EQ(record.size(), 52u);
  std::string latitude = whole;
  latitude.replace(54 + 37, 2, "3x");  // second record's latitude degrees
  std::string blankNumber = whole;
  blankNumber.replace(54, 5, "     ");
  std::string latitude91 = whole;
  latitude91.replace(54 + 37, 2, "91");
  // A record whose number field is damaged, cut after that field.
  const std::string cut = whole.substr(0, 54) + "4x662" + std::string(25, ' ');
  const Damage cases[] = {
      {"missing", nullptr, tg::kErrorNotFound, 0, "idx2005.07"},
      {"empty", "\r\n", tg::kErrorRead, 1, "the file is empty"},
      {"latitude outside 0-90", latitude91.c_str(), tg::kErrorRead, 2,
       "the latitude degrees 91 lies outside 0 to 90"},
      {"non-numeric", latitude.c_str(), tg::kErrorRead, 2, "latitude degrees \"3x\""},
      {"no station number", blankNumber.c_str(), tg::kErrorRead, 2, "the station number \"\""},
  };
  TempDir dir;
  const std::string path = dir / "idx2005.07";
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    std::filesystem::remove(path);
    if (d.text != nullptr) write_file(path, d.text);
    // Begins with one entry, to show that a refusal empties the output.
    std::vector<StationRecord> out(1);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadStationIndex(path, out, &error));
    EXPECT_TRUE(out.empty());
    ExpectRefused(error, d, path);
  }
  write_file(path, whole);
  std::vector<StationRecord> out;
  ASSERT_TRUE(ReadStationIndex(path, out));
  EXPECT_EQ(out.size(), 3u);

  // Load refuses the whole scan over a damaged index.
  obs_test::WriteAmedasTree(dir / "cd/", stations, {{2005, 7}});
  // The record cut short still has its whole five-byte number field, and "4x662" there is damage,
  // not a short tail to be noted and kept. The index lies in a folder of its own, passed
  // explicitly to the scan, so the sound index of the tree cannot stand in for it.
  write_file(dir / "idx/IDX2005.07", cut);
  std::optional<tg::Error> error;
  const AmedasCatalogue catalogue = LoadAmedasCatalogue(dir / "cd/", dir / "idx/", &error);
  EXPECT_TRUE(catalogue.m_stations.empty());
  // The tree does hold a good month folder. No months may come back, so a caller cannot take half
  // a scan for a result.
  EXPECT_TRUE(catalogue.m_months.empty());
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->line(), 2);
}

TEST(DamagedSeriesFile, RefusedWithFileAndLineAndTheSeriesUnchanged) {
  const std::string head = "# 1\n# 2\n# 3\n";
  const std::string good = "2005, 01, 01, 00, 10, 22.5, 3.0, 0.0, 5.1, 0.0\n";
  // The cut leaves "3", which is a valid number by itself; the absent line end is what gives the
  // damage away.
  const std::string cut = head + good + "2005, 01, 01, 00, 20, 22.5, 3";
  const std::string text = head + good + "2005, 01, 01, 00, 20, 22.5, 3.x, 0.0, 5.1, 0.0\n";
  const std::string nan = head + good + "2005, 01, 01, 00, 20, 22.5, nan, 0.0, 5.1, 0.0\n";
  const std::string inf = head + good + "2005, 01, 01, 00, 20, 22.5, 3.0, inf, 5.1, 0.0\n";
  const std::string shortRow = head + good + "2005, 01, 01, 00, 20, 22.5, 3.0, 0.0, 5.1\n";
  const std::string time = head + good + "2005, 01, 01, 0a, 20, 22.5, 3.0, 0.0, 5.1, 0.0\n";
  // All ten fields are there, yet the row is refused: without a line end the last value may have
  // lost digits. The observation and index readers differ here and accept a last line without one.
  const std::string noEnd = head + good + "2005, 01, 01, 00, 20, 22.5, 3.0, 0.0, 5.1, 0.0";
  const Damage cases[] = {
      {"missing", nullptr, tg::kErrorNotFound, 0, "10001_2005.csv"},
      {"empty", "", tg::kErrorRead, 1, "the file is empty"},
      {"header cut", "# 1\n# 2\n", tg::kErrorRead, 2, "holds 2 of its 3 header lines"},
      {"cut in a row", cut.c_str(), tg::kErrorRead, 5, "no line end: the file is cut"},
      {"cut after a whole value", noEnd.c_str(), tg::kErrorRead, 5, "no line end"},
      {"non-numeric", text.c_str(), tg::kErrorRead, 5, "the speed = 3.x is not a number"},
      {"NaN", nan.c_str(), tg::kErrorRead, 5, "the speed = nan is not a number"},
      {"infinite", inf.c_str(), tg::kErrorRead, 5, "precipitation = inf is not a number"},
      {"short row", shortRow.c_str(), tg::kErrorRead, 5, "holds 9 fields where it takes 10 or 11"},
      {"time not a number", time.c_str(), tg::kErrorRead, 5, "the hour = 0a is not a whole"},
  };
  TempDir dir;
  const std::string path = dir / "10001_2005.csv";
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    std::filesystem::remove(path);
    if (d.text != nullptr) write_file(path, d.text);
    StationSeries series;
    // The slots must exist before the reload, which fills them by time. The first is 1 January
    // 00:10, the time of the good row.
    MakeYearSlots(series, 2005);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReloadSeriesFile(path, series, std::nullopt, &error));
    EXPECT_EQ(series.m_slots[0].m_speed, kMissingValue);  // the good row is not taken
    ExpectRefused(error, d, path);
  }
  // The missing and calm marks are data.
  write_file(path, head + good + "2005, 01, 01, 00, 20, 888.0, 888.0, 999.0, 999.0, 999.0\n");
  StationSeries series;
  MakeYearSlots(series, 2005);
  ASSERT_TRUE(ReloadSeriesFile(path, series));
  EXPECT_EQ(series.m_slots[0].m_speed, 3.0);
  // 888.0 in the direction is read as the calm mark and 999.0 in the temperature as the missing
  // mark, while nan and inf in a value are refused above.
  EXPECT_EQ(series.m_slots[1].m_direction, kCalmValue);
  EXPECT_EQ(series.m_slots[1].m_temperature, kMissingValue);
}

TEST(DamagedParameterDatabase, IndexAndDataFilesRefusedWithFileAndLine) {
  const Damage index[] = {
      {"missing", nullptr, tg::kErrorNotFound, 0, "tvwd.tvi"},
      {"empty", "", tg::kErrorRead, 1, "the file is empty"},
      {"cut", "&General\nTC_Num = 1\n", tg::kErrorRead, 2, "it is cut"},
      {"no General", "&File_Ver\nVersion = 1\n/\n", tg::kErrorRead, 3, "&General is missing"},
      {"non-numeric count", "&General\nTC_Num = two\n/\n", tg::kErrorRead, 2,
       "TC_Num = two is not a whole number"},
      {"count disagreeing", "&General\nTC_Num = 2\n/\n&TC_Parameters\nGroup(1).ID = a\n/\n",
       tg::kErrorRead, 4, "has no Group(2).ID"},
      {"NaN",
       "&General\nEC_Num = 1\n/\n&EC_Parameters\nGroup(1).ID = a\nGroup(1).Range_Bin = nan\n/\n",
       tg::kErrorRead, 6, "Range_Bin = nan is not a number"},
      {"short period",
       "&General\nTC_Num = 1\n/\n&TC_Parameters\nGroup(1).ID = a\n"
       "Group(1).Period_End = 2005 7 x\n/\n",
       tg::kErrorRead, 6, "Period_End = x is not a whole number"},
  };
  TempDir dir;
  for (const Damage& d : index) {
    SCOPED_TRACE(d.name);
    const std::string path = dir / "tvwd.tvi";
    std::filesystem::remove(path);
    if (d.text != nullptr) write_file(path, d.text);
    SurfParameterDb db;
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadWvParameterIndex(path, db, &error));
    // In the rows with a wrong count or a bad period the first group has already been given an ID
    // by the time the damage shows; it must not remain in the database.
    EXPECT_TRUE(db.m_kinds[0].empty());
    ExpectRefused(error, d, path);
  }
  // "1O" ends in the letter O, so a reader that stopped at the first non-digit would wrongly take
  // it as 1. The nan stands between two good heights, so each value of a list has to be checked.
  const Damage data[] = {
      {"missing", nullptr, tg::kErrorNotFound, 0, "e1.dat"},
      {"empty", "\n", tg::kErrorRead, 1, "the file is empty"},
      {"no WV_Parameters", "&File_Ver\nVersion = 1\n/\n", tg::kErrorRead, 3, "&WV_Parameters"},
      {"non-numeric", "&WV_Parameters\nX_Num = 1O\n/\n", tg::kErrorRead, 2, "X_Num = 1O"},
      {"negative count", "&WV_Parameters\nT_Num = -1\n/\n", tg::kErrorRead, 2, "T_Num = -1"},
      {"NaN height", "&WV_Parameters\nHeight = 10 nan 30\n/\n", tg::kErrorRead, 2, "nan"},
  };
  for (const Damage& d : data) {
    SCOPED_TRACE(d.name);
    const std::string path = dir / "e1.dat";
    std::filesystem::remove(path);
    if (d.text != nullptr) write_file(path, d.text);
    WvParameterSet set;
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadWvParameterFile(path, set, &error));
    ExpectRefused(error, d, path);
  }
}

// A project whose database holds a damaged event file, or whose case file is
// damaged, does not load: the first refused file is named. Files that are not
// there are skipped as before.
TEST(DamagedSurfProject, RefusedFileOfTheProjectNamed) {
  TempDir dir;
  const std::string project = dir / "P/";
  std::filesystem::create_directories(project + "Project/EtV/A/");
  std::filesystem::create_directories(project + "DB/TC/g1/");
  write_file(project + "p.tsp",
             "=== TALVEN Surf Project File ===\n&General\nWV_PATH = 'DB'\nCaseNum = 1\n/\n"
             "&WaveCase\nCase(1).Label = 'A'\n/\n");
  // The group ID is also the folder name: g1 of the TC section has its event files in DB/TC/g1.
  write_file(project + "DB/tvwd.tvi",
             "&General\nTC_Num = 1\n/\n&TC_Parameters\nGroup(1).ID = g1\n/\n");
  write_file(project + "DB/TC/g1/e1.dat", "&WV_Parameters\nEvent_ID = 'e1'\n/\n");
  SurfProjectData p;
  std::optional<tg::Error> error;
  // The undamaged project has to load first, here without any CaseData.tvi. Otherwise the refusals
  // below could come from the set-up and not from the added file.
  ASSERT_TRUE(LoadSurfProject({}, project + "p.tsp", p, nullptr, &error));
  EXPECT_EQ(p.m_database.m_kinds[0][0].m_files.size(), 1u);

  struct Case {
    const char* name;
    std::string file;
    const char* text;
    int64_t line;
  } cases[] = {
      {"a damaged event file", "DB/TC/g1/e2.dat", "&WV_Parameters\nPeriod_Bin = ten\n/\n", 2},
      {"a damaged typhoon row", "Project/EtV/A/CaseData.tvi",
       "&General\n/\n&TDB_List\n1, 1, 0501, 2005, 07, 01, 00, 00\n2, 1, 0502, 2005, 07\n/\n", 5},
      {"a typhoon row with a non-numeric date", "Project/EtV/A/CaseData.tvi",
       "&General\n/\n&TDB_List\n1, 1, 0501, 2005, o7, 01, 00, 00\n/\n", 4},
      {"a typhoon row with a NaN pressure", "Project/EtV/A/CaseData.tvi",
       "&TDB_List\n1, 1, 0501, 2005, 07, 01, 00, 00, -001, -1, -1, -1, -1, 2005, 07, 01, 00, 00, "
       "3, nan, \"\"\n/\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are removed whichever one the case writes, since a file left by an earlier case
    // could be refused first and named in place of this one.
    std::filesystem::remove(project + "DB/TC/g1/e2.dat");
    std::filesystem::remove(project + "Project/EtV/A/CaseData.tvi");
    write_file(project + c.file, c.text);
    SurfProjectData q;
    // A marker to show that a refused load leaves the caller's project as it was.
    q.m_title = "before";
    // Without the reset, an error from the previous case could satisfy the checks below.
    error.reset();
    EXPECT_FALSE(LoadSurfProject({}, project + "p.tsp", q, nullptr, &error));
    EXPECT_EQ(q.m_title, "before");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), tg::kErrorRead);
    EXPECT_EQ(error->line(), c.line);
    EXPECT_NE(std::string(error->what()).find(project + c.file), std::string::npos)
        << error->what();
  }
  // The writer's own rows (unset dates as -1, an empty TyID) read.
  std::filesystem::remove(project + "DB/TC/g1/e2.dat");
  write_file(project + "Project/EtV/A/CaseData.tvi",
             "&TDB_List\n2, 0, , -001, -1, -1, -1, -1, -001, -1, -1, -1, -1, -001, -1, -1, -1, -1, "
             "0, 0.0, \"\"\n\n/\n");
  ASSERT_TRUE(LoadSurfProject({}, project + "p.tsp", p, nullptr, &error));
  // The file has a single row whose first field is 2, yet two entries are expected, so this size
  // is not a count of the rows.
  EXPECT_EQ(p.m_cases[0].m_typhoons.size(), 2u);
}

}  // namespace
