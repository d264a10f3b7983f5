// The readers of the AMeDAS data folder: file names, station index records cut
// by byte position, observation day blocks, the station merge and Load.
#include <tuple>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "tools/obstoseries/core/amedas_input.h"
#include "tools/obstoseries/tests/amedas_tree.h"

namespace {

using namespace tg::obs;
using obs_test::IndexFile;
using obs_test::IndexRecord;
using obs_test::ToCp932;
using obs_test::TreeStation;
using tg::testing::TempDir;
using tg::testing::write_file;

TEST(ObsInputFileName, YearAndMonthCharacters) {
  struct Case {
    int month, year, station;
    const char* name;
  } cases[] = {
      {7, 2005, 12345, "AF712345.csv"},   // the documented example
      {1, 1990, 1, "A0100001.csv"},       // "0" for 1990
      {12, 1999, 47662, "A9C47662.csv"},  // "9" for 1999, "C" for December
      {10, 2000, 5, "AAA00005.csv"},      // "A" for 2000 and for October
      {11, 2025, 99999, "AZB99999.csv"},  // "Z" (code 90) is the last year character
      {7, 1989, 12345, ""},               // no character before 1990
      {7, 2026, 12345, ""},               // nor after 2025
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ObsInputFileName(c.month, c.year, c.station), c.name) << c.year << "-" << c.month;
  }
}

TEST(MonthFolderName, AcceptedAndRejected) {
  struct Case {
    const char* name;
    bool ok;
    int year, month;
  } cases[] = {
      {"am100507", true, 2005, 7}, {"AM100507", true, 2005, 7},   // prefix in any case
      {"am104107", true, 1941, 7}, {"am104007x", true, 2040, 7},  // 41 -> 1941, 40 -> 2040
      {"am100513", false, 0, 0},   {"am1005", false, 0, 0},       // month 13; too short
      {"am101307", true, 2013, 7}, {"am10ab07", false, 0, 0},    {"xm100507", false, 0, 0},
  };
  for (const Case& c : cases) {
    int year = 0, month = 0;
    EXPECT_EQ(ParseMonthFolderName(c.name, year, month), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(year, c.year) << c.name;
      EXPECT_EQ(month, c.month) << c.name;
    }
  }
  for (const char* name : {"idx2005.07", "idx2005.7", "IDX1900.12"})
    EXPECT_TRUE(IsIndexFileName(name)) << name;
  for (const char* name : {"idx0507.dat", "idx2005.13", "idx2005", "idx2005.07.1", "ind2005.07"})
    EXPECT_FALSE(IsIndexFileName(name)) << name;
}

TreeStation Station(int number, const char* kanji, const char* katakana, const char* shortName) {
  TreeStation s;
  s.number = number;
  s.kanji = kanji;
  s.katakana = katakana;
  s.shortName = shortName;
  s.latDeg = 35;
  s.latMin10 = 415;
  s.lonDeg = 139;
  s.lonMin10 = 456;
  s.altitude = 1234;
  return s;
}

TEST(StationIndex, RecordsCutByBytesAndDecodedFromCp932) {
  // "ﾃｽ" is 0xC3 0xBD in code page 932, which is also valid UTF-8 ("ý"): the
  // field must still be decoded as code page 932.
  const TreeStation a = Station(12345, "東京", "ﾃｽﾄ", "ﾃｽ");
  const TreeStation b = Station(47662, "大手町", "ｵｵﾃﾏﾁ", "ｵｵﾃ");
  ASSERT_EQ(IndexRecord(a).size(), 52u);
  for (const char* end : {"\r\n", "\n", ""}) {
    for (bool endLast : {true, false}) {
      const auto records = ParseStationIndex(IndexFile({a, b}, end, endLast));
      ASSERT_EQ(records.size(), 2u) << "end " << end << endLast;
      EXPECT_EQ(records[0].m_number, 12345);
      EXPECT_EQ(records[0].m_nameKanji, "東京");  // full-width padding removed
      EXPECT_EQ(records[0].m_nameKatakana, "ﾃｽﾄ");
      EXPECT_EQ(records[0].m_shortName, "ﾃｽ");
      EXPECT_EQ(records[1].m_nameKanji, "大手町");
      EXPECT_EQ(records[1].m_latitudeDegrees, 35);
      EXPECT_EQ(records[1].m_latitudeMinutes10, 415);
      EXPECT_EQ(records[1].m_longitudeDegrees, 139);
      EXPECT_EQ(records[1].m_longitudeMinutes10, 456);
      // The last field ends exactly at the end of a file without line end.
      EXPECT_EQ(records[1].m_altitude, 1234);
    }
  }
}

TEST(StationIndex, TrailingBytesShorterThanARecord) {
  const std::string whole = IndexRecord(Station(12345, "東京", "ﾄｳｷｮｳ", "ﾄｳｷｮｳ")) + "\r\n";
  struct Case {
    std::string tail;
    int number;
    const char* kanji;
  } cases[] = {
      {"4766", -99999, ""},  // too short for the number
      {"47662", 47662, ""},  // the number ends at the end of the file
      {"47662" + ToCp932("札幌") + "\x81\x40", 47662, ""},  // the name field is cut
      {"47662" + ToCp932("札幌") + std::string(10, ' '), 47662, "札幌　　　"},
  };
  for (const Case& c : cases) {
    const auto records = ParseStationIndex(whole + c.tail);
    ASSERT_EQ(records.size(), 2u) << c.tail;
    EXPECT_EQ(records[1].m_number, c.number) << c.tail;
    EXPECT_EQ(records[1].m_altitude, 0);
  }
  // Blank padding that is not full-width stays part of the kanji name.
  EXPECT_EQ(ParseStationIndex(whole + cases[3].tail)[1].m_nameKanji, "札幌          ");
}

TEST(ObservationFile, HeaderFieldsKindsAndMissingCodes) {
  const std::string text =
      "12345, 3, 99, 12, 31\n"  // 31 December 1999
      "0001,5,-25,16,12\n"
      "0123,999,999,99,99\n"  // every value at its missing code
      ",5,-25\n"              // empty time code keeps its place
      "0240,,,4,7\n";         // empty precipitation and temperature
  const auto days = ParseObservationText(text);
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].m_station, 12345);
  EXPECT_EQ(days[0].m_kind, 3);
  EXPECT_EQ(days[0].m_year, 1999);
  EXPECT_EQ(days[0].m_month, 12);
  EXPECT_EQ(days[0].m_day, 31);
  const auto& r = days[0].m_records;
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].m_hour, 0);
  EXPECT_EQ(r[0].m_minute, 10);
  EXPECT_EQ(r[0].m_temperature, -25);
  EXPECT_EQ(r[0].m_direction, 16);
  EXPECT_EQ(r[0].m_sunshine, kMissingSunshine);  // kind 3 carries no sunshine
  EXPECT_EQ(r[1].m_hour, 12);
  EXPECT_EQ(r[1].m_minute, 30);
  EXPECT_EQ(r[1].m_precipitation, 999);
  EXPECT_EQ(r[2].m_hour, -1);  // no time code: the 5 stays the precipitation
  EXPECT_EQ(r[2].m_precipitation, 5);
  EXPECT_EQ(r[2].m_temperature, -25);
  EXPECT_EQ(r[3].m_hour, 24);
  EXPECT_EQ(r[3].m_minute, 0);
  EXPECT_EQ(r[3].m_precipitation, kMissingPrecipitation);
  EXPECT_EQ(r[3].m_direction, 4);
  EXPECT_EQ(r[3].m_speed, 7);

  struct KindCase {
    int kind;
    ObservationRecord expected;
  } kinds[] = {
      {2, {0, 10, 5, 999, 99, 99, 99}},
      {3, {0, 10, 5, -25, 16, 12, 99}},
      {4, {0, 10, 5, -25, 16, 12, 7}},
      {5, {0, 10, 999, 999, 99, 99, 99}},
  };
  for (const KindCase& k : kinds) {
    const auto d =
        ParseObservationText("12345," + std::to_string(k.kind) + ",05,7,1\n0001,5,-25,16,12,7\n");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].m_year, 2005);
    const ObservationRecord& got = d[0].m_records.at(0);
    const ObservationRecord& want = k.expected;
    EXPECT_EQ(std::tie(got.m_hour, got.m_minute, got.m_precipitation, got.m_temperature,
                       got.m_direction, got.m_speed, got.m_sunshine),
              std::tie(want.m_hour, want.m_minute, want.m_precipitation, want.m_temperature,
                       want.m_direction, want.m_speed, want.m_sunshine))
        << "kind " << k.kind;
  }
  // Kind 4 with five fields: sunshine stays missing.
  EXPECT_EQ(ParseObservationText("1,4,05,7,1\n0001,5,-25,16,12\n")[0].m_records[0].m_sunshine, 99);
}

TEST(ObservationFile, TwoHundredLinesGiveAFullAndAShortBlock) {
  std::string text = "12345,4,05,7,1\n";
  for (int i = 1; i < 200; ++i) text += "0001,0,0,0,0,0\r\n";
  const auto days = ParseObservationText(text);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].m_records.size(), 144u);
  EXPECT_EQ(days[1].m_records.size(), 54u);  // line 146 is the second header
  EXPECT_EQ(days[1].m_station, 1);
  std::vector<ObservationDay> out(1);
  EXPECT_FALSE(ReadObservationFile("/nonexistent/AF712345.csv", out));
  EXPECT_TRUE(out.empty());
}

TEST(StationMerge, FirstFileWinsAndDuplicatesOfOneFileStay) {
  std::vector<StationRecord> stations;
  auto rec = [](int number, const char* name) {
    StationRecord r;
    r.m_number = number;
    r.m_nameKanji = name;
    return r;
  };
  MergeStations(stations, {rec(30, "a30"), rec(10, "a10"), rec(30, "a30b")});
  MergeStations(stations, {rec(20, "b20"), rec(10, "b10"), rec(40, "b40")});
  std::vector<std::string> names;
  for (const auto& s : stations) names.push_back(std::to_string(s.m_number) + s.m_nameKanji);
  EXPECT_EQ(names, (std::vector<std::string>{"10a10", "20b20", "30a30", "30a30b", "40b40"}));
}

TEST(Load, GeneratedTreeWithTwoFirstLevelFoldersAndMixedCase) {
  TempDir dir;
  const std::string data = dir / "data/";
  auto stations = obs_test::MakeStations(3);
  obs_test::WriteAmedasTree(data, stations, {{2005, 7}, {2005, 8}, {2005, 9}, {2006, 1}});
  write_file(data + "cd2/am104107/readme.txt", "");     // 1941, no .csv files
  write_file(data + "cd2/am100513/A0012345.csv", "");   // month 13: ignored
  write_file(data + "CD1/.am100601/A0012345.csv", "");  // hidden: ignored
  write_file(data + ".hidden/am100601/A0012345.csv", "");
  // A second index with one known number under other names and one new one.
  TreeStation extra = Station(10002, "別名", "ﾍﾞﾂ", "ﾍﾞﾂ");
  TreeStation fresh = Station(10000, "新", "ｼﾝ", "ｼﾝ");
  write_file(data + "cd2/IDX/idx2007.01", IndexFile({fresh, extra}, "\r\n", true));
  write_file(data + "cd2/IDX/idx0507.dat", IndexFile({Station(5, "x", "x", "x")}, "\r\n", true));

  const AmedasCatalogue c = LoadAmedasCatalogue(data, "");
  std::vector<std::string> months;
  for (const auto& m : c.m_months)
    months.push_back(fmt::format("{} {}-{} {} {}", m.m_subPath, m.m_year, m.m_month, m.m_fileCount,
                                 m.m_indexSubPath));
  // First-level folders sorted ("CD1" < "cd2"), month folders sorted by name.
  EXPECT_EQ(months, (std::vector<std::string>{
                        "CD1/AM100509/ 2005-9 3 CD1/idx/", "CD1/am100507/ 2005-7 3 CD1/idx/",
                        "cd2/AM100601/ 2006-1 3 cd2/idx/", "cd2/am100508/ 2005-8 3 cd2/idx/",
                        "cd2/am104107/ 1941-7 0 cd2/idx/"}));
  std::vector<std::string> got;
  for (const auto& s : c.m_stations) got.push_back(std::to_string(s.m_number) + s.m_nameKanji);
  // idx2005.07 (CD1) is read before cd2's files: its names win for 10002.
  EXPECT_EQ(got, (std::vector<std::string>{"10000新", "10001東京", "10002大手町", "10003札幌"}));

  // An index folder given: only its files, and no index sub-path.
  const AmedasCatalogue d = LoadAmedasCatalogue(data, data + "cd2/idx/");
  EXPECT_EQ(d.m_stations.size(), 4u);
  EXPECT_TRUE(d.m_months.at(0).m_indexSubPath.empty());
  EXPECT_TRUE(LoadAmedasCatalogue(dir / "missing/", "").m_months.empty());
  // A data folder typed in another case is found, its files counted.
  const AmedasCatalogue upper = LoadAmedasCatalogue(dir / "DATA/", "");
  ASSERT_EQ(upper.m_months.size(), 5u);
  EXPECT_EQ(upper.m_months[0].m_fileCount, 3);
}

}  // namespace

namespace {

// What a reader made of one file: its records (stations or day blocks, in
// the form "<number>/<altitude>" or "<station> <y>-<m>-<d> <lines>"), the
// notes it left and the refusal, if any.
struct ReadOutcome {
  std::vector<std::string> records;
  std::vector<std::string> notes;
  std::string refusal;
};

ReadOutcome ReadIndexBytes(const std::string& path, const std::string& bytes) {
  write_file(path, bytes);
  ReadOutcome o;
  std::vector<StationRecord> out;
  std::optional<tg::Error> error;
  tg::gui::ReadNotes notes;
  if (!ReadStationIndex(path, out, &error, &notes)) o.refusal = error ? error->what() : "?";
  for (const StationRecord& r : out) o.records.push_back(fmt::format("{}/{}", r.m_number, r.m_altitude));
  o.notes = notes;
  return o;
}

ReadOutcome ReadObservationBytes(const std::string& path, const std::string& bytes) {
  write_file(path, bytes);
  ReadOutcome o;
  std::vector<ObservationDay> out;
  std::optional<tg::Error> error;
  tg::gui::ReadNotes notes;
  if (!ReadObservationFile(path, out, &error, &notes)) o.refusal = error ? error->what() : "?";
  for (const ObservationDay& d : out)
    o.records.push_back(
        fmt::format("{} {}-{}-{} {}", d.m_station, d.m_year, d.m_month, d.m_day, d.m_records.size()));
  o.notes = notes;
  return o;
}

}  // namespace

// The data folder's public files as they come: each row a file as bytes and
// what the reader makes of it. Lenient forms are read (a part kept is noted
// naming the file); damage is refused naming the file and the line.
TEST(AmedasFiles, EdgeCasesOfTheIndexAndObservationFiles) {
  TempDir dir;
  const std::string index = dir / "idx2005.07";
  const std::string obs = dir / "AF710001.csv";
  TreeStation a = Station(12345, "東京", "ﾃｽﾄ", "ﾃｽ");
  TreeStation b = Station(47662, "大手町", "ｵｵﾃﾏﾁ", "ｵｵﾃ");
  b.altitude = 6;
  const std::string two = IndexFile({a, b}, "\r\n", true);
  TreeStation station = obs_test::MakeStations(1)[0];
  station.kind = 2;
  const std::string day1 = obs_test::DayBlock(station, 2005, 7, 1);
  const std::string day2 = obs_test::DayBlock(station, 2005, 7, 2);
  const std::string cut2 = obs_test::DayBlock(station, 2005, 7, 2, 20);
  const std::string kept = "the lines read are kept";
  TreeStation kind3 = station;
  kind3.number = 12345;
  kind3.kind = 3;
  const std::string kind3Of1999 = obs_test::DayBlock(kind3, 1999, 12, 31);
  const std::string kind3Of2005 = obs_test::DayBlock(kind3, 2005, 7, 1);
  ASSERT_EQ(kind3Of1999.substr(0, 17), "12345,3,99,12,31\n");
  ASSERT_EQ(kind3Of2005.substr(0, 15), "12345,3,05,7,1\n");
  const std::string partRecord = "the last record holds";
  // Line n (from 1) of day1 replaced.
  const auto with = [&](std::size_t n, const std::string& line) {
    std::vector<std::string> lines = tg::split_lines(day1);
    lines.at(n - 1) = line;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
  };
  struct Row {
    const char* name;
    bool isIndex;
    std::string bytes;
    std::vector<std::string> records;  // expected; empty with a refusal
    std::string note;                  // a piece of the one note expected, or empty
    std::string refusal;               // a piece of the refusal, or empty
  } rows[] = {
      // Station index.
      {"index with line ends", true, two, {"12345/1234", "47662/6"}, "", ""},
      // The last field ends exactly at the end of the file: it is whole and
      // read (the altitude is not lost).
      {"last record without line end", true, IndexFile({a, b}, "\r\n", false),
       {"12345/1234", "47662/6"}, "", ""},
      {"LF line ends", true, IndexFile({a, b}, "\n", true), {"12345/1234", "47662/6"}, "", ""},
      {"duplicate numbers inside one file", true, IndexFile({a, a}, "\r\n", true),
       {"12345/1234", "12345/1234"}, "", ""},
      {"trailing short record: fewer than five bytes", true, two + "4766", {"12345/1234", "47662/6", "-99999/0"},
       partRecord + " 4 of 52 bytes", ""},
      {"trailing short record: the number whole", true, two + "10003", {"12345/1234", "47662/6", "10003/0"},
       partRecord + " 5 of 52 bytes", ""},
      {"trailing short record up to the longitude", true, two + IndexRecord(a).substr(0, 45),
       {"12345/1234", "47662/6", "12345/0"}, partRecord + " 45 of 52 bytes", ""},
      {"trailing end-of-file mark", true, two + "\x1A", {"12345/1234", "47662/6"}, "", ""},
      {"end-of-file mark after a record without line end", true,
       IndexFile({a, b}, "\r\n", false) + "\x1A", {"12345/1234", "47662/6"}, "", ""},
      {"blank lines after the last record", true, two + "\r\n  \r\n", {"12345/1234", "47662/6"}, "", ""},
      {"a number field that is not a number", true, two + IndexRecord(a).replace(37, 2, "3x"), {}, "",
       "latitude degrees \"3x\" is not a whole number, line 3"},
      {"a short record's whole number field damaged", true, two + "1x345", {}, "",
       "the station number \"1x345\""},
      {"latitude minutes outside 0-599", true, two + IndexRecord(a).replace(39, 3, "600"), {}, "",
       "the latitude minutes 600 lies outside 0 to 599, line 3"},
      {"longitude degrees outside 0-180", true, two + IndexRecord(a).replace(42, 3, "181"), {}, "",
       "the longitude degrees 181 lies outside"},
      {"only an end-of-file mark", true, "\x1A", {}, "", "the file is empty"},

      // Observation file.
      {"one whole day", false, day1, {"10001 2005-7-1 144"}, "", ""},
      {"header 12345,3,99,12,31", false, kind3Of1999, {"12345 1999-12-31 144"}, "", ""},
      {"header 12345,3,05,7,1 without a last line end", false,
       kind3Of2005.substr(0, kind3Of2005.size() - 1), {"12345 2005-7-1 144"}, "", ""},
      {"trailing end-of-file mark", false, day1 + "\x1A", {"10001 2005-7-1 144"}, "", ""},
      {"end-of-file mark without a last line end", false, day1.substr(0, day1.size() - 1) + "\x1A",
       {"10001 2005-7-1 144"}, "", ""},
      {"last day block cut by the end of the file", false, day1 + cut2,
       {"10001 2005-7-1 144", "10001 2005-7-2 20"}, "line 146: the day block that begins there ends with the file after 20 of 144 lines", ""},
      {"cut block then an end-of-file mark", false, day1 + cut2 + "\x1A",
       {"10001 2005-7-1 144", "10001 2005-7-2 20"}, kept, ""},
      {"a header alone at the end", false, day1 + "10001,2,05,7,2\n",
       {"10001 2005-7-1 144", "10001 2005-7-2 0"}, "after 0 of 144 lines", ""},
      {"two whole days", false, day1 + day2, {"10001 2005-7-1 144", "10001 2005-7-2 144"}, "", ""},
      // A line of a comma and 5: the empty time code keeps its place (the
      // 5 stays the precipitation) and the line is placed by position.
      {"a line of a comma and 5", false, with(10, ",5"), {"10001 2005-7-1 144"}, "", ""},
      {"an end-of-file mark inside the file", false, with(10, "\x1A"), {}, "", "line 10"},
      {"time running backwards", false, with(11, "0001,0"), {}, "",
       "the time 00:10 comes before 01:30 of line 10, line 11"},
      {"a time repeated", false, with(11, "0013,0"), {}, "", "the time 01:30 repeats 01:30 of line 10, line 11"},
      {"month 13 in a header", false, with(1, "10001,2,05,13,1"), {}, "",
       "the month = 13 lies outside 1 to 12, line 1"},
      {"negative precipitation", false, with(5, "0004,-1"), {}, "",
       "precipitation = -1 lies outside 0 to 99999, line 5"},
      {"empty file", false, "", {}, "", "the file is empty"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string& path = row.isIndex ? index : obs;
    const ReadOutcome got = row.isIndex ? ReadIndexBytes(path, row.bytes)
                                        : ReadObservationBytes(path, row.bytes);
    if (!row.refusal.empty()) {
      EXPECT_TRUE(got.records.empty());
      EXPECT_NE(got.refusal.find(row.refusal), std::string::npos) << got.refusal;
      EXPECT_NE(got.refusal.find(path), std::string::npos) << got.refusal;
      continue;
    }
    EXPECT_EQ(got.refusal, "");
    EXPECT_EQ(got.records, row.records);
    if (row.note.empty()) {
      EXPECT_TRUE(got.notes.empty()) << got.notes.front();
    } else {
      ASSERT_EQ(got.notes.size(), 1u);
      EXPECT_NE(got.notes[0].find(row.note), std::string::npos) << got.notes[0];
      EXPECT_EQ(got.notes[0].rfind(path, 0), 0u) << got.notes[0];
    }
  }
}
