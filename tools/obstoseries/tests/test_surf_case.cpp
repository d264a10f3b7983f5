// The sibling edition's case file and project file: the row parser, the case
// reader, the writer (golden text, read back, carried groups, encoding) and
// the project load.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "tools/obstoseries/core/surf_case_file.h"
#include "tools/obstoseries/core/surf_project.h"
#include "tools/obstoseries/tests/amedas_tree.h"

namespace {

using namespace tg::obs;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// Puts a carriage return before each line feed: "a\nb" becomes "a\r\nb". The input must have bare
// line feeds, since "\r\n" would come out as "\r\r\n". It works byte by byte and may follow
// ToCp932, because no double-byte character of code page 932 contains the byte 0x0A.
std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Only the year decides: a date with year 0 counts as unset whatever its other fields hold. The
// tests use this for dates the row parser refused or found as -1.
bool IsSet(const tg::gui::SystemTime& t) { return t.year != 0; }

// The four-digit TyID is split in two: "9912" gives the year 1999 and the number 12. m_tyText
// keeps the digits as text, so the leading zero of "0415" survives there although m_number is the
// plain 15.
TEST(SurfTyphoonRow, FieldsYearsAndDates) {
  // The two flags record only whether a date was set. The row text doubles as the failure message,
  // which tells the table entries apart.
  struct Case {
    const char* row;
    int target, year, number;
    const char* tyText;
    bool occurrence, extinction;
    int route;
    double pc;
    const char* obsFile;
  } cases[] = {
      // Two-digit years: up to 40 are 2000s (0415 -> 2004, 4001 -> 2040), later 1900s.
      {"1, 1, 0415, 2004, 08, 01, 00, 00, 2004, 08, 03, 12, 00, 2004, 08, 02, 06, 00, 3, 950.5, "
       "\"a.csv\"",
       1, 2004, 15, "0415", true, true, 3, 950.5, "a.csv"},
      {"2, 0, 4001", 0, 2040, 1, "4001", false, false, 0, 0.0, ""},
      {"3, 0, 4101", 0, 1941, 1, "4101", false, false, 0, 0.0, ""},
      {"4, 0, 9912", 0, 1999, 12, "9912", false, false, 0, 0.0, ""},
      // 29 February 2003 does not exist; a -1 date is unset; the rest is still read.
      {"5, 1, 0301, 2003, 02, 29, 00, 00, -001, -1, -1, -1, -1, -001, -1, -1, -1, -1, 7", 1, 2003,
       1, "0301", false, false, 7, 0.0, ""},
      // An empty Target field keeps its place: the TyID stays the third field.
      {"6, , 0502, 2005, 07, 01, 00, 00", 0, 2005, 2, "0502", true, false, 0, 0.0, ""},
      // A blank row: every default.
      {"", 0, 0, 0, "", false, false, 0, 0.0, ""},
  };
  for (const Case& c : cases) {
    const SurfTyphoonEntry e = ParseSurfTyphoonRow(c.row);
    EXPECT_EQ(e.m_target, c.target) << c.row;
    EXPECT_EQ(e.m_year, c.year) << c.row;
    EXPECT_EQ(e.m_number, c.number) << c.row;
    EXPECT_EQ(e.m_tyText, c.tyText) << c.row;
    EXPECT_EQ(IsSet(e.m_occurrence), c.occurrence) << c.row;
    EXPECT_EQ(IsSet(e.m_extinction), c.extinction) << c.row;
    EXPECT_EQ(e.m_routeNum, c.route) << c.row;
    EXPECT_EQ(e.m_pc, c.pc) << c.row;
    // An assertion that ends the test, as the next line would otherwise index past the end of a
    // shorter vector. Two slots are expected even for the blank row, with "" in the first.
    ASSERT_EQ(e.m_obsFiles.size(), 2u);
    EXPECT_EQ(e.m_obsFiles[0], c.obsFile) << c.row;
  }
  // 1 August 2004 was a Sunday (day of week 0).
  const SurfTyphoonEntry first = ParseSurfTyphoonRow(cases[0].row);
  // The row has no weekday column, so the expected 0 follows from the calendar date alone. The
  // hour 12 below comes from the second group of five numbers and shows that the groups are not
  // read shifted.
  EXPECT_EQ(first.m_occurrence.dayOfWeek, 0);
  EXPECT_EQ(first.m_extinction.hour, 12);
}

// A case folder <root>/P/Project/EtV/<label>/ with its case file.
struct CaseFixture {
  // The order of these members matters: C++ initialises them as declared, and project, caseFolder
  // and casePath are each built from the one before. Moving one up would make it read a string
  // that does not exist yet.
  TempDir dir;
  std::string project = dir / "P/";
  std::string caseFolder = project + "Project/EtV/C1/";
  std::string casePath = caseFolder + "CaseData.tvi";
  // Creates the whole chain of folders but no case file, so a test begins in the state "no file
  // yet" until it writes one itself.
  CaseFixture() { std::filesystem::create_directories(caseFolder); }
};

// Held as UTF-8 with bare line feeds; the tests encode it as they need. It includes an ID list
// continued on a second line, a count of 3 with only two IDs, a negative count, and an empty line
// that counts as a second typhoon row. The rewrite test searches it for exact fragments, so a
// change here can require a change in that test's edits.
const char* const kCaseText =
    "!=== TALVEN Surf Casefile ===\n"
    "&GENERAL\n"
    "Description = '台風ケース'\n"
    "Base_Latitude = 35 30 36\n"
    "Height = 12.5\n"
    "Period_S = 1971\n"
    "TDB_Folder = '.\\TDB\\'\n"
    "Averaging_time_modification = .FALSE.\n"
    "Sibling_Only_Key = 42\n"
    "/\n"
    "&Option\n"
    "Z0 = 0.05\n"
    "/\n"
    "&WVDB_Parameters\n"
    "WVDB(1).Area(1).ExtractNum = 7,\n"
    "WVDB(1).Area(1).SelectGroupID = 'G2',\n"
    "WVDB(1).Area(1).ExtractGroupID = 'G1', 'G2', 'G3', 'G4', 'G5',\n"
    "                                 'G6', 'G7',\n"
    "WVDB(1).Area(2).ExtractNum = 3,\n"
    "WVDB(1).Area(2).ExtractGroupID = 'A', 'B',\n"
    "WVDB(2).Area(1).ExtractNum = -4,\n"
    "WVDB_Extra = 'kept'\n"
    "/\n"
    "&TDB_List\n"
    "! No, Target, TyID, ...\n"
    "1, 1, 0503, 2005, 07, 01, 00, 00, 2005, 07, 03, 00, 00, 2005, 07, 02, 00, 00, 4, 960.0, "
    "\"OLD.CSV\"\n"
    "\n"
    "/\n"
    "&Sibling_Group\n"
    "Anything = 1\n"
    "/\n";

TEST(SurfCaseFile, ReadsGroupsPathsAndRows) {
  CaseFixture f;
  // The order is code page first, line ends second. The reader has to undo both, as the
  // description is later compared with a UTF-8 literal.
  write_file(f.casePath, Crlf(obs_test::ToCp932(kCaseText)));
  SurfCaseData d;
  d.m_label = "C1";
  // The class is found through Z0: the 0.05 from &Option equals the last number of the second
  // entry. The expected index is therefore 1, the position in this table, although the name is
  // "I"; listing "II" first keeps position and name from agreeing by chance.
  ASSERT_TRUE(ReadSurfCaseFile(f.casePath, d, {{"II", 0.15, 0.2}, {"I", 0.1, 0.05}}));
  // The text has no CaseName line, so the label the caller put in before the read must still be
  // there.
  EXPECT_EQ(d.m_label, "C1");
  EXPECT_EQ(d.m_description, "台風ケース");
  EXPECT_DOUBLE_EQ(d.m_latitude, 35.51);  // 35 + 30/60 + 36/3600
  EXPECT_EQ(d.m_height, 12.5);
  EXPECT_EQ(d.m_periodStart, 1971);
  EXPECT_EQ(d.m_periodEnd, 2007);  // absent: the default stays
  EXPECT_FALSE(d.m_averagingTimeModification);
  // No such key stands in the text, so this is the default, whereas the false above it was read
  // from ".FALSE.".
  EXPECT_TRUE(d.m_effectOfLocalTopography);
  // The file holds '.\TDB\': the backslashes become slashes and the leading dot is replaced by the
  // case folder. The route folder on the next line has no key in the text and is derived from this
  // one.
  EXPECT_EQ(d.m_tdbFolder, f.caseFolder + "TDB/");
  EXPECT_EQ(d.m_routeFolder, f.caseFolder + "TDB/RDSCt/");
  // Without OBS_Folder: Library/AMeDAS_TS/ three levels above the case folder.
  EXPECT_EQ(d.m_obsFolder, f.project + "Library/AMeDAS_TS/");
  EXPECT_EQ(d.m_z0, 0.05);
  EXPECT_EQ(d.m_roughnessClassIndex, 1);
  EXPECT_EQ(d.m_roughnessClassName, "I");
  // Five IDs stand on the key's own line and two on the next, which begins with blanks instead of
  // a key. Losing the continuation would leave five.
  EXPECT_EQ(d.m_areas[0][0].m_extractGroupIds,
            (std::vector<std::string>{"G1", "G2", "G3", "G4", "G5", "G6", "G7"}));
  EXPECT_EQ(d.m_areas[0][0].m_selectGroupId, "G2");
  // ExtractNum sets the length of the list, not the number of IDs found: 3 with 'A' and 'B' gives
  // a third, empty ID.
  EXPECT_EQ(d.m_areas[0][1].m_extractGroupIds, (std::vector<std::string>{"A", "B", ""}));
  EXPECT_TRUE(d.m_areas[1][0].m_extractGroupIds.empty());  // negative count reads as 0
  ASSERT_EQ(d.m_typhoons.size(), 2u);
  EXPECT_EQ(d.m_typhoons[0].m_obsFiles[0], "old.csv");  // rows are read in lower case
  // The index counts from 0 and follows the position in the list, so the empty line, which has no
  // number of its own, still gets 1.
  EXPECT_EQ(d.m_typhoons[1].m_index, 1);
  EXPECT_EQ(d.m_typhoons[1].m_tyText, "");  // the blank row
}

TEST(SurfCaseFile, UnreadableFilesLeaveTheRecord) {
  CaseFixture f;
  SurfCaseData d;
  d.m_description = "kept";
  // An empty roughness table is accepted, and the error argument can be left out; the result alone
  // then reports the failure.
  EXPECT_FALSE(ReadSurfCaseFile(f.caseFolder + "missing.tvi", d, {}));
  // A damaged file is refused whole with a coded error naming file and line.
  const struct {
    const char* what;
    const char* text;
    // Counted from 1. It is the line of the bad value where there is one, the last line (3) for a
    // group that is never closed, and 1 for a file without any group.
    int line;
  } damaged[] = {
      {"above 1000 group IDs", "&WVDB_Parameters\nWVDB(1).Area(3).ExtractNum = 1001,\n/\n", 2},
      {"empty", "! nothing\n", 1},
      {"cut", "&General\nDescription = 'x'\nHeight = 10.0\n", 3},
      {"non-numeric height", "&General\nHeight = 1O.0\n/\n", 2},
      {"NaN height", "&General\nHeight = nan\n/\n", 2},
      {"latitude part no number", "&General\nBase_Latitude = 35 4x 12\n/\n", 2},
      {"year no number", "&General\nPeriod_S = 1961.5\n/\n", 2},
      {"z0 not above 0", "&Option\nZ0 = 0.0\n/\n", 2},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.what);
    write_file(f.casePath, c.text);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadSurfCaseFile(f.casePath, d, {}, &error));
    // One record serves the whole loop, so a partial read in any pass would show. The "cut" entry
    // is the sharpest check: its valid Description = 'x' comes before the failure, so values may
    // reach the caller's record only once the entire file has been accepted.
    EXPECT_EQ(d.m_description, "kept");
    // Ends the test before the next lines dereference an empty optional, which is undefined
    // behaviour.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), tg::kErrorRead);
    const std::string text = error->what();
    EXPECT_NE(text.find(f.casePath), std::string::npos) << text;
    EXPECT_NE(text.find("line " + std::to_string(c.line)), std::string::npos) << text;
  }
  // A logical that is no logical value reads as false; it refuses nothing.
  write_file(f.casePath, "&General\nAveraging_time_modification = yes\n/\n");
  EXPECT_TRUE(ReadSurfCaseFile(f.casePath, d, {}));
  // A group line merely holding the name is taken for the typhoon list.
  write_file(f.casePath, "&My_TDB_List_Old\n1, 0, 0601\n/\n");
  ASSERT_TRUE(ReadSurfCaseFile(f.casePath, d, {}));
  // The row "1, 0, 0601" has no dates at all and still counts; its year 2006 comes from the TyID.
  ASSERT_EQ(d.m_typhoons.size(), 1u);
  EXPECT_EQ(d.m_typhoons[0].m_year, 2006);
}

// Builds the record that kGoldenCase spells out, so the two must be changed together. Both folder
// arguments must end in a slash, as names are appended directly. Fields not set here show their
// defaults in the text, such as the period 1961 to 2007.
SurfCaseData GoldenCase(const std::string& caseFolder, const std::string& project) {
  SurfCaseData d;
  d.m_label = "C1";
  d.m_description = "desc";
  // The parts show the number layout: these three are written "35 30.5 12.25", while the
  // longitude, with only its degrees set, becomes "139 0 0.0". Only the third part gets a decimal
  // point when it is whole.
  d.m_baseLatitude[0] = 35;
  d.m_baseLatitude[1] = 30.5;
  d.m_baseLatitude[2] = 12.25;
  d.m_baseLongitude[0] = 139;
  d.m_height = 10;
  d.m_tdbFolder = caseFolder + "TDB/";
  d.m_obsFolder = project + "Library/AMeDAS_TS/";
  // Seven IDs are more than the five that fit on one line, so the writer has to use a continuation
  // line. The list below ends in an empty ID, which must be written as '' and counted.
  d.m_areas[0][0].m_extractGroupIds = {"a", "b", "c", "d", "e", "f", "g"};
  d.m_areas[1][2].m_extractGroupIds = {"x", ""};
  SurfTyphoonEntry e = ParseSurfTyphoonRow(
      "1, 1, 0503, 2005, 07, 01, 00, 00, 2005, 07, 03, 00, 00, 2005, 07, 02, 06, 30, 4, 960, "
      "\"12345_y0503.csv\"");
  // The second entry is all defaults and covers the writing of unset dates: each becomes "-001,
  // -1, -1, -1, -1". Its row number 2 is its place in the list.
  d.m_typhoons = {e, SurfTyphoonEntry{}};
  return d;
}

// Written by hand from the writer's line layout.
const char* const kGoldenCase =
    "!=== TALVEN Surf Casefile ===\n"
    "\n"
    "&General\n"
    "CaseName = 'C1'\n"
    "Description = 'desc'\n"
    "\n"
    "! Basic settings\n"
    "Base_Latitude = 35 30.5 12.25\n"
    "Base_Longitude = 139 0 0.0\n"
    "Height = 10.0\n"
    "Period_S = 1961\n"
    "Period_E = 2007\n"
    "TDB_DataNum = 2\n"
    "TDB_TargetCalcNum = 0\n"
    "TDB_Folder = './TDB/'\n"
    "OBS_Folder = '../../../Library/AMeDAS_TS/'\n"
    "\n"
    "! Prediction of wind speed\n"
    "Averaging_time_modification = .true.\n"
    "Effect_of_local_topography = .true.\n"
    "DesignSite_list_file = ''\n"
    "/\n"
    "\n"
    "&WVDB_Parameters\n"
    "! [WVDB(1):Tropical Cyclone, (2):Extratropical Cyclone]\n"
    "! [Area(1):Narrow area, (2):Wide area]\n"
    "WVDB(1).Area(1).ExtractNum = 7,\n"
    "WVDB(1).Area(1).SelectGroupID = '',\n"
    "WVDB(1).Area(1).ExtractGroupID = 'a', 'b', 'c', 'd', 'e',\n"
    "                                 'f', 'g',\n"
    "WVDB(1).Area(2).ExtractNum = 0,\n"
    "WVDB(1).Area(2).SelectGroupID = '',\n"
    "WVDB(1).Area(3).ExtractNum = 0,\n"
    "WVDB(1).Area(3).SelectGroupID = '',\n"
    "WVDB(2).Area(1).ExtractNum = 0,\n"
    "WVDB(2).Area(1).SelectGroupID = '',\n"
    "WVDB(2).Area(2).ExtractNum = 0,\n"
    "WVDB(2).Area(2).SelectGroupID = '',\n"
    "WVDB(2).Area(3).ExtractNum = 2,\n"
    "WVDB(2).Area(3).SelectGroupID = '',\n"
    "WVDB(2).Area(3).ExtractGroupID = 'x', '',\n"
    "/\n"
    "\n"
    "&TDB_List\n"
    "! No, Target, TyID, Occurrence(YYYY,MM,DD,hh,mm), Extinction(YYYY,MM,DD,hh,mm), "
    "Closest(YYYY,MM,DD,hh,mm), RouteNum, PC, ObsFile\n"
    "1, 1, 0503, 2005, 07, 01, 00, 00, 2005, 07, 03, 00, 00, 2005, 07, 02, 06, 30, 4, 960.0, "
    "\"12345_y0503.csv\"\n"
    "2, 0, , -001, -1, -1, -1, -1, -001, -1, -1, -1, -1, -001, -1, -1, -1, -1, 0, 0.0, \"\"\n"
    "/\n";

// Runs the full circle: record to text, text to file, file to a new record, and that record to
// text again. Comparing the last text with the first catches losses that the single field checks
// in between do not cover.
TEST(SurfCaseFile, GoldenTextAndReadBack) {
  CaseFixture f;
  const SurfCaseData d = GoldenCase(f.caseFolder, f.project);
  // The folder argument is what stored paths are made relative to: the TDB folder below it becomes
  // './TDB/', and the project's library becomes '../../../Library/AMeDAS_TS/', three levels up
  // through C1, EtV and Project.
  EXPECT_EQ(FormatSurfCaseFile(d, f.caseFolder), kGoldenCase);

  // The fixture made no case file, so there is nothing to patch and the complete text is written.
  ASSERT_TRUE(WriteSurfCaseFile(f.casePath, d));
  EXPECT_EQ(read_file(f.casePath), kGoldenCase);  // a new file: UTF-8, LF
  SurfCaseData back;
  ASSERT_TRUE(ReadSurfCaseFile(f.casePath, back, {}));
  EXPECT_EQ(back.m_areas[0][0].m_extractGroupIds, d.m_areas[0][0].m_extractGroupIds);
  EXPECT_EQ(back.m_areas[1][2].m_extractGroupIds, (std::vector<std::string>{"x", ""}));
  ASSERT_EQ(back.m_typhoons.size(), 2u);
  EXPECT_EQ(back.m_typhoons[0].m_closest.minute, 30);
  EXPECT_FALSE(IsSet(back.m_typhoons[1].m_occurrence));  // -1 dates read back unset
  EXPECT_EQ(back.m_baseLatitude[1], 30.5);
  EXPECT_EQ(back.m_tdbFolder, d.m_tdbFolder);
  EXPECT_EQ(back.m_obsFolder, d.m_obsFolder);
  // CaseName is printed from the label, so it is set here and the comparison does not depend on
  // what the read leaves in that field.
  back.m_label = "C1";
  // The file name in the golden row is already in lower case. A capital letter there would be
  // lowered by the read and make this second text differ from the first.
  EXPECT_EQ(FormatSurfCaseFile(back, f.caseFolder), kGoldenCase);
}

// The sibling's file is patched, not rewritten: only the lines whose values
// change are replaced, every other byte stays (backslashes, "12.5", "&GENERAL",
// an ExtractNum of -4, foreign keys and groups in place, no CaseName or
// TDB_DataNum added), in the file's encoding, line ends and byte-order mark.
TEST(SurfCaseFile, RewriteChangesOnlyTheLinesWhoseValuesChange) {
  // The text expected for an appended "0, 0, 0601". The number is 3, not the 0 that was parsed,
  // because it follows the place after the two rows already in the sample; dates that were not
  // given become -1 groups.
  const std::string kNewRow =
      "3, 0, 0601, -001, -1, -1, -1, -1, -001, -1, -1, -1, -1, -001, -1, -1, -1, -1, 0, 0.0, "
      "\"\"\n";
  struct Case {
    const char* what;
    bool cp932Crlf;  // else UTF-8 with a byte-order mark and LF
    // Applied to a record just read from the file, so the change is the only difference between
    // the two, apart from what reading itself alters, such as the lower-case file name.
    std::function<void(SurfCaseData&)> change;
    // Pairs of old and new text, applied in order, each to the first match only. They are written
    // for the UTF-8 text with bare line feeds, as the encoding follows afterwards.
    std::vector<std::pair<std::string, std::string>> edits;  // of kCaseText; none: untouched
  };
  // File names are compared without regard to letter case: the file has "OLD.CSV", the record
  // "old.csv", and setting "Old.csv" must change nothing. In the last entry pop_back removes the
  // entry read from the empty line, so that empty line is what disappears. The lists alternate
  // between both encodings, so patching is tried on single-line and list changes in each.
  const Case cases[] = {
      {"a row's file name",
       true,
       [](SurfCaseData& d) { d.m_typhoons[0].m_obsFiles[0] = "12345_Y0503.csv"; },
       {{"\"OLD.CSV\"", "\"12345_Y0503.csv\""}}},
      {"the same file name in other letter case",
       true,
       [](SurfCaseData& d) { d.m_typhoons[0].m_obsFiles[0] = "Old.csv"; },
       {}},
      {"nothing", false, [](SurfCaseData&) {}, {}},
      {"the height",
       false,
       [](SurfCaseData& d) { d.m_height = 20; },
       {{"Height = 12.5\n", "Height = 20.0\n"}}},
      {"an item on a list's continuation line",
       true,
       [](SurfCaseData& d) { d.m_areas[0][0].m_extractGroupIds[6] = "G9"; },
       {{"'G6', 'G7',", "'G6', 'G9',"}}},
      {"a row added",
       false,
       [](SurfCaseData& d) { d.m_typhoons.push_back(ParseSurfTyphoonRow("0, 0, 0601")); },
       {{"\n\n/\n&Sibling_Group", "\n\n" + kNewRow + "/\n&Sibling_Group"}}},
      {"a row dropped",
       true,
       [](SurfCaseData& d) { d.m_typhoons.pop_back(); },
       {{"\"OLD.CSV\"\n\n/\n", "\"OLD.CSV\"\n/\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Used for the original and for the expected text alike, so a difference in the final
    // comparison can only come from the writer.
    auto encode = [&](const std::string& text) {
      return c.cp932Crlf ? Crlf(obs_test::ToCp932(text)) : "\xEF\xBB\xBF" + text;
    };
    CaseFixture f;
    const std::string original = encode(kCaseText);
    write_file(f.casePath, original);
    // Moves the time stamp an hour back. Without this, a rewrite straight after the creation could
    // leave the same time on a file system with coarse stamps, and the check at the end of the
    // loop would miss it.
    const auto stamp = std::filesystem::last_write_time(f.casePath) - std::chrono::hours(1);
    std::filesystem::last_write_time(f.casePath, stamp);
    SurfCaseData d;
    d.m_label = "C1";
    ASSERT_TRUE(ReadSurfCaseFile(f.casePath, d, {}));
    c.change(d);
    ASSERT_TRUE(WriteSurfCaseFile(f.casePath, d));
    std::string want = kCaseText;
    for (const auto& [from, to] : c.edits) {
      // Guards the next line: replace throws when it is given the position npos. A failure here
      // means that the sample text and the edits no longer fit together.
      ASSERT_NE(want.find(from), std::string::npos) << from;
      want.replace(want.find(from), from.size(), to);
    }
    EXPECT_EQ(read_file(f.casePath), encode(want));
    // Equal bytes alone would also result from writing the same content again. The unchanged time
    // shows that the file was not written at all.
    if (c.edits.empty()) EXPECT_EQ(std::filesystem::last_write_time(f.casePath), stamp);
  }
}

// What clipping writes reads back, the foreign group's Z0 included.
TEST(SurfCaseFile, PatchedFileReadsBack) {
  CaseFixture f;
  write_file(f.casePath, Crlf(obs_test::ToCp932(kCaseText)));
  SurfCaseData d;
  d.m_label = "C1";
  ASSERT_TRUE(ReadSurfCaseFile(f.casePath, d, {}));
  d.m_typhoons[0].m_obsFiles[0] = "12345_Y0503.csv";
  d.m_description = "台風ケース 2";
  ASSERT_TRUE(WriteSurfCaseFile(f.casePath, d));
  // The Japanese description in code page 932 does not form valid UTF-8, so a false here shows
  // that the patch did not convert the file.
  EXPECT_FALSE(tg::is_valid_utf8(read_file(f.casePath)));  // still code page 932
  SurfCaseData back;
  ASSERT_TRUE(ReadSurfCaseFile(f.casePath, back, {{"I", 0.1, 0.05}}));
  // The writer's own layout has no &Option group, as the golden text shows. Z0 can be read back
  // only because patching leaves that group in place.
  EXPECT_EQ(back.m_z0, 0.05);
  EXPECT_EQ(back.m_description, "台風ケース 2");
  // The file now holds "12345_Y0503.csv" with a capital letter; the small one appears because rows
  // are lowered on reading.
  EXPECT_EQ(back.m_typhoons[0].m_obsFiles[0], "12345_y0503.csv");
  EXPECT_EQ(back.m_areas[0][0].m_extractGroupIds.size(), 7u);
  EXPECT_EQ(back.m_tdbFolder, d.m_tdbFolder);
  // A name the file's code page cannot hold: refused, the file unchanged.
  const std::string before = read_file(f.casePath);
  d.m_description = "\xF0\x9F\x8C\x80";  // U+1F300
  // The file is compared byte for byte afterwards, so the conversion has to be known to fail
  // before anything is written over the old content.
  EXPECT_FALSE(WriteSurfCaseFile(f.casePath, d));
  EXPECT_EQ(read_file(f.casePath), before);
}

TEST(SurfCaseFile, ByteOrderMarkIsReadOverAndKeptOnRewrite) {
  CaseFixture f;
  const std::string bom = "\xEF\xBB\xBF";
  const std::string text = kCaseText;
  // The first group on the very first line, right after the mark.
  write_file(f.casePath, bom + text.substr(text.find('\n') + 1));
  SurfCaseData d;
  d.m_label = "C1";
  ASSERT_TRUE(ReadSurfCaseFile(f.casePath, d, {}));
  EXPECT_EQ(d.m_description, "台風ケース");
  d.m_typhoons[0].m_obsFiles[0] = "12345_Y0503.csv";
  ASSERT_TRUE(WriteSurfCaseFile(f.casePath, d));
  const std::string bytes = read_file(f.casePath);
  EXPECT_TRUE(bytes.starts_with(bom));
  // Together with the line above this demands exactly one mark. A writer that added its own to
  // text still carrying the old one would pass the first check and fail here.
  EXPECT_FALSE(bytes.substr(bom.size()).starts_with(bom));
  SurfCaseData back;
  ASSERT_TRUE(ReadSurfCaseFile(f.casePath, back, {}));
  EXPECT_EQ(back.m_description, "台風ケース");
  EXPECT_EQ(back.m_typhoons[0].m_obsFiles[0], "12345_y0503.csv");
}

TEST(SurfProject, ReadsProjectFileAndCases) {
  TempDir dir;
  const std::string project = dir / "P/";
  std::filesystem::create_directories(project + "Project/EtV/Case A/");
  write_file(project + "Project/EtV/Case A/CaseData.tvi",
             "&TDB_List\n1, 1, 0501, 2005, 07, 01, 00, 00\n/\n");
  // The entries with ok false leave title, database and labels empty, as the loop does not look at
  // them. In the accepted ones, missing keys give the default title and database folder, text
  // around the header is tolerated, the title is trimmed, a run of closing backslashes becomes one
  // slash, and a label may stand without quotes. CaseNum fixes the number of cases, so the missing
  // Case(2) yields an empty label.
  struct Case {
    const char* text;
    bool ok;
    const char* title;
    const char* database;  // below the project folder
    std::vector<std::string> labels;
  } cases[] = {
      {"=== TALVEN Surf Project File ===\n&General\nCaseNum = 0\n/\n",
       true,
       "新規",
       "Library/TVWD/",
       {}},
      {"x === TALVEN Surf Project File === x\r\n&General\r\nTitle = ' Typhoons '\r\n"
       "WV_PATH = 'DB\\\\\\'\r\nCaseNum = 3\r\n/\r\n&WaveCase\r\nCase(1).Label = 'Case A'\r\n"
       "Case(3).Label = C3\r\n/\r\n",
       true,
       "Typhoons",
       "DB/",
       {"Case A", "", "C3"}},
      {"=== TALVEN Surf Project File ===\n&General\nCaseNum = -2\n/\n", false, "", "", {}},
      {"=== TALVEN Surf Project File ===\n&General\nCaseNum = 10001\n/\n", false, "", "", {}},
      {"&General\nCaseNum = 1\n/\n", false, "", "", {}},  // no header line
      {"", false, "", "", {}},
  };
  for (const Case& c : cases) {
    write_file(project + "proj.tsp", c.text);
    SurfProjectData p;
    // A marker that a refused load must leave as it is; an accepted one replaces it with the
    // file's title or the default.
    p.m_title = "before";
    ASSERT_EQ(LoadSurfProject({}, project + "proj.tsp", p), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(p.m_title, "before");
      continue;
    }
    EXPECT_EQ(p.m_title, c.title);
    EXPECT_EQ(p.m_projectFolder, project);
    EXPECT_EQ(p.m_projectFileName, "proj.tsp");
    EXPECT_EQ(p.m_databaseFolder, project + c.database);
    // Must hold before the loop below, which uses one index for both lists.
    ASSERT_EQ(p.m_cases.size(), c.labels.size());
    for (std::size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(p.m_cases[i].m_label, c.labels[i]);
  }
  SurfProjectData p;
  // The last entry of the loop left an empty project file behind, so the three-case text is
  // written again before the cases themselves are looked at.
  write_file(project + "proj.tsp", cases[1].text);
  ASSERT_TRUE(LoadSurfProject({}, project + "proj.tsp", p));
  ASSERT_EQ(p.m_cases[0].m_typhoons.size(), 1u);
  EXPECT_EQ(p.m_cases[0].m_typhoons[0].m_year, 2005);
  EXPECT_TRUE(p.m_cases[2].m_typhoons.empty());  // no case file: defaults
  // A case without a file keeps an empty folder. One whose file merely lacks OBS_Folder gets the
  // library folder instead, so the two states can be told apart.
  EXPECT_EQ(p.m_cases[2].m_obsFolder, "");
}

TEST(SurfProject, UnsafeCaseLabelNeverEntersAPath) {
  TempDir dir;
  const std::string project = dir / "P/";
  std::filesystem::create_directories(project + "Project/");
  // A case file one level up that a label "../.." would reach.
  write_file(project + "Project/CaseData.tvi", "&TDB_List\n1, 1, 0501\n/\n");
  write_file(project + "proj.tsp",
             "=== TALVEN Surf Project File ===\n&General\nCaseNum = 2\n/\n&WaveCase\n"
             "Case(1).Label = '..'\nCase(2).Label = 'a/../..'\n/\n");
  SurfProjectData p;
  // A refused label does not fail the load. The case stays in its place with default content, so
  // positions still match the Case(n) numbers, and its label is reported in m_unreadCases.
  ASSERT_TRUE(LoadSurfProject({}, project + "proj.tsp", p));
  ASSERT_EQ(p.m_cases.size(), 2u);
  EXPECT_TRUE(p.m_cases[0].m_typhoons.empty());
  EXPECT_TRUE(p.m_cases[1].m_typhoons.empty());
  EXPECT_EQ(p.m_unreadCases, (std::vector<std::string>{"..", "a/../.."}));
}

}  // namespace
