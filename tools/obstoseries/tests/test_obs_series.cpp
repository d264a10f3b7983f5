// Year series: slots, filling from observation files, reloading written
// files, the file text and its moving mean, and whole Convert runs on
// generated trees.
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "tools/obstoseries/core/obs_series.h"
#include "tools/obstoseries/tests/amedas_tree.h"

namespace {

using namespace tg::obs;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// Finds a slot by scanning for an exact time match. A time that is not in the series gives
// m_slots.size(), and the tests use the result as an index straight away, so they may only ask for
// times on the ten-minute grid of the year they built.
std::size_t SlotOf(const StationSeries& s, SeriesTime t) {
  for (std::size_t i = 0; i < s.m_slots.size(); ++i) {
    if (s.m_slots[i].m_time == t) return i;
  }
  return s.m_slots.size();
}

std::vector<std::string> Lines(const std::string& text) { return tg::split_lines(text); }

// Each slot carries the time at which its ten minutes end, so a year runs from 00:10 on 1 January
// to 00:00 on 1 January of the next year. The four years cover the leap rule: 2004 is a plain leap
// year, 2000 is one because it divides by 400, and 1900 is not because it divides by 100 only.
TEST(YearSlots, CountFirstAndLastSlot) {
  struct Case {
    int year;
    std::size_t slots;  // 144 per day: 365 x 144 = 52560, 366 x 144 = 52704
  } cases[] = {{2005, 52560}, {2004, 52704}, {2000, 52704}, {1900, 52560}};
  for (const Case& c : cases) {
    StationSeries s;
    MakeYearSlots(s, c.year);
    // Stops here on a wrong count, because the lines below index slot 143 and the two ends.
    ASSERT_EQ(s.m_slots.size(), c.slots) << c.year;
    EXPECT_EQ(s.m_slots.front().m_time, (SeriesTime{c.year, 1, 1, 0, 10, 0}));
    // The 144th slot is 24:00 of 1 January, held as 00:00 of 2 January. Only the file text turns
    // it back into hour 24.
    EXPECT_EQ(s.m_slots[143].m_time, (SeriesTime{c.year, 1, 2, 0, 0, 0}));
    EXPECT_EQ(s.m_slots.back().m_time, (SeriesTime{c.year + 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(s.m_slots.back().m_speed, kMissingValue);
  }
}

// An all-missing year for station 12345. The number matters, since FillSeriesFromDays drops blocks
// whose header names another station.
StationSeries Series2005() {
  StationSeries s;
  s.m_station.m_number = 12345;
  MakeYearSlots(s, 2005);
  return s;
}

// The fields after the time code are precipitation, temperature in tenths, direction code, speed
// and sunshine. A direction code counts steps of 22.5 degrees, so 4 x 22.5 = 90.0, and 16 x 22.5 =
// 360 is written as 0.0. Code 0 is calm and replaces both direction and speed by 888.0.
TEST(FillSeries, ValuesConvertedAsTheLayoutDefines) {
  StationSeries s = Series2005();
  // Kind 4 block of 1 July 2005 (the header year 05 is the file's year).
  const std::string text =
      "12345,4,05,7,1\n"
      "0001,5,-25,16,12,7\n"   // 00:10: -2.5 degC, code 16 -> 0.0 (north)
      "0002,999,999,4,3,99\n"  // 00:20: code 4 -> 90.0, missing codes keep 999.0
      "0003,0,10,0,5,0\n"      // 00:30: calm: 888.0 direction and speed whatever the speed
      "0004,1,1,99,99,1\n";    // 00:40: direction and speed missing
  FillSeriesFromDays(ParseObservationText(text), s, 2005, "AF712345.csv", nullptr);
  // The wanted rows follow one another from 00:10. The fifth, 00:50, has no line in the text and
  // so shows that an unfilled slot keeps the missing mark in all its values.
  const std::size_t i = SlotOf(s, {2005, 7, 1, 0, 10, 0});
  struct Want {
    double dir, speed, precip, temp, sun;
  } want[] = {{0.0, 12, 5, -2.5, 7},
              {90.0, 3, 999, 999, 999},
              {888, 888, 0, 1.0, 0},
              {999, 999, 1, 0.1, 1},
              {999, 999, 999, 999, 999}};
  for (std::size_t k = 0; k < std::size(want); ++k) {
    const SeriesSlot& slot = s.m_slots[i + k];
    EXPECT_EQ(slot.m_direction, want[k].dir) << k;
    EXPECT_EQ(slot.m_speed, want[k].speed) << k;
    EXPECT_EQ(slot.m_precipitation, want[k].precip) << k;
    EXPECT_EQ(slot.m_temperature, want[k].temp) << k;
    EXPECT_EQ(slot.m_sunshine, want[k].sun) << k;
  }
  // The file text of those slots ("%.1f" each).
  const std::vector<std::string> lines = Lines(FormatObsSeries(s));
  EXPECT_EQ(lines.at(3 + i), "2005, 07, 01, 00, 10, 0.0, 12.0, 5.0, -2.5, 7.0");
  EXPECT_EQ(lines.at(3 + i + 2), "2005, 07, 01, 00, 30, 888.0, 888.0, 0.0, 1.0, 0.0");
}

TEST(FillSeries, BlocksPlacedByDayAndLinesByTimeCode) {
  StationSeries s = Series2005();
  ConvertReport report;
  // Blocks of 144 lines; lines without content fill them up.
  const auto block = [](const std::string& header, const std::string& lines, int count) {
    // The count must equal the number of lines already in the text passed in: with 3 given, the
    // loop adds 141 more, making 144 after the header. A wrong count would shift what follows and
    // spoil the placing by position.
    std::string b = header + "\n" + lines;
    for (int i = count; i < 144; ++i) b += ",\n";
    return b;
  };
  const std::string text =
      // A valid time code goes to its own slot (00:20); an invalid one (0000)
      // to its position (00:20 as well, overwriting); 24:00 is 00:00 of 3 July.
      block("12345,3,05,7,2", "0020,0,0,8,20\n0000,0,0,8,21\n0240,0,0,8,24\n", 3) +
      block("12346,3,05,7,3", "0001,0,0,8,30\n", 1) +      // another station: dropped, reported
      block("12345,3,04,7,4", "0001,0,0,8,31\n", 1) +      // another year: dropped, reported
      block("12345,3,05,7,1", "0001,0,0,8,32\n", 1) +      // before the previous block: dropped
      "12345,3,05,12,31\n0001,0,0,8,33\n0240,0,0,8,34\n";  // a short last block
  FillSeriesFromDays(ParseObservationText(text), s, 2005, "AF712345.csv", &report);
  // The value 21 comes from the line with code 0000. It is the second line of its block, and
  // position two is 00:20.
  EXPECT_EQ(s.m_slots[SlotOf(s, {2005, 7, 2, 0, 20, 0})].m_speed, 21);
  // The block's first line has a valid code of its own, so it must not also land on position one.
  EXPECT_EQ(s.m_slots[SlotOf(s, {2005, 7, 2, 0, 10, 0})].m_speed, 999);
  // Code 0240 is hour 24 with no tens of minutes, which is 00:00 of the following day. The line
  // stands third in its block, so this also shows that a valid code wins over the position.
  EXPECT_EQ(s.m_slots[SlotOf(s, {2005, 7, 3, 0, 0, 0})].m_speed, 24);
  // This slot and the next two would hold 30, 31 and 32 if the blocks of the other station, the
  // other year and the earlier day had been taken.
  EXPECT_EQ(s.m_slots[SlotOf(s, {2005, 7, 3, 0, 10, 0})].m_speed, 999);
  EXPECT_EQ(s.m_slots[SlotOf(s, {2005, 7, 4, 0, 10, 0})].m_speed, 999);
  EXPECT_EQ(s.m_slots[SlotOf(s, {2005, 7, 1, 0, 10, 0})].m_speed, 999);
  EXPECT_EQ(s.m_slots[SlotOf(s, {2005, 12, 31, 0, 10, 0})].m_speed, 33);
  EXPECT_EQ(s.m_slots.back().m_speed, 34);  // 24:00 of 31 December: the last slot
  // The slot before the last stays missing: the short block's two lines go where their codes say
  // and nothing is spread between them.
  EXPECT_EQ(s.m_slots[s.m_slots.size() - 2].m_speed, 999);
  // Dropped blocks are listed in file order. The third, the one out of day order, is checked by
  // the count alone.
  ASSERT_EQ(report.m_droppedBlocks.size(), 3u);
  EXPECT_NE(report.m_droppedBlocks[0].find("12346 2005-07-03"), std::string::npos);
  EXPECT_NE(report.m_droppedBlocks[1].find("12345 2004-07-04"), std::string::npos);
  // The last row is written as 24:00 of 31 December.
  EXPECT_EQ(Lines(FormatObsSeries(s)).back(), "2005, 12, 31, 24, 00, 180.0, 34.0, 0.0, 0.0, 999.0");
}

TEST(ReloadSeries, RowsMatchedToSlotsInOrder) {
  TempDir dir;
  const std::string path = dir / "12345_2005.csv";
  write_file(
      path,
      "# header 1\r\n# header 2\r\n2005, 07, 01, 00, 10, 1, 1, 1, 1, 1\r\n"  // third line: skipped
      "2005, 07, 31, 24, 00, 90.0, 5.0, 0.5, -2.5, 3.0\r\n"                  // 1 August 00:00
      "# a comment\r\n"
      "2005, 08, 01, 00, 10, 45.0, 6.0, 0.0, 20.1, 999.0\r\n"
      "2005, 07, 31, 23, 50, 1, 1, 1, 1, 1\r\n"                    // before the last match
      "2005, 02, 30, 00, 10, 1, 1, 1, 1, 1\r\n"                    // no such date
      "2005, 08, 01, 00, 25, 1, 1, 1, 1, 1\r\n"                    // no such slot
      "2005, 08, 01, 00, 30, 888.0, 888.0, 999.0, 7.0, 1.0\r\n");  // missing marks are data
  // The series starts all missing, so a 999.0 found further down means that the row for that slot
  // was not taken.
  StationSeries s = Series2005();
  ASSERT_TRUE(ReloadSeriesFile(path, s));
  const SeriesSlot& a = s.m_slots[SlotOf(s, {2005, 8, 1, 0, 0, 0})];
  EXPECT_EQ(std::vector<double>(
                {a.m_direction, a.m_speed, a.m_precipitation, a.m_temperature, a.m_sunshine}),
            std::vector<double>({90.0, 5.0, 0.5, -2.5, 3.0}));
  const SeriesSlot& b = s.m_slots[SlotOf(s, {2005, 8, 1, 0, 10, 0})];
  EXPECT_EQ(b.m_temperature, 20.1);
  EXPECT_EQ(b.m_sunshine, 999.0);
  // The row on the third line is well formed and names a real slot, yet it is skipped because the
  // first three lines count as header whatever they hold.
  EXPECT_EQ(s.m_slots[SlotOf(s, {2005, 7, 1, 0, 10, 0})].m_speed, 999.0);
  // Matching only moves forward. Once 1 August 00:00 has been matched, a row for 31 July 23:50 is
  // behind it and is ignored.
  EXPECT_EQ(s.m_slots[SlotOf(s, {2005, 7, 31, 23, 50, 0})].m_speed, 999.0);
  // The rows before this one, with an impossible date and an unknown minute, are passed over
  // without ending the reading or losing the place.
  const SeriesSlot& c = s.m_slots[SlotOf(s, {2005, 8, 1, 0, 30, 0})];
  EXPECT_EQ(c.m_precipitation, 999.0);
  EXPECT_EQ(c.m_temperature, 7.0);

  // A period limits the rows taken.
  StationSeries p = Series2005();
  // Of the file's rows only 00:10 lies between 00:05 and 00:20. The 00:00 row, taken in the full
  // reload above, is now left out.
  ASSERT_TRUE(
      ReloadSeriesFile(path, p, SeriesPeriod{{2005, 8, 1, 0, 5, 0}, {2005, 8, 1, 0, 20, 0}}));
  EXPECT_EQ(p.m_slots[SlotOf(p, {2005, 8, 1, 0, 0, 0})].m_speed, 999.0);
  EXPECT_EQ(p.m_slots[SlotOf(p, {2005, 8, 1, 0, 10, 0})].m_speed, 6.0);
  EXPECT_FALSE(ReloadSeriesFile(dir / "missing.csv", p));
}

TEST(WriteSeries, SmallFileByteExact) {
  StationSeries s;
  s.m_station.m_number = 12345;
  s.m_station.m_nameKanji = "東京";
  s.m_station.m_nameKatakana = "ﾄｳｷｮｳ";
  s.m_station.m_shortName = "ﾄｳｷｮ";
  s.m_station.m_latitudeDegrees = 35;
  // Minutes are held in tenths, so 415 is written as 41.5.
  s.m_station.m_latitudeMinutes10 = 415;
  s.m_station.m_longitudeDegrees = 139;
  s.m_station.m_longitudeMinutes10 = 456;
  s.m_station.m_altitude = 6;
  SeriesSlot a;
  a.m_time = {2005, 7, 1, 0, 10, 0};
  a.m_direction = 22.5;
  a.m_speed = 3;
  a.m_precipitation = 0;
  a.m_temperature = -2.5;
  a.m_sunshine = 10;
  SeriesSlot b;
  // Midnight is written as 24:00 of the day before. The third slot does the same across the year's
  // end: 1 January 2006 becomes 31 December 2005. This slot sets no values, so its row shows the
  // defaults, all missing.
  b.m_time = {2005, 7, 2, 0, 0, 0};
  SeriesSlot c;
  c.m_time = {2006, 1, 1, 0, 0, 0};
  c.m_direction = c.m_speed = 888.0;
  s.m_slots = {a, b, c};
  TempDir dir;
  ASSERT_TRUE(WriteObsSeries(dir / "12345_2005.csv", s));
  // Expected text written out from the layout's formats by hand.
  EXPECT_EQ(
      read_file(dir / "12345_2005.csv"),
      "# 観測所番号, 観測所名（漢字）, 観測所名（ｶﾀｶﾅ）, 観測所名（ｶﾀｶﾅ略）, 緯度（北緯）－度, "
      "緯度（北緯）－分（0.1分）, 経度（東経）－度, 経度（東経）－分（0.1分）, 海抜高度（m）\n"
      "# 12345, 東京, ﾄｳｷｮｳ, ﾄｳｷｮ,  35, 41.5, 139, 45.6, 6\n"
      "# 年, 月, 日, 時, 分, 風向, 風速, 降水量, 気温, 日照時間\n"
      "2005, 07, 01, 00, 10, 22.5, 3.0, 0.0, -2.5, 10.0\n"
      "2005, 07, 01, 24, 00, 999.0, 999.0, 999.0, 999.0, 999.0\n"
      "2005, 12, 31, 24, 00, 888.0, 888.0, 999.0, 999.0, 999.0\n");
  // Writing does not make missing folders; it returns false. Callers must create the station
  // folder first, as ConvertMonthByMonth does.
  EXPECT_FALSE(WriteObsSeries(dir / "no/such/folder/x.csv", s));
}

TEST(WriteSeries, ValuesPrintedAsPrintfOneDecimal) {
  // The reference is {fmt}'s "{:.1f}", which rounds the exact binary value as
  // printf's "%.1f" does: ties and near-ties (0.25, 0.35, 2.675), negative
  // zero, small negatives that print "-0.0", large values, random values.
  std::vector<double> values = {
      0.25, 0.35,  0.15,  2.675, -0.0,  -0.04,      -0.05, 12.3,
      -2.5, 888.0, 999.0, 1e20,  -1e20, 1234567.85, 0.05,  4503599627370495.5};
  // A fixed seed gives the same values in each run. It must not be zero, because xorshift would
  // then yield nothing but zeros.
  uint64_t x = 88172645463325252ULL;  // xorshift64
  for (int i = 0; i < 2000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    // The remainder is made signed before the subtraction, which would otherwise wrap around. Odd
    // steps divide by 10 and give values that already have one decimal; even steps divide by 1000
    // and give up to three decimals, so that rounding is needed, with ties such as 0.250 possible.
    values.push_back(static_cast<double>(static_cast<int64_t>(x % 2000001) - 1000000) /
                     (i % 2 ? 10.0 : 1000.0));
  }
  StationSeries s;
  for (double v : values) {
    SeriesSlot slot;
    slot.m_time = {2005, 7, 1, 0, 10, 0};
    slot.m_direction = slot.m_speed = slot.m_precipitation = slot.m_temperature = slot.m_sunshine =
        v;
    s.m_slots.push_back(slot);
  }
  const std::vector<std::string> lines = Lines(FormatObsSeries(s));
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string f = fmt::format("{:.1f}", values[i]);
    EXPECT_EQ(lines.at(3 + i), fmt::format("2005, 07, 01, 00, 10, {0}, {0}, {0}, {0}, {0}", f))
        << values[i];
  }
}

TEST(WriteSeries, MovingMeanOfEighteenSlots) {
  StationSeries s;
  // Eighteen slots of ten minutes are three hours, which is what the extra column's heading says.
  // Slot i averages slots i - 9 to i + 8, and a window that runs past either end gives a missing
  // mean.
  s.m_window = 18;
  s.m_slots.resize(40);
  SeriesTime t{2005, 7, 1, 0, 10, 0};
  for (std::size_t i = 0; i < s.m_slots.size(); ++i) {
    s.m_slots[i].m_time = t;
    // The speed equals the slot number, so the sums can be worked out by hand.
    s.m_slots[i].m_speed = static_cast<double>(i);
    t = AddMinutes(t, 10);
  }
  s.m_slots[5].m_speed = kCalmValue;
  s.m_slots[6].m_speed = kMissingValue;
  // Formatting also stores the means in the slots, so it has to run before m_meanSpeed is read.
  const std::vector<std::string> lines = Lines(FormatObsSeries(s));
  // The length 15 is in UTF-8 bytes: comma, space and digit are 3, and the four kanji take 3 each.
  EXPECT_EQ(lines[2].substr(lines[2].size() - 15), ", 3時間平均");
  for (std::size_t i = 0; i < 40; ++i) {
    const double mean = s.m_slots[i].m_meanSpeed;
    if (i < 9 || i >= 32) {
      EXPECT_EQ(mean, kMissingValue) << i;  // first nine and last eight slots
    }
  }
  // Slot 9 averages slots 0-17: (153 - 5 - 6) / 17, the calm counting 0 m/s
  // and the missing slot left out (sum 0..17 = 153).
  EXPECT_DOUBLE_EQ(s.m_slots[9].m_meanSpeed, 142.0 / 17.0);
  // 142 / 17 = 8.35..., printed as 8.4.
  EXPECT_EQ(lines[3 + 9].substr(lines[3 + 9].size() - 5), ", 8.4");
  // Slot 31 averages slots 22-39: (22 + 39) x 18 / 2 / 18 = 30.5.
  EXPECT_DOUBLE_EQ(s.m_slots[31].m_meanSpeed, 30.5);

  // A window with no usable speed has nothing to divide by, so its mean must be the missing mark
  // and not zero or NaN.
  for (auto& slot : s.m_slots) slot.m_speed = kMissingValue;
  for (auto& slot : s.m_slots) slot.m_meanSpeed = kMissingValue;
  FormatObsSeries(s);
  for (const auto& slot : s.m_slots) EXPECT_EQ(slot.m_meanSpeed, kMissingValue);
}

// The conversion done one month at a time, as the year files were first
// defined: rebuild, reload, fill one month, write.
void ConvertMonthByMonth(const ConvertRequest& r) {
  for (const StationRecord& st : r.m_stations) {
    const std::string folder = StationFolder(r, st.m_number);
    std::filesystem::create_directories(folder);
    for (const MonthFolderEntry& m : r.m_months) {
      const std::string name = ObsInputFileName(m.m_month, m.m_year, st.m_number);
      if (name.empty()) continue;
      StationSeries s;
      s.m_station = st;
      MakeYearSlots(s, m.m_year);
      const std::string path = folder + YearFileName(st.m_number, m.m_year);
      // The result is not checked: for the first month of a year there is no file yet and the
      // slots stay missing. Reloading must come before filling, so that earlier months survive the
      // rewrite and the new month's values are put over the old ones.
      ReloadSeriesFile(path, s);
      FillSeriesFromObservationFile(r.m_dataFolder + m.m_subPath + name, s, m.m_year);
      WriteObsSeries(path, s);
    }
  }
}

// A generated tree of three stations and three months that cross a year's end, removed with the
// TempDir. The order of the members matters: data is built from dir, so dir must be declared
// first.
struct TreeFixture {
  TempDir dir;
  std::string data = dir / "data/";
  AmedasCatalogue catalogue;
  TreeFixture() {
    auto stations = obs_test::MakeStations(3);
    stations[0].kind = 2;
    stations[1].kind = 3;
    obs_test::WriteAmedasTree(data, stations, {{2004, 12}, {2005, 1}, {2005, 2}});
    catalogue = LoadAmedasCatalogue(data, "");
  }
  ConvertRequest Request(const std::string& out, std::vector<int> monthRows) const {
    ConvertRequest r;
    r.m_dataFolder = data;
    r.m_outputFolder = out;
    for (int row : monthRows)
      r.m_months.push_back(catalogue.m_months.at(static_cast<std::size_t>(row)));
    r.m_stations = catalogue.m_stations;
    return r;
  }
  // Gives -1 for a month that is not in the catalogue. Request casts that to a very large index,
  // at which at() throws instead of reading outside the list.
  int Row(int year, int month) const {
    for (std::size_t i = 0; i < catalogue.m_months.size(); ++i) {
      if (catalogue.m_months[i].m_year == year && catalogue.m_months[i].m_month == month)
        return static_cast<int>(i);
    }
    return -1;
  }
};

TEST(Convert, OneRunEqualsMonthByMonthAndSeparateRuns) {
  TreeFixture t;
  ASSERT_EQ(t.catalogue.m_months.size(), 3u);
  ASSERT_EQ(t.catalogue.m_stations.size(), 3u);
  const std::vector<int> rows = {t.Row(2004, 12), t.Row(2005, 1), t.Row(2005, 2)};
  const std::string together = t.dir / "together/", separate = t.dir / "separate/",
                    reference = t.dir / "reference/";
  for (const std::string& f : {together, separate, reference})
    std::filesystem::create_directories(f);

  EXPECT_TRUE(ConvertToYearFiles(t.Request(together, rows)).Empty());
  // Each run here handles one month, so February 2005 can only keep January's values by reloading
  // the year file that the run before it wrote.
  for (int row : rows) ConvertToYearFiles(t.Request(separate, {row}));
  ConvertMonthByMonth(t.Request(reference, rows));
  for (int station : {10001, 10002, 10003}) {
    for (int year : {2004, 2005}) {
      const std::string name = fmt::format("{:05d}/{:05d}_{}.csv", station, station, year);
      const std::string want = read_file(reference + name);
      // Without this check, empty text on both sides would count as equal.
      ASSERT_FALSE(want.empty()) << name;
      EXPECT_EQ(read_file(together + name), want) << name;
      EXPECT_EQ(read_file(separate + name), want) << name;
    }
  }
  // Kind 4 station, 2005 file: rows after three header lines; 24:00 of 31
  // December 2004 (step 144 of that day) is the 2004 file's last row.
  const std::vector<std::string> y2005 = Lines(read_file(together + "10003/10003_2005.csv"));
  ASSERT_EQ(y2005.size(), 3u + 52560u);
  const obs_test::LineValues v = obs_test::GeneratedValues(10003, 2005, 2, 28, 144);
  EXPECT_EQ(y2005.back(), "2005, 12, 31, 24, 00, 999.0, 999.0, 999.0, 999.0, 999.0");
  // January and February fill (31 + 28) x 144 = 8496 rows, so the last one, 24:00 of 28 February,
  // has index 8495 after the header lines.
  const std::string feb28 = y2005.at(3 + (31 + 28) * 144 - 1);
  EXPECT_EQ(feb28.substr(0, 20), "2005, 02, 28, 24, 00");
  EXPECT_EQ(feb28.find(v.precipitation == 999 ? "999.0" : fmt::format("{}.0", v.precipitation)) !=
                std::string::npos,
            true);
  const std::vector<std::string> y2004 = Lines(read_file(together + "10003/10003_2004.csv"));
  ASSERT_EQ(y2004.size(), 3u + 52704u);
  EXPECT_EQ(y2004.back().substr(0, 20), "2004, 12, 31, 24, 00");
  // The last row must hold December's data, so it may not be all missing.
  EXPECT_NE(y2004.back(), "2004, 12, 31, 24, 00, 999.0, 999.0, 999.0, 999.0, 999.0");
  // Kind 2 station: only precipitation.
  const std::vector<std::string> k2 = Lines(read_file(together + "10001/10001_2005.csv"));
  // The date and time take 20 characters. The next 16 are direction and speed, both missing for
  // this kind.
  EXPECT_EQ(k2.at(3).substr(20, 16), ", 999.0, 999.0, ");
}

TEST(Convert, NoneCreateSiteFolderAndWhatIsReported) {
  TreeFixture t;
  const std::string out = t.dir / "out/";
  std::filesystem::create_directories(out);
  ConvertRequest r = t.Request(out, {t.Row(2005, 1)});
  // With this flag the year files go straight into the output folder and no station folder is
  // used.
  r.m_noneCreateSiteFolder = true;
  r.m_stations.resize(2);
  EXPECT_TRUE(ConvertToYearFiles(r).Empty());
  EXPECT_TRUE(tg::testing::exists(out + "10001_2005.csv"));
  EXPECT_TRUE(tg::testing::exists(out + "10002_2005.csv"));

  const std::string out2 = t.dir / "out2/";
  // A plain file already has the name of station 10001's folder, so making that folder fails.
  write_file(out2 + "10001", "a file where the station folder should go");
  ConvertRequest q = t.Request(out2, {t.Row(2005, 1)});
  // One month has a year for which there are no input file names, the other a folder that does not
  // exist. Each must be reported in its own list.
  MonthFolderEntry old = q.m_months[0];
  old.m_year = 1985;
  MonthFolderEntry empty = q.m_months[0];
  empty.m_subPath = "CD1/none/";
  q.m_months = {old, empty};
  const ConvertReport rep = ConvertToYearFiles(q);
  EXPECT_EQ(rep.m_foldersNotMade, std::vector<std::string>{out2 + "10001/"});
  // Station 10001 is left out once its folder fails, so two stations are left for each of the two
  // bad months.
  EXPECT_EQ(rep.m_monthsWithoutName.size(), 2u);  // stations 10002 and 10003
  EXPECT_EQ(rep.m_missingInputs.size(), 2u);
  EXPECT_TRUE(tg::testing::exists(out2 + "10002/10002_2005.csv"));  // written all the same
  const std::string message = FinishedMessage(rep);
  // A search from position 0 that returns 0 means that the message begins with this text.
  EXPECT_EQ(message.rfind("Finished.\n", 0), 0u);
  EXPECT_NE(message.find("Station folders not made (1):\n  " + out2 + "10001/"), std::string::npos);
  EXPECT_NE(message.find("Months of years without file names (2):\n  10002 1985-01"),
            std::string::npos);
  EXPECT_EQ(FinishedMessage(ConvertReport{}), "Finished.");
}

}  // namespace
