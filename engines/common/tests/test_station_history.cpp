// The station-history database: loading a folder of station files and the
// record valid at a date.
#include <gtest/gtest.h>

#include <string>

#include <filesystem>

#include "common/engine_frame.h"
#include "common/general.h"
#include "common/station_history.h"
#include "common/testkit/testkit.h"

namespace tg {
namespace {

using testing::TempDir;
using testing::write_file;

const char* const kHead = "rem\r\nrem\r\nrem\r\n";

class StationHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file the desktop program writes for a user-defined site.
    write_file(dir / "101", "101,Base site\r\nUSER_DEFINE_SITE\r\nrem\r\nrem\r\n1951,01,01,35,39.486,139,44.4814,10.0\r\n");
    // Moves, out of date order, two records on one date, a blank line and a
    // record with extra values.
    write_file(dir / "102", std::string("   102      Moving station\n") + kHead +
                                "1960 4 1 30 0 130 0 1\n"
                                "1950 1 1 31 0 131 0 2\n"
                                "1970,1,1,32,30,132,30,3\n"
                                "\n"
                                "1970,1,1,33,0,133,0,4, 99 99\n"
                                "1980 6 15 34 0 134 0 5\n");
    // Nine records load.
    std::string nine = std::string("103,Nine\n") + kHead;
    for (int k = 1; k <= 9; ++k) nine += std::to_string(1950 + k) + ",1,1," + std::to_string(30 + k) + ",0,135,0,0\n";
    write_file(dir / "103", nine);
    write_file(dir / "104", std::string("104,No records\n") + kHead);
    // A letter where a number belongs: the station stays unknown, and the
    // station after it is still loaded.
    write_file(dir / "105", std::string("105,Broken\n") + kHead + "1951,01,01,3x,0,135,0,0\n");
    write_file(dir / "106", std::string("106,After broken\n") + kHead + "1951,01,01,36,0,136,0,0\n");
    write_file(dir / "107", std::string("STATION  107 letters in the number field\n") + kHead + "1951,1,1,1,0,1,0,0\n");
    write_file(dir / "108", "108,Short\nrem\nrem\n");
    write_file(dir / "099", std::string("099,Below range\n") + kHead + "1951,1,1,1,0,1,0,0\n");
    int32_t status = 99;
    goi(dir.path(), status);
    EXPECT_EQ(status, 0);
  }
  TempDir dir;
};

TEST_F(StationHistory, DesktopSiteFileGivesDecimalDegrees) {
  const StationRecordDp r = goi3_dp(2001, 3, 31, 101);
  EXPECT_EQ(r.status, 1);
  EXPECT_NEAR(r.lat, 35.6581, 1e-12);
  EXPECT_NEAR(r.lon, 139.741357, 5e-7);
  EXPECT_EQ(r.height, 10.0);
  EXPECT_EQ(r.yy, 1951);
  EXPECT_EQ(r.name, "Base site                ");
  const StationRecordSp s = goi3(2001, 3, 31, 101);
  EXPECT_EQ(s.lat, float(r.lat));
  EXPECT_EQ(s.lon, float(r.lon));
  EXPECT_EQ(goi_date_key(2001, 3, 31), 744496);
  EXPECT_EQ(goi_station_file(" /data/obs/ ", 815), "/data/obs/815");
}

TEST_F(StationHistory, RecordValidAtADate) {
  struct Case {
    int32_t yy, mm, dd;
    double lat;  // identifies the record
  };
  const Case cases[] = {
      {1940, 1, 1, 30},    // before every record: the first record
      {1955, 1, 1, 31},    // backward scan takes the last record not later, in file order
      {1965, 1, 1, 31},    // records are not sorted
      {1970, 1, 1, 33},    // the exact date; of two on one date the later in the file
      {1980, 6, 14, 33},   // a day before the last record
      {1980, 6, 15, 34},   // the last record
      {2001, 3, 31, 34},
  };
  for (const Case& c : cases) {
    const StationRecordDp r = goi3_dp(c.yy, c.mm, c.dd, 102);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.lat, c.lat) << c.yy << "-" << c.mm << "-" << c.dd;
  }
  EXPECT_EQ(goi3_dp(2001, 3, 31, 102).name, "Moving station           ");
  EXPECT_EQ(goi3_dp(2001, 3, 31, 103).lat, 39.0);
  EXPECT_EQ(goi3_dp(1951, 1, 1, 103).lat, 31.0);
  EXPECT_EQ(goi3_dp(2001, 3, 31, 106).lat, 36.0);
}

TEST_F(StationHistory, UnknownStationsAnswerMinusOneWithZeroPosition) {
  for (const int32_t station : {104, 105, 107, 108, 99, 109, 0, 1000, 1001, -5}) {
    const StationRecordDp r = goi3_dp(2001, 3, 31, station);
    EXPECT_EQ(r.status, -1) << station;
    EXPECT_EQ(r.lat, 0.0) << station;
    EXPECT_EQ(r.lon, 0.0) << station;
    EXPECT_EQ(r.yy, 0) << station;
  }
  // A file with its head and no record is loaded: the name is known.
  EXPECT_EQ(goi3_dp(2001, 3, 31, 104).name, "No records               ");
  EXPECT_EQ(goi3_dp(2001, 3, 31, 105).name, std::string(25, ' '));
}

// The station a run asks for: a file that does not load is named with the
// line where reading stopped (code 2); what is not a file is not found
// (code 1). Other stations' damaged files do not stop the run.
TEST(StationHistoryDamage, TheRunsStationStopsNamingFileAndLine) {
  struct Case {
    const char* name;
    std::string text;  // the file of station 101
    int code;
    const char* where;  // expected at the end of the error line
  };
  const std::string head = std::string("101,Site\n") + kHead;
  const Case cases[] = {
      {"non-numeric value", head + "1951,01,01,3x,0,135,0,0\n", 2, "ecode=(5010) [{F}, line 5]"},
      {"NaN", head + "1951,01,01,35,0,nan,0,0\n", 2, "ecode=(5010) [{F}, line 5]"},
      {"longitude 1e300", head + "1951,01,01,35,0,1e300,0,0\n", 2, "ecode=(5010) [{F}, line 5]"},
      {"latitude off the globe", head + "1951,1,1,35,0,135,0,0\n1990,1,1,89,61,135,0,0\n", 2,
       "ecode=(5010) [{F}, line 6]"},
      {"height 1e300", head + "1951,01,01,35,0,135,0,1e300\n", 2, "ecode=(5010) [{F}, line 5]"},
      {"month 13", head + "1951,13,01,35,0,135,0,10\n", 2, "ecode=(5010) [{F}, line 5]"},
      {"year of six digits", head + "195101,01,01,35,0,135,0,10\n", 2, "ecode=(5010) [{F}, line 5]"},
      {"short row", head + "1951,01,01,35,0\n135,0,10\n", 2, "ecode=(-2) [{F}, line 5]"},
      {"cut last line", head + "1951,01,01,35,0,135,0,10\n1990,01,01,35,0,13", 2, "ecode=(-2) [{F}, line 6]"},
      {"no record", head, 2, "ecode=(-1) [{F}, line 4]"},
      {"head cut short", "101,Site\nrem\n", 2, "ecode=(-1) [{F}, line 2]"},
      {"empty", "", 2, "ecode=(-1) [{F}, line 1]"},
      {"letters in the number field", std::string("STATION 101\n") + kHead + "1951,1,1,35,0,135,0,0\n", 2,
       "ecode=(5010) [{F}, line 1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir / "101", c.text);
    write_file(dir / "102", "102,Broken neighbour\n" + std::string(kHead) + "1951,01,01,nan\n");
    write_file(dir / "103", "103,Neighbour\n" + std::string(kHead) + "1951,01,01,36,0,136,0,0\n");
    GeneralGroup g;
    g.OBSFILEPATH = dir.path();
    load_station_history(g);
    g.STATION_ID = 101;
    std::string where = c.where;
    where.replace(where.find("{F}"), 3, dir / "101");
    EXPECT_ENGINE_ERROR(require_station_position(g), c.code, ::testing::EndsWith(where));
    g.STATION_ID = 103;
    EXPECT_EQ(require_station_position(g).lat_deg, 36.0);
  }
  // A folder, and no file at all.
  TempDir dir;
  std::filesystem::create_directory(dir / "101");
  GeneralGroup g;
  g.OBSFILEPATH = dir.path();
  load_station_history(g);
  for (const int32_t station : {101, 102}) {
    g.STATION_ID = station;
    EXPECT_ENGINE_ERROR(require_station_position(g), 1,
                        ::testing::EndsWith("Cannot find file or folder!! [" + goi_station_file(dir.path(), station) + "]"));
  }
}

}  // namespace
}  // namespace tg
