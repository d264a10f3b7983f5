// What the rows of a desktop file must satisfy together and the range of each
// value, one table per class: a file breaking a rule is refused with a coded
// error naming the file, the line and the reason; the caller that reads it
// passes the error on instead of going on with other values.
#include <filesystem>
#include <functional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/drawdata/result_conversion.h"
#include "gui/foundation/core/drawdata/typhoon_drawdata.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/case_folder_loading.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/project/typhoon_db_info_file.h"
#include "gui/foundation/core/results/wsr_result_file.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

using Reader = std::function<bool(const std::string& path, ErrorSlot error)>;

// These small adapters give readers with different parameters one signature, so a table row can
// name its reader. The parsed data is a local that is dropped on return, leaving the result and
// the error slot as what a test can see.
bool CaseFile(const std::string& path, ErrorSlot error) {
  CaseData c;
  return ReadCaseFile(path, c, {}, error);
}
bool DbInfo(const std::string& path, ErrorSlot error) {
  TyphoonDbInfo info;
  return ReadTyphoonDbInfo(path, info, error);
}
bool SiteList(const std::string& path, ErrorSlot error) {
  CaseData c;
  return ReadDesignSiteList(path, {}, c, error);
}
bool Gale2(const std::string& path, ErrorSlot error) {
  CaseData c;
  return ReadGale2Control(path, c, error);
}
bool Gale3(const std::string& path, ErrorSlot error) {
  CaseData c;
  return ReadGale3Control(path, c, error);
}
// The case gets one site, A, before the read, to match the Site(1) index and the A_result.txt name
// used in the Gale5 rows.
bool Gale5(const std::string& path, ErrorSlot error) {
  CaseData c;
  c.Sites.resize(1);
  c.Sites[0].SiteName = "A";
  return ReadGale5Control(path, c, {}, error);
}
bool Roughness(const std::string& path, ErrorSlot error) {
  std::vector<RoughnessClass> table;
  return ReadRoughnessTable(path, table, error);
}
bool Incidence(const std::string& path, ErrorSlot error) {
  IncidenceData d;
  return ReadIncidenceDrawData(path, d, error);
}
// Annual maxima of three simulated years, recurrence period 2.
bool Ymax(const std::string& path, ErrorSlot error) {
  // The arguments 3 and 2 must agree with the texts built below, which hold three data rows under
  // their header.
  YmaxResult r;
  return ReadYmaxResult(r, path, 3, 2, 0.0, error);
}

std::string CaseText(const std::string& general) {
  return "&General\nBase_Latitude = 35 0 0,\nBase_Longitude = 139 0 0,\n" + general +
         "/\n&Option\n/\n&TDB_List\n/\n";
}
std::string SitesText(const char* first, const char* second) {
  return fmt::format(
      "&General\nSiteNum = 2\nSite(1).SiteName = '{}'\nSite(1).Latitude = 35 0 0\n"
      "Site(1).Longitude = 139 0 0\nSite(1).Height = 10\nSite(2).SiteName = '{}'\n"
      "Site(2).Latitude = 35 0 0\nSite(2).Longitude = 139 0 0\nSite(2).Height = 10\n/\n",
      first, second);
}
// Thirteen columns, and the expected messages count them from 1: field 7 is ymxAve, field 8
// ymxAvedir and field 11 conymxAve.
const char* kYmaxHeader =
    "ymxg,ymxgdir,ymxgAve,ymxgAve_d,ymx,ymxdir,ymxAve,ymxAvedir,con_ymx,conymxdir,conymxAve,"
    "conymxA_d,Peak\n";
const char* kYmaxRow = "1,1,1,1,1,1,20,90,1,1,30,45,1\n";
std::string YmaxText(const std::string& second) {
  return std::string(kYmaxHeader) + kYmaxRow + second + kYmaxRow;
}
// The sorted form has the same thirteen columns followed by rank, F and Y.
const char* kSortedHeader =
    "ymxg,ymxgdir,ymxgAve,ymxgAve_d,ymx,ymxdir,ymxAve,ymxAvedir,con_ymx,conymxdir,conymxAve,"
    "conymxA_d,Peak,rank,F,Y\n";
// The speed goes into field 7, whose order is tested. Speeds may tie but F must grow: rows of 20
// with 0.5 and 20 with 0.5 are refused for F, not for the speed.
std::string SortedRow(double speed, int rank, double f) {
  return fmt::format("1,1,1,1,1,1,{},90,1,1,30,45,1,{},{},0\n", speed, rank, f);
}
std::string IncidenceText(const std::string& years, const std::string& counts,
                          const std::string& last) {
  return "#Year, Number\n" + years + "#Count\n" + counts + "#Begin\n" + last;
}

// The line is counted from 1 in the text, and detail is a part of the message that must appear.
// Rows that are expected to be read leave them at 0 and empty, since the second loop does not look
// at them.
struct Row {
  const char* name;
  Reader read;
  std::string text;
  int64_t line;
  const char* detail;
};

TEST(RowsTogether, OrderRepeatsAndRangesRefusedWithFileLineAndReason) {
  const Row rows[] = {
      // Order: a period whose first year follows its last.
      {"case period backwards", CaseFile,
       CaseText("TDB_Period_S = 2007,\nTDB_Period_E = 1961,\n"), 5,
       "TDB_Period_S = 2007 follows TDB_Period_E = 1961"},
      {"database period backwards", DbInfo,
       "&General\nRDSCt_Path = '.'\nPeriod_Beginning = 2007\nPeriod_End = 1961\n/\n", 4,
       "Period_Beginning = 2007 follows Period_End = 1961"},
      {"Gale3 period backwards", Gale3,
       "&Part3_Parameters\ndb_period_begin = 2007\ndb_period_end = 1961\n/\n", 3,
       "db_period_begin = 2007 follows db_period_end = 1961"},
      {"Gale2 period backwards when extracting by years", Gale2,
       "&Part2_Parameters\ndb_period_flag = 1\ndb_period_begin = 2007\ndb_period_end = 1961\n/\n",
       4, "follows db_period_end"},
      {"incidence years out of order", Incidence,
       IncidenceText("2001, 2\n2000, 1\n", "0, 1, 1, 0.5, 0.5\n", "2000, 2001, 1.5\n"), 3,
       "the year 2000 does not follow 2001"},
      {"sorted annual maxima out of order", Ymax,
       kSortedHeader + SortedRow(20, 1, 0.25) + SortedRow(19, 2, 0.5) + SortedRow(21, 3, 0.75), 3,
       "field 7 = 19 falls below the row before (20)"},
      {"sorted annual maxima with F not growing", Ymax,
       kSortedHeader + SortedRow(20, 1, 0.5) + SortedRow(20, 2, 0.5) + SortedRow(21, 3, 0.75), 3,
       "F = 0.5 does not grow"},
      // Repeats.
      {"two sites of one name ignoring case", SiteList, SitesText("SiteA", "sitea"), 7,
       "Site(2).SiteName = 'sitea' repeats the name of Site(1)"},
      {"incidence count repeated", Incidence,
       IncidenceText("2000, 1\n", "0, 1, 1, 0.5, 0.5\n0, 1, 1, 0.5, 0.5\n", "2000, 2000, 1\n"), 5,
       "the count 0 does not follow 0"},
      // Ranges.
      {"negative typhoon count", Incidence,
       IncidenceText("2000, -3\n", "0, 1, 1, 0.5, 0.5\n", "2000, 2000, 1\n"), 2,
       "-3 typhoons in 2000"},
      {"incidence above 1", Incidence,
       IncidenceText("2000, 1\n", "0, 1, 1, 1.5, 0.5\n", "2000, 2000, 1\n"), 4,
       "incidence 1.5"},
      {"negative annual maximum", Ymax, YmaxText("1,1,1,1,1,1,-50,90,1,1,30,45,1\n"), 3,
       "field 7 = -50 is not a wind speed"},
      {"annual maximum of 1e300", Ymax, YmaxText("1,1,1,1,1,1,20,90,1,1,1e300,45,1\n"), 3,
       "field 11 = 1e+300 is not a wind speed"},
      {"direction beyond a turn", Ymax, YmaxText("1,1,1,1,1,1,20,400,1,1,30,45,1\n"), 3,
       "field 8 = 400 is not a direction"},
      {"Simu_year not a number", Gale3, "&Part3_Parameters\nSimu_year = nan\n/\n", 2,
       "Simu_year = nan is not a whole number"},
      {"Simu_year 0", Gale3, "&Part3_Parameters\nSimu_year = 0\n/\n", 2, "Simu_year = 0"},
      {"rsim 0", Gale2, "&Part2_Parameters\nrsim = 0\n/\n", 2, "rsim = 0"},
      {"Gale5 z0 of 1e300", Gale5,
       "&Part5_Parameters\nSite(1).output_file = './A_result.txt'\nSite(1).z0 = 1e300\n/\n", 3,
       "z0 = 1e300"},
      {"Gale5 height 0", Gale5,
       "&Part5_Parameters\nSite(1).output_file = './A_result.txt'\nSite(1).height = 0\n/\n", 3,
       "height = 0"},
      {"roughness class of 1e300 m", Roughness,
       "&FlatRoughness\nRoughnessNum = 1\nRoughness(1)%Z0 = 1e300\n/\n", 3,
       "Roughness(1)%Z0 = 1e300"},
  };
  // The rows share one file name in this folder, so the checks can look for file.txt whatever
  // reader is used.
  tt::TempDir dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = dir / "file.txt";
    tt::write_file(path, row.text);
    // Declared inside the loop so that an error left by one row cannot satisfy the checks of the
    // next.
    std::optional<tg::Error> error;
    EXPECT_FALSE(row.read(path, &error));
    EXPECT_TRUE(tt::refused(error, "file.txt", tg::kErrorRead, row.line));
    // The expectations above do not stop the test, so an empty error must be ruled out before it
    // is read. Searching for a part of the message leaves the rest of its wording free.
    if (error) EXPECT_NE(std::string(error->what()).find(row.detail), std::string::npos) << error->what();
  }
  // The same files with the rule kept are read.
  const Row kept[] = {
      {"case period of one year", CaseFile, CaseText("TDB_Period_S = 2000,\nTDB_Period_E = 2000,\n"),
       0, ""},
      {"Gale2 period backwards while extracting all", Gale2,
       "&Part2_Parameters\ndb_period_flag = 0\ndb_period_begin = 2007\ndb_period_end = 1961\n/\n",
       0, ""},
      {"two sites of different names", SiteList, SitesText("SiteA", "SiteB"), 0, ""},
      {"annual maxima within range", Ymax, YmaxText(kYmaxRow), 0, ""},
      {"incidence with the missing-point marker", Incidence,
       IncidenceText("2000, 1\n2001, 0\n", "0, 1, 1, -99999999.99, 0.5\n1, 1, 1, 0.5, 0.5\n",
                     "2000, 2001, -99999999.99\n"),
       0, ""},
  };
  // These rows mark where the rules end: equal first and last years make a valid period, the Gale2
  // years may run backwards when db_period_flag is 0, a year may have 0 typhoons, and -99999999.99
  // passes as an incidence although 1.5 is refused.
  for (const Row& row : kept) {
    SCOPED_TRACE(row.name);
    const std::string path = dir / "file.txt";
    tt::write_file(path, row.text);
    std::optional<tg::Error> error;
    // On failure the reader's own message is printed, as it tells which rule was applied too
    // strictly.
    EXPECT_TRUE(row.read(path, &error)) << (error ? error->what() : "");
  }
  // A roughness length the engines refuse never reaches a file.
  std::optional<tg::Error> error;
  EXPECT_FALSE(WriteUniformRoughnessFile(dir / "r.txt", 1e300, &error));
  // The return value alone would not show a file created before the value was checked, so the
  // folder is looked at too.
  EXPECT_FALSE(tt::exists(dir / "r.txt"));
  // Stops here if no error was set, because the next line reads it.
  ASSERT_TRUE(error);
  EXPECT_NE(std::string(error->what()).find("is not below 100 m"), std::string::npos);
}

// Callers pass a reader's error on: a damaged control file makes its case
// unreadable at load (never a silent default), and a damaged recurrence
// result leaves the drawing data as they were.
TEST(RowsTogether, DroppedErrorsReachTheCaller) {
  tt::TempDir dir;
  // The trailing slash matters: file names are appended to this string with a plain +.
  const std::string folder = dir / "Case/";
  // A good case file with no extra entries, so a failed load in the loop below can be put down to
  // the control file written there.
  tt::write_file(folder + kCaseFileName, CaseText(""));
  struct Control {
    const char* file;
    const char* text;
    int64_t line;
  } controls[] = {
      {"Gale3.tvi", "&Part3_Parameters\nSimu_year = nan\n/\n", 2},
      {"Gale2.tvi", "&Part2_Parameters\nrsim = 1x\n/\n", 2},
      {"Gale5.tvi", "&Part5_Parameters\nn_site = -1\n/\n", 2},
      {"WindTraceField.tvi", "&settings\nheight = -1\n/\n", 2},
  };
  for (const Control& control : controls) {
    SCOPED_TRACE(control.file);
    tt::write_file(folder + control.file, control.text);
    CaseData c;
    // The outcome is taken from the case itself: the reader's error must arrive in ReadError with
    // its file and line intact.
    ReadCaseFolder(folder, c, kTyphoonCaseKind, {});
    EXPECT_FALSE(IsCaseReadable(c));
    EXPECT_TRUE(tt::refused(c.ReadError, control.file, tg::kErrorRead, control.line));
    // Compared with a fresh CaseData instead of a literal, so the check still holds if the default
    // changes.
    EXPECT_EQ(c.L, CaseData().L);
    // Without this the next round would find two damaged files and could report the wrong one, and
    // the load after the loop would fail.
    std::filesystem::remove(folder + control.file);
  }
  // With the damaged files gone the same folder loads, which shows that absent control files are
  // accepted and that the refusals came from their content.
  CaseData c;
  ReadCaseFolder(folder, c, kTyphoonCaseKind, {});
  EXPECT_TRUE(IsCaseReadable(c));

  // The recurrence result: a damaged file is refused, the earlier drawing
  // data stay byte for byte.
  c.CaseName = "Case";
  // The site name must match the CaseName of the result below, while the case name matches the
  // folder Case under the directory passed to the conversion.
  c.Sites.resize(1);
  c.Sites[0].SiteName = "A";
  std::vector<YmaxResult> results(1);
  results[0].CaseName = "A";
  // No recurrence result has been written yet, so the conversion must succeed without one. Its
  // output is the baseline for the comparison at the end, hence the assertion.
  ASSERT_TRUE(ConvertWsrResults(c, dir.path(), results));
  const std::string before = tt::read_file(folder + kDrawDataPredWs);
  tt::write_file(folder + kWsrResultName, "! Recurrence_period = 50\n! F = x\n");
  std::optional<tg::Error> error;
  // The same inputs as before except for the damaged file, so the refusal comes from that file.
  EXPECT_FALSE(ConvertWsrResults(c, dir.path(), results, &error));
  ASSERT_TRUE(error);
  // A missing recurrence result is acceptable, as the first conversion showed, so a damaged one
  // must not be reported as not found.
  EXPECT_NE(error->code(), tg::kErrorNotFound);
  EXPECT_NE(std::string(error->what()).find(kWsrResultName), std::string::npos) << error->what();
  // Fails if the conversion rewrites the drawing data before it has finished reading the
  // recurrence result.
  EXPECT_EQ(tt::read_file(folder + kDrawDataPredWs), before);
}

}  // namespace
}  // namespace tg::gui
