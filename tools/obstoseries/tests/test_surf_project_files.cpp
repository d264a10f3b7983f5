// The project load beyond the project and case files: the companion files of
// each case, the project settings and the parameter database.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "tools/obstoseries/core/surf_parameter_db.h"
#include "tools/obstoseries/core/surf_project.h"

namespace {

using namespace tg::obs;
using tg::testing::TempDir;
using tg::testing::write_file;

// Creates the missing parent folders first, so the tests can name a deep path in one call. Folders
// that already exist are no error for create_directories.
void WriteAt(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  write_file(path, text);
}

// A project "P/" with cases A (case file, site list, Gale2.tvi with CRLF,
// WindTraceField.tvi) and B (Gale2.tvi alone) and C (nothing).
std::string MakeProject(const std::string& root) {
  // The root must end in a separator, as "P/" is appended directly; the callers pass dir / "" for
  // this.
  const std::string project = root + "P/";
  WriteAt(project + "proj.tsp",
          "=== TALVEN Surf Project File ===\n&General\nWV_PATH = 'DB'\nCaseNum = 3\n/\n"
          "&WaveCase\nCase(1).Label = 'A'\nCase(2).Label = 'B'\nCase(3).Label = 'C'\n/\n");
  // The files of case A overlap on purpose, with a different value in each: Z0 is 0.05, 0.2 and
  // 0.3, the height 10 and 25, the period start 1970 and 1980, the station 7 and 9. The value that
  // remains tells which file was applied last.
  const std::string a = project + "Project/EtV/A/";
  WriteAt(a + "CaseData.tvi",
          "&General\nHeight = 10.0\nPeriod_S = 1970\nDesignSite_list_file = 'sites.txt'\n/\n"
          "&Option\nZ0 = 0.05\n/\n"
          "&WVDB_Parameters\nWVDB(1).Area(1).ExtractNum = 2,\n"
          "WVDB(1).Area(1).SelectGroupID = 'a',\nWVDB(1).Area(1).ExtractGroupID = 'x', 'b',\n"
          "WVDB(2).Area(3).ExtractNum = 1,\nWVDB(2).Area(3).ExtractGroupID = 'A',\n/\n");
  // The coordinates come in different spellings: quoted degrees and minutes, a quoted decimal
  // number, and plain unquoted degrees. The second site leaves out the ratio keys to show their
  // defaults.
  WriteAt(a + "sites.txt",
          "&General\nZ0 = 0.2\nSiteNum = 2\nSite(1).SiteName = 'S1'\n"
          "Site(1).Latitude = '35 30'\nSite(1).Longitude = '139.25'\nSite(1).Height = 12.5\n"
          "Site(1).ratio_file_type = 2\nSite(1).ratio_file = 'r.txt'\n"
          "Site(2).SiteName = 'S2'\nSite(2).Latitude = 34\nSite(2).Longitude = 135\n"
          "Site(2).Height = 5\n/\n");
  WriteAt(a + "Gale2.tvi",
          "&General\r\nstation_id = 7\r\n/\r\n&Part2_Parameters\r\nrsim = 300.0\r\n"
          "pc0 = 970.0\r\ndb_period_flag = 2\r\ndb_period_begin = 1980\r\n/\r\n");
  WriteAt(a + "WindTraceField.tvi",
          "&General\nstation_id = 9\ngoi_yy = 2010\n/\n&settings\nheight = 25.0\n"
          "z0sea10m = 0.3\nsigma_speed = 1.5\nsigma_ratio = 0.2\n/\n");
  // Sets only the end of the period and has no case file beside it, so the start must remain the
  // default.
  WriteAt(project + "Project/EtV/B/Gale2.tvi", "&Part2_Parameters\ndb_period_end = 1999\n/\n");
  return project;
}

TEST(SurfProjectFiles, CompanionFilesCompleteEachCaseInOrder) {
  TempDir dir;
  const std::string project = MakeProject(dir / "");
  // The last numbers are chosen to reveal when the class is looked up. The site list's Z0 of 0.2
  // would select "I", and the final 0.3 selects "II", so the lookup has to follow the last file
  // that changes Z0.
  const std::vector<tg::gui::RoughnessClass> table = {{"I", 0.1, 0.2}, {"II", 0.15, 0.3}};
  SurfProjectData p;
  // The project names a database folder that does not exist in this test; the load succeeds
  // nevertheless.
  ASSERT_TRUE(LoadSurfProject(table, project + "proj.tsp", p));
  ASSERT_EQ(p.m_cases.size(), 3u);
  const SurfCaseData& a = p.m_cases[0];
  EXPECT_EQ(a.m_periodStart, 1980);  // Gale2.tvi over Period_S
  EXPECT_EQ(a.m_periodEnd, 2007);    // neither file: the default
  EXPECT_EQ(a.m_periodFlag, 0);      // db_period_flag 2
  EXPECT_EQ(a.m_searchRadius, 300.0);
  EXPECT_EQ(a.m_pressureThreshold, 970.0);
  EXPECT_EQ(a.m_stationId, 9);  // WindTraceField.tvi over Gale2.tvi
  EXPECT_EQ(a.m_referenceDate[0], 2010);
  // The file gives only goi_yy, which replaces the first part of the date and leaves the second at
  // its default of 3.
  EXPECT_EQ(a.m_referenceDate[1], 3);  // absent: kept
  EXPECT_EQ(a.m_height, 25.0);
  EXPECT_EQ(a.m_z0, 0.3);  // z0sea10m over the list's 0.2 over Option's 0.05
  EXPECT_EQ(a.m_roughnessClassIndex, 1);
  EXPECT_EQ(a.m_roughnessClassName, "II");
  EXPECT_EQ(a.m_sigmaSpeed, 1.5);
  EXPECT_EQ(a.m_sigmaRatio, 0.2);
  // Checked with an assertion because both sites are bound by reference just below; a shorter list
  // would make that an access past its end.
  ASSERT_EQ(a.m_designSites.size(), 2u);
  const tg::gui::DesignSite& s1 = a.m_designSites[0];
  EXPECT_EQ(s1.SiteName, "S1");
  EXPECT_DOUBLE_EQ(s1.Latitude, 35.5);  // 35 + 30/60
  EXPECT_DOUBLE_EQ(s1.Longitude, 139.25);
  EXPECT_EQ(s1.Height, 12.5);
  EXPECT_EQ(s1.ratio_file_type, 0);  // 2 is not 1
  // The list holds just 'r.txt'. The name is completed with the folder of the case, not with that
  // of the project.
  EXPECT_EQ(s1.ratio_file, project + "Project/EtV/A/r.txt");
  const tg::gui::DesignSite& s2 = a.m_designSites[1];  // optional keys keep the defaults
  EXPECT_TRUE(s2.Use);
  EXPECT_EQ(s2.ratio_file_type, 1);
  EXPECT_EQ(s2.SiteName, "S2");
  EXPECT_EQ(s2.Latitude, 34.0);

  const SurfCaseData& b = p.m_cases[1];  // no case file: Gale2.tvi still read
  EXPECT_EQ(b.m_periodStart, 1961);
  EXPECT_EQ(b.m_periodEnd, 1999);
  // Nothing was written for case C, so it shows the plain defaults and that values read for A and
  // B do not carry over into the next case.
  const SurfCaseData& c = p.m_cases[2];
  EXPECT_EQ(c.m_periodStart, 1961);
  EXPECT_EQ(c.m_periodEnd, 2007);
  EXPECT_TRUE(c.m_designSites.empty());
}

TEST(SurfProjectFiles, ProjectSettingsReadOverTheDefaults) {
  TempDir dir;
  const std::string project = MakeProject(dir / "");
  // Read from beside the project file. It leaves sigma_ratio out and gives ranges with five, two
  // and four numbers, the last for a chart that does not exist.
  WriteAt(project + "ProjectSettings.tsenv",
          "&nml_TGProjSettings\nIsCalcWCD = .TRUE.\nsigma_speed = 3.0\n/\n"
          "&nml_TGSetting_DesignSite\nParam(1).RangeX = 1 2 3 4 5\nParam(3).RangeY = 7 8\n"
          "Param(4).RangeX = 9 9 9 9\n/\n");
  SurfProjectData p;
  SurfProjectSettings settings;
  // The file has no sigma_ratio, so 0.7 would remain if the read only laid its values over the
  // caller's. It must go back to the default 0.1 first.
  settings.sigma_ratio = 0.7;  // reset by the read
  // The settings argument is optional: the other tests load the same kind of project without it.
  ASSERT_TRUE(LoadSurfProject({}, project + "proj.tsp", p, &settings));
  EXPECT_TRUE(settings.IsCalcWCD);
  EXPECT_EQ(settings.sigma_speed, 3.0);
  EXPECT_EQ(settings.sigma_ratio, 0.1);
  const auto& charts = settings.DesignSiteSettings.Param;
  ASSERT_EQ(charts.size(), 3u);  // a fourth chart is never added
  // The numbers of a range go to its fields by position: from "1 2 3 4 5" the first is Lower and
  // the fourth Center, and the fifth is ignored. A short list such as "7 8" sets Lower and Upper
  // and leaves the rest, here Pitch, at that chart's own default.
  EXPECT_EQ(charts[0].RangeX.Lower, 1.0);
  EXPECT_EQ(charts[0].RangeX.Center, 4.0);
  EXPECT_EQ(charts[2].RangeY.Lower, 7.0);
  EXPECT_EQ(charts[2].RangeY.Upper, 8.0);
  EXPECT_EQ(charts[2].RangeY.Pitch, tg::gui::DefaultDesignSiteCharts()[2].RangeY.Pitch);
}

TEST(SurfProjectFiles, DatabaseGroupsFilesAndSelections) {
  TempDir dir;
  const std::string project = MakeProject(dir / "");
  const std::string db = project + "DB/";
  // TC_Num is 3 although four groups follow, so the count and not the highest group number
  // decides. The IDs mix upper and lower case, as the cases refer to them with the opposite one.
  WriteAt(db + "tvwd.tvi",
          "&File_Ver\nVersion = '1.2'\n/\n&General\nTC_Num = 3\nEC_Num = 1\n/\n"
          "&TC_Parameters\nGroup(1).ID = 'A'\nGroup(1).Path = 'TC/A'\nGroup(1).GCS = 0\n"
          "Group(1).Range_Y1 = 35 30\nGroup(1).Range_Y2 = 34\nGroup(1).Range_Bin_unit = 3\n"
          "Group(2).ID = 'B'\nGroup(3).ID = '../x'\nGroup(4).ID = 'D'\n/\n"
          "&EC_Parameters\nGroup(1).ID = 'a'\n/\n");
  // The unit number 3 in Range_Bin_21 makes the 30 of Range_Bin mean seconds. The dates cover two
  // limits: a sixth number after the minute, and a day that February does not have.
  WriteAt(db + "TC/A/e1.dat",
          "&File_Ver\nVersion = '3'\n/\n&WV_Parameters\nGroup_ID = 'A'\nGCS = 0\n"
          "Range_Bin = 30\nRange_Bin_21 = 3\nPeriod_Beginning = 2005 7 1 12 30 99\n"
          "Period_End = 2005 2 30\nHeight = 10 20\nRange_X1 = 139 15\n/\n");
  WriteAt(db + "TC/A/E2.DAT", "&WV_Parameters\nEvent_ID = 'e2'\n/\n");
  WriteAt(db + "TC/A/sub/e3.dat", "&WV_Parameters\n/\n");  // sub-folder: not read
  WriteAt(db + "TC/A/notes.txt", "&WV_Parameters\n/\n");   // not .dat
  WriteAt(db + "x/evil.dat", "&WV_Parameters\n/\n");       // only reachable by "../x"
  SurfProjectData p;
  ASSERT_TRUE(LoadSurfProject({}, project + "proj.tsp", p));
  const SurfParameterDb& d = p.m_database;
  EXPECT_EQ(d.m_version, "1.2");
  EXPECT_EQ(d.m_folder, db);
  // An assertion, since the groups at positions 0 and 2 are used below.
  ASSERT_EQ(d.m_kinds[0].size(), 3u);  // Group(4) lies beyond TC_Num
  ASSERT_EQ(d.m_kinds[1].size(), 1u);
  const WvParameterSet& g = d.m_kinds[0][0].m_set;
  EXPECT_EQ(g.m_path, db + "TC/A");
  EXPECT_EQ(g.m_gcsChoice, 0);  // 0 - 1 raised to 0 in the index
  // File choices count from 1 and are stored from 0, so the unit 3 becomes 2.
  EXPECT_EQ(g.m_rangeBinUnitChoice, 2);
  // The file gives Y1 as 35 30, which is 35 + 30/60 = 35.5, and Y2 as 34. The pair in degrees is
  // sorted, so the smaller value is stored first even though it came from the second key.
  EXPECT_EQ(g.m_y1Degrees, 34.0);  // ordered: 34 <= 35.5
  EXPECT_EQ(g.m_y2Degrees, 35.5);
  EXPECT_EQ(g.m_y1[0], 35.0);  // the triples stay as read
  EXPECT_EQ(g.m_y1[1], 30.0);

  const auto& files = d.m_kinds[0][0].m_files;
  // In byte order 'E' (0x45) comes before 'e' (0x65). The upper-case file is in the list at all
  // because the ending is matched without regard to letter case.
  ASSERT_EQ(files.size(), 2u);  // byte order: "E2.DAT" before "e1.dat"
  EXPECT_EQ(files[0].m_fileName, "E2.DAT");
  EXPECT_TRUE(files[0].m_set.m_heights.empty());
  const WvParameterFile& e1 = files[1];
  EXPECT_EQ(e1.m_folder, db + "TC/A/");
  EXPECT_EQ(e1.m_index, -1);
  EXPECT_EQ(e1.m_set.m_version, "3");
  // The same GCS = 0 that the index raised to 0 gives 0 - 1 = -1 here, so the two readers must not
  // share that limit.
  EXPECT_EQ(e1.m_set.m_gcsChoice, -1);                          // no lower limit in a data file
  EXPECT_DOUBLE_EQ(e1.m_set.m_rangeBinDegrees, 30.0 / 3600.0);  // seconds
  EXPECT_EQ(e1.m_set.m_beginning.year, 2005);                   // the sixth number ignored
  EXPECT_EQ(e1.m_set.m_beginning.minute, 30);
  EXPECT_EQ(e1.m_set.m_end.year, 0);  // 30 February: not set
  EXPECT_EQ(e1.m_set.m_heights, (std::vector<double>{10.0, 20.0}));
  // Degrees and minutes again: 139 + 15/60 = 139.25.
  EXPECT_DOUBLE_EQ(e1.m_set.m_x1Degrees, 139.25);
  // The group itself is kept, only without files. Its position must stay occupied, as the cases
  // refer to groups by index.
  EXPECT_TRUE(d.m_kinds[0][2].m_files.empty());  // unsafe ID never names a folder

  const SurfCaseData& a = p.m_cases[0];
  // Case A asks for 'x' and 'b'. No group is called 'x', so it is left out, and 'b' fits 'B' at
  // index 1. The result can thus be shorter than the ID list, and its positions do not correspond
  // to it.
  EXPECT_EQ(a.m_areas[0][0].m_matchedGroups, (std::vector<int>{1}));  // 'b' is group B
  EXPECT_EQ(a.m_areas[0][0].m_selectedGroup, 0);                      // 'a' is group A
  // The first index of m_areas selects the kind to search: 'A' is looked up among the groups of
  // m_kinds[1], where it finds 'a' at index 0.
  EXPECT_EQ(a.m_areas[1][2].m_matchedGroups, (std::vector<int>{0}));  // the second kind's 'a'
  EXPECT_TRUE(a.m_areas[0][1].m_matchedGroups.empty());
}

TEST(SurfProjectFiles, IndexCountsAndMissingFiles) {
  TempDir dir;
  // The two counts are the expected list lengths after the call. A count that is missing reads as
  // 0, as EC_Num does in the second entry. In the last one the valid TC_Num = 1 must not leave a
  // group behind, because the other count is refused.
  struct Case {
    const char* text;  // nullptr: no file
    bool ok;
    std::size_t tropical, extratropical;
  } cases[] = {
      {nullptr, false, 0, 0},
      {"&General\nTC_Num = 2\n/\n&TC_Parameters\nGroup(1).ID = a\nGroup(2).ID = b\n/\n", true, 2,
       0},
      {"&General\nTC_Num = 0\nEC_Num = 0\n/\n", true, 0, 0},
      {"&General\nTC_Num = -3\nEC_Num = 0\n/\n", false, 0, 0},     // below 0
      {"&General\nTC_Num = 1\nEC_Num = 10001\n/\n", false, 0, 0},  // above the limit
  };
  for (const Case& c : cases) {
    const std::string path = dir / "tvwd.tvi";
    // Clears what the previous pass wrote, so an entry without text really meets a missing file.
    // Removing a file that is not there only returns false.
    std::filesystem::remove(path);
    if (c.text != nullptr) write_file(path, c.text);
    SurfParameterDb db;
    // None of the texts has a version, so "old" must be gone after every pass, refused ones
    // included. This reader empties the record before it starts, unlike the case and project
    // readers, which leave the caller's record alone on failure.
    db.m_version = "old";
    EXPECT_EQ(ReadWvParameterIndex(path, db), c.ok) << (c.text ? c.text : "no file");
    EXPECT_EQ(db.m_kinds[0].size(), c.tropical);
    EXPECT_EQ(db.m_kinds[1].size(), c.extratropical);
    EXPECT_EQ(db.m_version, "");
  }
  WvParameterSet s;
  // Any value other than the default 10 would do; it makes the reset visible although there is no
  // file to read.
  s.m_periodBin = 3;
  EXPECT_FALSE(ReadWvParameterFile(dir / "none.dat", s));
  EXPECT_EQ(s.m_periodBin, 10);  // reset even when the file is missing
}

}  // namespace
