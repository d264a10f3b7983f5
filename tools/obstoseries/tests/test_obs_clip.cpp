// Clipping by a case of the sibling edition: the case check, the period
// slots, filling from day blocks, the copy, and whole clipped Convert runs on
// a generated data tree and case.
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "tools/obstoseries/core/obs_clip.h"
#include "tools/obstoseries/core/surf_project.h"
#include "tools/obstoseries/tests/amedas_tree.h"

namespace {

using namespace tg::obs;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

std::vector<std::string> Lines(const std::string& text) { return tg::split_lines(text); }

TEST(ClipCase, CheckNeedsCaseAndCaseFile) {
  TempDir dir;
  SurfClipSettings clip;
  clip.m_projectFolder = dir / "P/";
  EXPECT_EQ(CheckClipCase(clip), ClipCaseCheck::noCase);
  EXPECT_EQ(ClipCaseMessage(ClipCaseCheck::noCase),
            "The case of the \"TALVEN Surf\" project does not selected.");
  clip.m_caseName = "C1";
  EXPECT_EQ(CheckClipCase(clip), ClipCaseCheck::noCaseFile);
  EXPECT_EQ(ClipCaseMessage(ClipCaseCheck::noCaseFile),
            "The case file of the \"TALVEN Surf\" project does not exist.");
  write_file(dir / "P/Project/EtV/C1/CaseData.tvi", "&General\n/\n");
  EXPECT_EQ(CheckClipCase(clip), ClipCaseCheck::ok);
}

TEST(ClipSeries, DayBlocksMatchedByTimeAcrossMidnight) {
  StationSeries s;
  // 30 June 23:50 to 1 July 00:20: 00:00 is line 24:00 of the 30 June block.
  MakePeriodSlots(s, SeriesTime{2005, 6, 30, 23, 50, 0}, 4);
  ASSERT_EQ(s.m_slots.back().m_time, (SeriesTime{2005, 7, 1, 0, 20, 0}));
  std::string text =
      "12345,3,05,6,30\n"
      "0235,1,100,4,7\n"                        // 23:50: code 4 -> 90 degrees, 10.0 degC
      "0240,0,0,0,9\n";                         // 24:00: calm stores 888.0
  for (int i = 2; i < 144; ++i) text += ",\n";  // a block holds 144 lines
  text +=
      "12345,3,05,7,1\n"
      "0001,0,0,8,11\n"   // 00:10
      "0001,0,0,8,12\n";  // 00:10 again: only the first line of a block counts
  FillSeriesFromDayBlocks(ParseObservationText(text), s);
  EXPECT_EQ(s.m_slots[0].m_direction, 90.0);
  EXPECT_EQ(s.m_slots[0].m_temperature, 10.0);
  EXPECT_EQ(s.m_slots[1].m_speed, kCalmValue);
  EXPECT_EQ(s.m_slots[2].m_speed, 11.0);
  EXPECT_EQ(s.m_slots[3].m_speed, kMissingValue);  // no line: stays missing
}

TEST(ClipCopy, RegularVisibleMatchingFilesOnly) {
  TempDir dir;
  const std::string from = dir / "from/", to = dir / "to/";
  write_file(from + "10001_Y0501.csv", "new");
  write_file(from + ".10001_Y0501.csv", "hidden");
  write_file(from + "10001_Y0502.csv", "other");
  write_file(to + "10001_y0501.CSV", "old, other case");
  write_file(to + "10001_Y0501.csv", "old");
  std::filesystem::create_symlink(from + "10001_Y0501.csv", from + "10001_Y0501x.csv");
  CopyMatchingFiles("10001_Y0501*.csv", from, to);
  EXPECT_EQ(read_file(to + "10001_Y0501.csv"), "new");
  EXPECT_FALSE(tg::testing::exists(to + "10001_Y0501x.csv"));  // a link is not copied
  EXPECT_FALSE(tg::testing::exists(to + ".10001_Y0501.csv"));
  EXPECT_FALSE(tg::testing::exists(to + "10001_Y0502.csv"));
  CopyMatchingFiles("x", dir / "missing/", to);  // nothing to copy: no failure
}

// A data tree of July and August 2005 for two stations, and a project whose
// case lists typhoons of 2004 and 2005.
struct ClipFixture {
  TempDir dir;
  std::string data = dir / "data/";
  std::string project = dir / "P/";
  std::string caseFile = project + "Project/EtV/C1/CaseData.tvi";
  AmedasCatalogue catalogue;
  ClipFixture() {
    auto stations = obs_test::MakeStations(2);
    obs_test::WriteAmedasTree(data, stations, {{2005, 7}, {2005, 8}});
    catalogue = LoadAmedasCatalogue(data, "");
    write_file(caseFile,
               Crlf("!=== TALVEN Surf Casefile ===\n&General\nOBS_Folder = '..\\..\\..\\OBS\\'\n/\n"
                    "&Option\nZ0 = 0.2\n/\n&TDB_List\n"
                    "1, 1, 0501, 2005, 07, 01, 00, 00, 2005, 07, 03, 00, 00\n"
                    "2, 1, 0502, 2005, 07, 01, 00, 00, 2005, 07, 01, 01, 35\n"
                    "3, 1, 0503, 2005, 07, 31, 12, 00, 2005, 08, 01, 12, 00\n"
                    "4, 1, 0401, 2004, 07, 01, 00, 00, 2004, 07, 02, 00, 00\n"
                    "5, 1, 0504, 2005, 07, 05, 00, 00, 2005, 07, 04, 00, 00\n"
                    "6, 1, 0505*, 2005, 07, 05, 00, 00, 2005, 07, 06, 00, 00\n"
                    "7, 1, 0506, 2005, 07, 01, 00, 00, 2006, 07, 03, 00, 00\n"
                    "8, 1, 0507, 2005, 07, 01, 00, 00\n"
                    "/\n"));
  }
  static std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }
  ConvertRequest Request(const std::string& out, int month) const {
    ConvertRequest r;
    r.m_dataFolder = data;
    r.m_outputFolder = out;
    for (const MonthFolderEntry& m : catalogue.m_months) {
      if (m.m_month == month) r.m_months.push_back(m);
    }
    r.m_stations = catalogue.m_stations;
    return r;
  }
  SurfCaseData ReadCase() const {
    SurfCaseData d;
    d.m_label = "C1";
    EXPECT_TRUE(ReadSurfCaseFile(caseFile, d, {}));
    return d;
  }
};

// The rows of a year file of part one's conversion between two times, each
// with the mean column of a period file appended.
std::vector<std::string> YearRows(const std::string& yearFile, const std::string& from,
                                  const std::string& to) {
  const std::vector<std::string> lines = Lines(read_file(yearFile));
  std::vector<std::string> rows;
  bool in = false;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    if (lines[i].rfind(from, 0) == 0) in = true;
    if (in) rows.push_back(lines[i]);
    if (lines[i].rfind(to, 0) == 0) break;
  }
  return rows;
}

std::string WithoutMean(const std::string& row) { return row.substr(0, row.rfind(", ")); }

TEST(ClipConvert, PeriodFilesCopiesAndCaseFile) {
  ClipFixture t;
  const std::string out = t.dir / "out/", years = t.dir / "years/";
  SurfCaseData c = t.ReadCase();
  EXPECT_EQ(c.m_obsFolder, t.project + "OBS/");
  for (const std::string& f : {out, years, c.m_obsFolder}) std::filesystem::create_directories(f);

  ASSERT_EQ(c.m_typhoons.size(), 8u);
  const ConvertReport july = ConvertClipped(t.Request(out, 7), c, t.caseFile);
  ASSERT_EQ(t.Request(out, 7).m_months.size(), 1u);
  // Reversed, unsafe TyID, over 366 days, no extinction: reported once each.
  ASSERT_EQ(july.m_skippedTyphoons.size(), 4u);
  EXPECT_NE(july.m_skippedTyphoons[0].find("0504"), std::string::npos);
  EXPECT_NE(july.m_skippedTyphoons[1].find("0505*"), std::string::npos);
  EXPECT_TRUE(july.m_filesNotWritten.empty());
  EXPECT_NE(july.m_skippedTyphoons[2].find("0506"), std::string::npos);
  EXPECT_NE(july.m_skippedTyphoons[3].find("0507"), std::string::npos);
  EXPECT_NE(FinishedMessage(july).find("Typhoons skipped (4)"), std::string::npos);

  // Reference: the year files of the same months.
  ConvertToYearFiles(t.Request(years, 7));
  ConvertToYearFiles(t.Request(years, 8));
  const std::string year10002 = years + "10002/10002_2005.csv";

  // 1 July 00:00 to 3 July 00:00: 289 slots, written from 30 June 24:00 to 2
  // July 24:00 (oracle of the clipping description).
  const std::string p0501 = out + "10002/10002_Y0501.csv";
  const std::vector<std::string> rows = Lines(read_file(p0501));
  ASSERT_EQ(rows.size(), 3u + 289u);
  const std::vector<std::string> yearHeader = Lines(read_file(year10002));
  EXPECT_EQ(rows[0], yearHeader[0]);
  EXPECT_EQ(rows[2], yearHeader[2] + ", 3時間平均");
  EXPECT_EQ(rows[3].substr(0, 20), "2005, 06, 30, 24, 00");
  EXPECT_EQ(rows[3], "2005, 06, 30, 24, 00, 999.0, 999.0, 999.0, 999.0, 999.0, 999.0");
  EXPECT_EQ(rows.back().substr(0, 20), "2005, 07, 02, 24, 00");
  const std::vector<std::string> want =
      YearRows(year10002, "2005, 07, 01, 00, 10", "2005, 07, 02, 24, 00");
  ASSERT_EQ(want.size(), 288u);
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(WithoutMean(rows[4 + i]), want[i]) << i;

  // 95 minutes: 10 slots, the last at start + 90 minutes; too short for a mean.
  const std::vector<std::string> short0502 = Lines(read_file(out + "10001/10001_Y0502.csv"));
  ASSERT_EQ(short0502.size(), 3u + 10u);
  EXPECT_EQ(short0502.back().substr(0, 20), "2005, 07, 01, 01, 30");
  EXPECT_EQ(short0502.back().substr(short0502.back().size() - 7), ", 999.0");

  // 31 July 12:00 to 1 August 12:00: July filled now, August after its Convert.
  const std::string p0503 = out + "10002/10002_Y0503.csv";
  const std::vector<std::string> afterJuly = Lines(read_file(p0503));
  ASSERT_EQ(afterJuly.size(), 3u + 145u);
  EXPECT_EQ(afterJuly.back(), "2005, 08, 01, 12, 00, 999.0, 999.0, 999.0, 999.0, 999.0, 999.0");
  ConvertClipped(t.Request(out, 8), c, t.caseFile);
  const std::vector<std::string> afterAugust = Lines(read_file(p0503));
  const std::vector<std::string> want0503 =
      YearRows(year10002, "2005, 07, 31, 12, 00", "2005, 08, 01, 12, 00");
  ASSERT_EQ(afterAugust.size(), 3u + want0503.size());
  for (std::size_t i = 0; i < want0503.size(); ++i)
    EXPECT_EQ(WithoutMean(afterAugust[3 + i]), want0503[i]) << i;
  EXPECT_FALSE(tg::testing::exists(out + "10002/10002_Y0401.csv"));  // another year

  // Copies in the observation folder, the same bytes.
  EXPECT_EQ(read_file(c.m_obsFolder + "10002_Y0503.csv"), read_file(p0503));
  EXPECT_EQ(read_file(c.m_obsFolder + "10001_Y0501.csv"), read_file(out + "10001/10001_Y0501.csv"));

  // The case file names the second station's files and keeps its other groups.
  const SurfCaseData back = t.ReadCase();
  ASSERT_EQ(back.m_typhoons.size(), 8u);
  EXPECT_EQ(back.m_typhoons[0].m_obsFiles[0], "10002_y0501.csv");
  EXPECT_EQ(back.m_typhoons[2].m_obsFiles[0], "10002_y0503.csv");
  EXPECT_EQ(back.m_typhoons[3].m_obsFiles[0], "");
  EXPECT_EQ(back.m_z0, 0.2);
  EXPECT_NE(read_file(t.caseFile).find("&Option\r\nZ0 = 0.2\r\n/\r\n"), std::string::npos);
}

}  // namespace
