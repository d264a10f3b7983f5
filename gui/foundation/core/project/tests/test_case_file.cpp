/*
 * Exercises WriteCaseFile and ReadCaseFile on files in a temporary project: the exact text
 * written, the record read back, stability over repeated passes, and the failures. SampleCase
 * supplies a filled record, CaseFolder the place to write it, and HandWritten files with spellings
 * and faults to feed the reader directly. The expected text, the sample's values and the
 * three-level depth of the case folder belong together, so a change to one needs the others
 * changed too.
 */
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/project/case_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// The layout line by line as the case file's table gives it, for the record
// that SampleCase() builds in a case folder P/A/B/C below the project folder P.
const std::string kGoldenBody =
    "\n"
    "&General\n"
    "Description = 'Sample case',\n"
    "\n"
    "! Basic settings\n"
    "Base_Latitude = 35 39 29.1572,\n"
    "Base_Longitude = 139 44 28.8869,\n"
    "Height = 12.5,\n"
    "DB_information_file = '../../../TDB/db.tgdb',\n"
    "\n"
    "! Evaluation of tropical cyclone parameters\n"
    "Correlation_between_parameters = .false.,\n"
    "\n"
    "! Generation of virtual tropical cyclones\n"
    "Generation_that_considers_correlating = .true.,\n"
    "Modify = .false.,\n"
    "\n"
    "! Prediction of wind speed\n"
    "Effect_of_local_topography = .true.,\n"
    "Averaging_time_modification = .true.,\n"
    "Consideration_of_the_uncertainty = .false.,\n"
    "DesignSite_list_file = './sites.txt',\n"
    "DivideTool_Ctrl_file = '',\n"
    "\n"
    "! Speed up ratio\n"
    "Recurrence_period = 100,\n"
    "\n"
    "! Typhoon-DB\n"
    "TDB_Period_S = 1951,\n"
    "TDB_Period_E = 2000,\n"
    "TDB_DataNum = 2,\n"
    "TDB_TargetCalcNum = 1,\n"
    "\n"
    "OBS_Folder = '../../../Library/AMeDAS_TS',\n"
    "YMax2_Site_Label = 'SiteA',\n"
    "/\n"
    "\n"
    "&Option\n"
    "Z0 = 0.05,\n"
    "\n"
    "L = 300,\n"
    "is_Consider_SigmaP = .false.,\n"
    "GammaE = 0.5772156649,\n"
    "\n"
    "MovingAvarageRange = 3.0,\n"
    "/\n"
    "\n"
    "&TDB_List\n"
    "! No, Target, TyID, Occurrence(YYYY,MM,DD,hh,mm), Extinction(YYYY,MM,DD,hh,mm), "
    "Closest(YYYY,MM,DD,hh,mm), RouteNum, PC, ObsFile\n"
    "1, 1, 5914, 1959, 09, 21, 09, 00, 1959, 09, 27, 12, 00, 1959, 09, 26, 18, 30, 25, 929.5, "
    "\"/P/Data/Obs,File.csv\"\n"
    "2, 0, , -001, -1, -1, -1, -1, -001, -1, -1, -1, -1, -001, -1, -1, -1, -1, 0, 0.0, \"\"\n"
    "/\n";

// The parts are stored without a check, which lets a test build an impossible date such as 31
// April.
SystemTime Time(int y, int mo, int d, int h, int mi) {
  SystemTime t;
  t.year = static_cast<uint16_t>(y);
  t.month = static_cast<uint16_t>(mo);
  t.day = static_cast<uint16_t>(d);
  t.hour = static_cast<uint16_t>(h);
  t.minute = static_cast<uint16_t>(mi);
  return t;
}

// `project` must end in '/', because the paths are made by plain joining. The record covers both
// kinds of relative path: a file outside the case folder, written with "../../../", and one inside
// it, written with "./".
CaseData SampleCase(const std::string& project) {
  CaseData c;
  c.Description = "Sample case";
  c.BaseSite.LatDeg = 35;
  c.BaseSite.LatMin = 39;
  c.BaseSite.LatSec = 29.1572;
  c.BaseSite.LonDeg = 139;
  c.BaseSite.LonMin = 44;
  c.BaseSite.LonSec = 28.8869;
  c.Height = 12.5;
  c.DB_information_file = project + "TDB/db.tgdb";
  c.Correlation_between_parameters = false;
  // The two arguments show up in the expected text as Generation_that_considers_correlating =
  // .true. and Modify = .false.
  SetGenerationOptions(c, true, false);
  c.Consideration_of_the_uncertainty = false;
  c.DesignSite_list_file = project + "A/B/C/sites.txt";
  c.Recurrence_period = 100;
  c.TDB_Period_S = 1951;
  c.TDB_Period_E = 2000;
  c.TDB_TargetCalcNum = 1;
  c.OBS_Folder = project + "Library/AMeDAS_TS";
  c.YMax2_Site_Label = "SiteA";
  c.Z0 = 0.05;
  c.L = 300;
  c.is_Consider_SigmaP = false;
  c.MovingAvarageRange = 3.0;
  TyphoonListEntry e;
  e.Target = 7;  // any nonzero value is written as 1
  // The reader splits this id again into the year 1959 and the number 14.
  SetTyphoonId(e, "5914");
  e.Occurrence = Time(1959, 9, 21, 9, 0);
  e.Extinction = Time(1959, 9, 27, 12, 0);
  e.Closest = Time(1959, 9, 26, 18, 30);
  e.RouteNum = 25;
  e.PC = 929.5;
  // The comma is deliberate: a reader that split the row at every comma would cut this quoted path
  // in two.
  e.ObsFile[0] = "/P/Data/Obs,File.csv";
  c.TDB_List.push_back(e);
  // A default entry gives the row for absent data: an empty id, "-001, -1, -1, -1, -1" for each
  // date, and an empty path. With it TDB_DataNum becomes 2.
  c.TDB_List.push_back(TyphoonListEntry());
  return c;
}

// Each path is built from the member above it, so the order of declaration matters. The
// placeholder is written to have the case folder in place, since WriteCaseFile fails when the
// folder is missing.
struct CaseFolder {
  tt::TempDir dir;
  std::string project = dir / "P/";
  std::string folder = project + "A/B/C/";
  std::string file = folder + "CaseData.tvi";
  CaseFolder() { tt::write_file(folder + "placeholder", ""); }
};

// The two kinds of case differ in the first line alone. The second write goes to the same path, so
// it also shows that the old content is replaced rather than extended.
TEST(CaseFile, GoldenTyphoonAndOffshoreFiles) {
  CaseFolder f;
  const CaseData c = SampleCase(f.project);
  ASSERT_TRUE(WriteCaseFile(f.file, c, 0));
  EXPECT_EQ(tt::read_file(f.file), "!=== TALVEN Gale Casefile ===\n" + kGoldenBody);
  ASSERT_TRUE(WriteCaseFile(f.file, c, kOffshoreCase));
  EXPECT_EQ(tt::read_file(f.file), "!=== TALVEN Gale Offshore Casefile ===\n" + kGoldenBody);
}

// Compares field by field what the golden text holds, including values that the reader derives:
// absolute paths, the roughness class, and the year and number of a typhoon.
TEST(CaseFile, ReadBackFillsTheRecord) {
  CaseFolder f;
  ASSERT_TRUE(WriteCaseFile(f.file, SampleCase(f.project), 0));
  // The third value of a class is its Z0, so the sample's 0.05 has to select "II" at index 1.
  const std::vector<RoughnessClass> table = {{"I", 0.11, 0.01}, {"II", 0.14, 0.05}};
  CaseData c;
  ASSERT_TRUE(ReadCaseFile(f.file, c, table));
  EXPECT_EQ(c.Description, "Sample case");
  EXPECT_EQ(c.BaseSite.LatSec, 29.1572);
  EXPECT_NEAR(c.BaseSite.X, 0.0, 1e-3);  // the fixed origin
  EXPECT_NEAR(c.BaseSite.Y, 0.0, 1e-3);
  EXPECT_EQ(c.Height, 12.5);
  // The written path was '../../../TDB/db.tgdb'; the reader has to resolve it against the case
  // folder to get the absolute path back.
  EXPECT_EQ(c.DB_information_file, f.project + "TDB/db.tgdb");
  EXPECT_EQ(c.DesignSite_list_file, f.folder + "sites.txt");
  EXPECT_EQ(c.DivideTool_Ctrl_file, "");
  EXPECT_EQ(c.OBS_Folder, f.project + "Library/AMeDAS_TS");
  EXPECT_FALSE(c.Correlation_between_parameters);
  EXPECT_FALSE(c.Modify);
  EXPECT_FALSE(c.Consideration_of_the_uncertainty);
  EXPECT_EQ(c.Recurrence_period, 100);
  EXPECT_EQ(c.TDB_Period_S, 1951);
  EXPECT_EQ(c.TDB_TargetCalcNum, 1);
  EXPECT_EQ(c.YMax2_Site_Label, "SiteA");
  EXPECT_EQ(c.Z0, 0.05);
  EXPECT_EQ(c.RoughnessClassIndex, 1);
  EXPECT_EQ(c.RoughnessClassName, "II");
  EXPECT_EQ(c.L, 300);
  EXPECT_EQ(c.GammaE, 0.5772156649);  // ten decimals, not the full constant
  EXPECT_EQ(c.MovingAvarageRange, 3.0);

  ASSERT_EQ(c.TDB_List.size(), 2u);
  const TyphoonListEntry& e = c.TDB_List[0];
  // The index counts from 0, while the row in the file is numbered 1.
  EXPECT_EQ(e.Index, 0);
  // The sample's 7 was written as 1, so the original number does not come back.
  EXPECT_EQ(e.Target, 1);
  EXPECT_EQ(e.Year, 1959);
  EXPECT_EQ(e.Number, 14);
  EXPECT_EQ(e.Closest.hour, 18);
  EXPECT_EQ(e.Closest.minute, 30);
  EXPECT_EQ(e.RouteNum, 25);
  EXPECT_EQ(e.PC, 929.5);
  EXPECT_EQ(e.ObsFile[0], "/P/Data/Obs,File.csv");  // comma and capitals kept
  const TyphoonListEntry& z = c.TDB_List[1];
  EXPECT_EQ(z.Index, 1);
  EXPECT_EQ(z.TyID, "");
  // The "-001" of the file stands for no date and returns as year 0, not as a negative year.
  EXPECT_EQ(z.Occurrence.year, 0);
  EXPECT_EQ(z.RouteNum, 0);
}

// Lossy once (reals to seven decimals, GammaE to ten, invalid dates to zero),
// then stable.
TEST(CaseFile, WriteReadWriteIsStable) {
  CaseFolder f;
  CaseData sample = SampleCase(f.project);
  // One third has no finite decimal form, so the first write has to round it; the second must then
  // give the same digits.
  sample.BaseSite.LatSec = 1.0 / 3.0;
  sample.Height = 2.0 / 3.0;
  // For the two texts to agree, the writer must put out this date as an absent one at once,
  // because the reader returns it as zero.
  sample.TDB_List[1].Closest = Time(2003, 4, 31, 10, 0);  // no 31 April
  CaseData fresh;  // an empty OBS_Folder reads back as the project's folder
  fresh.OBS_Folder = f.project + "Library/AMeDAS_TS";
  // `sample` has to come last: the checks after the loop read the file that its pass leaves
  // behind.
  for (const CaseData& source : {fresh, sample}) {
    ASSERT_TRUE(WriteCaseFile(f.file, source, 0));
    const std::string first = tt::read_file(f.file);
    CaseData read;
    ASSERT_TRUE(ReadCaseFile(f.file, read, {}));
    ASSERT_TRUE(WriteCaseFile(f.file, read, 0));
    EXPECT_EQ(tt::read_file(f.file), first);
  }
  CaseData read;
  ASSERT_TRUE(ReadCaseFile(f.file, read, {}));
  EXPECT_EQ(read.BaseSite.LatSec, 0.3333333);
  // 2/3 ends in 7, which shows that the seventh decimal is rounded and not cut off.
  EXPECT_EQ(read.Height, 0.6666667);
  EXPECT_EQ(read.TDB_List[1].Closest.year, 0);
}

// Fixes the defaults as they appear in the file and after reading, so that a changed default does
// not slip by unnoticed.
TEST(CaseFile, DefaultCaseKeepsItsKeyValues) {
  CaseFolder f;
  ASSERT_TRUE(WriteCaseFile(f.file, CaseData(), 0));
  const std::string text = tt::read_file(f.file);
  EXPECT_NE(text.find("TDB_DataNum = 0,\n"), std::string::npos);
  EXPECT_NE(text.find("Base_Latitude = 0 0 0.0,\n"), std::string::npos);
  // An empty list: the group line, the comment line and "/".
  EXPECT_NE(text.find("&TDB_List\n! No, Target"), std::string::npos);
  // The last ten characters are "ObsFile", a line break, "/" and a line break: no row stands
  // between the comment line and the end of the group.
  EXPECT_EQ(text.substr(text.size() - 10), "ObsFile\n/\n");
  CaseData c;
  ASSERT_TRUE(ReadCaseFile(f.file, c, {}));
  EXPECT_EQ(c.L, 10000);
  EXPECT_EQ(c.Recurrence_period, 50);
  EXPECT_EQ(c.Z0, 0.01);
  EXPECT_TRUE(c.TDB_List.empty());
}

// A small case file: `general` as the keys of &General (with a base point
// when it gives none, since the reader requires one), `z0` in &Option and
// `rows` under the list group line `listGroup`.
std::string HandWritten(std::string general, const std::string& rows,
                        const std::string& listGroup = "&TDB_List",
                        const std::string& z0 = "0.01") {
  // Looks for the latitude alone, so a caller that gives its own latitude must give the longitude
  // as well.
  if (general.find("Base_Latitude") == std::string::npos)
    general = "Base_Latitude = 35 0 0,\nBase_Longitude = 139 0 0,\n" + general;
  // `rows` has to end in a line break, or the closing "/" would join the last row. The number of
  // lines put before the rows matters to the test that expects an error at a given line.
  return "!=== TALVEN Gale Casefile ===\n\n&General\n" + general + "/\n\n&Option\nZ0 = " + z0 +
         ",\n/\n\n" + listGroup + "\n! No, Target\n" + rows + "/\n";
}

// Gathers forms that differ from the writer's own: shortened positions, backslashes, a logical in
// capitals, dates without leading zeros and an hour out of range.
TEST(CaseFile, ValuesAsTheReaderTakesThem) {
  CaseFolder f;
  tt::write_file(f.file, HandWritten("Base_Latitude = 35.5,\nBase_Longitude = 139 30,\n"
                                     "DB_information_file = 'D:\\db\\x.tgdb',\n"
                                     "Modify = .TRUE.,\nCorrelation_between_parameters = .false.,\n"
                                     "TDB_DataNum = 1,\nRecurrence_period = 70,\n",
                                     "1, 1, 4001, 2040, 01, 02, 03, 04, 2040, 1, 3, 0, 0, "
                                     "2040, 1, 2, 60, 0, 3, 990.0, \"x\"\n"));
  CaseData c;
  // Set beforehand so that a reader which cleared the missing minutes would be caught.
  c.BaseSite.LatMin = 7.0;
  ASSERT_TRUE(ReadCaseFile(f.file, c, {}));
  EXPECT_EQ(c.BaseSite.LatDeg, 35.5);  // a single number sets the degrees only
  EXPECT_EQ(c.BaseSite.LatMin, 7.0);
  EXPECT_EQ(c.BaseSite.LonMin, 30.0);
  // 139 degrees and 30 minutes make 139 + 30/60 = 139.5 decimal degrees.
  EXPECT_EQ(c.BaseSite.Longitude, 139.5);
  EXPECT_EQ(c.DB_information_file, "D:/db/x.tgdb");  // another drive: only '/' for '\'
  EXPECT_TRUE(c.Modify);
  EXPECT_FALSE(c.Correlation_between_parameters);
  EXPECT_EQ(c.Recurrence_period, 70);
  // OBS_Folder absent: the project's Library/AMeDAS_TS, no trailing '/'.
  EXPECT_EQ(c.OBS_Folder, f.project + "Library/AMeDAS_TS");
  ASSERT_EQ(c.TDB_List.size(), 1u);
  // The id 4001 belongs to 2040, while 5914 in the sample belongs to 1959, so the century changes
  // somewhere between the two-digit years 40 and 59.
  EXPECT_EQ(c.TDB_List[0].Year, 2040);
  EXPECT_EQ(c.TDB_List[0].Occurrence.day, 2);
  // Midnight is a valid time: zero hours and minutes must not make the date count as absent.
  EXPECT_EQ(c.TDB_List[0].Extinction.hour, 0);
  EXPECT_EQ(c.TDB_List[0].Extinction.day, 3);
  EXPECT_EQ(c.TDB_List[0].Closest.year, 0);  // hour 60 is no time
}

TEST(CaseFile, Z0MatchesAClassOnlyExactly) {
  CaseFolder f;
  const std::vector<RoughnessClass> table = {{"sea", 0.1, 0.003}, {"open", 0.11, 0.01}};
  tt::write_file(f.file, HandWritten("", "", "&TDB_List", "0.010000001"));
  CaseData r;
  // Index 5 lies outside the two-class table and "kept" is none of its names, so the values can
  // survive only if the reader leaves them alone.
  r.RoughnessClassIndex = 5;
  r.RoughnessClassName = "kept";
  ASSERT_TRUE(ReadCaseFile(f.file, r, table));
  EXPECT_EQ(r.Z0, 0.010000001);
  EXPECT_EQ(r.RoughnessClassIndex, 5);
  EXPECT_EQ(r.RoughnessClassName, "kept");
  tt::write_file(f.file, HandWritten("", ""));  // Z0 = 0.01
  // The same record is read into again, which shows that an exact match replaces both the index
  // and the name.
  ASSERT_TRUE(ReadCaseFile(f.file, r, table));
  EXPECT_EQ(r.RoughnessClassIndex, 1);
  EXPECT_EQ(r.RoughnessClassName, "open");
}

// The simulation length comes from the case file too; without Gale3.tvi a
// case no longer falls back to 10000 years.
TEST(CaseFile, SimulationLengthIsReadFromTheCaseFile) {
  CaseFolder f;
  CaseData c;
  // Differs from the default of 10000, so the 300 found below can only come from the file.
  c.L = 300;
  ASSERT_TRUE(WriteCaseFile(f.file, c, 0));
  CaseData r;
  ASSERT_TRUE(ReadCaseFile(f.file, r, {}));
  EXPECT_EQ(r.L, 300);
}

// The group line in another case, and rows not lower-cased: an ObsFile path
// keeps its capitals.
TEST(CaseFile, ListGroupMatchedIgnoringCaseAndRowsKeepCapitals) {
  CaseFolder f;
  tt::write_file(f.file, HandWritten("",
                                     "1, 1, 0403, -001, -1, -1, -1, -1, -001, -1, -1, -1, -1, "
                                     "-001, -1, -1, -1, -1, 2, 950.0, \"/Data/OBS/T0403.CSV\"\n",
                                     "&tdb_list"));
  CaseData c;
  ASSERT_TRUE(ReadCaseFile(f.file, c, {}));
  ASSERT_EQ(c.TDB_List.size(), 1u);
  // The id keeps its leading zero as text: "0403" gives the year 2004 and the number 3.
  EXPECT_EQ(c.TDB_List[0].Year, 2004);
  EXPECT_EQ(c.TDB_List[0].Number, 3);
  EXPECT_EQ(c.TDB_List[0].ObsFile[0], "/Data/OBS/T0403.CSV");
}

// Blank lines are skipped; an empty TyID keeps every later column in place.
TEST(CaseFile, BlankListLinesSkippedAndEmptyTyIdKeepsColumns) {
  CaseFolder f;
  // The id column is blank between its commas. If the reader dropped it, 1990 would become the id
  // and each later value would move one column to the left.
  tt::write_file(f.file, HandWritten("",
                                     "\n1, 1, , 1990, 08, 01, 00, 00, -001, -1, -1, -1, -1, "
                                     "-001, -1, -1, -1, -1, 12, 960.5, \"a.csv\"\n\n"));
  CaseData c;
  ASSERT_TRUE(ReadCaseFile(f.file, c, {}));
  ASSERT_EQ(c.TDB_List.size(), 1u);
  const TyphoonListEntry& e = c.TDB_List[0];
  EXPECT_EQ(e.TyID, "");
  EXPECT_EQ(e.Occurrence.year, 1990);
  EXPECT_EQ(e.Occurrence.month, 8);
  EXPECT_EQ(e.RouteNum, 12);
  EXPECT_EQ(e.PC, 960.5);
  EXPECT_EQ(e.ObsFile[0], "a.csv");
}

TEST(CaseFile, ShortListRowFailsWithCode2AndLeavesTheRecord) {
  CaseFolder f;
  // The row holds 4 of the 21 columns: number, target, id, three dates of five parts, route
  // number, PC and file. The description before it is valid, so the test can tell whether earlier
  // values leak into the record.
  tt::write_file(f.file, HandWritten("Description = 'new',\n", "1, 1, 9918, 1999\n"));
  CaseData c;
  c.Description = "old";
  std::optional<tg::Error> error;
  EXPECT_FALSE(ReadCaseFile(f.file, c, {}, &error));
  // "new" was available before the bad row, so the old text shows that a failed read leaves the
  // record as it was.
  EXPECT_EQ(c.Description, "old");
  EXPECT_TRUE(c.TDB_List.empty());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), tg::kErrorRead);
  EXPECT_EQ(error->line(), 15);
  EXPECT_NE(std::string(error->what()).find("CaseData.tvi"), std::string::npos);
}

// No "../" path leads from the case folder to another drive, so the path must pass through writing
// and reading without being made relative or joined to the folder.
TEST(CaseFile, PathOnAnotherDriveIsWrittenAsItStands) {
  CaseFolder f;
  CaseData c;
  c.DB_information_file = "D:/db/x.tgdb";
  ASSERT_TRUE(WriteCaseFile(f.file, c, 0));
  EXPECT_NE(tt::read_file(f.file).find("DB_information_file = 'D:/db/x.tgdb',\n"),
            std::string::npos);
  CaseData r;
  ASSERT_TRUE(ReadCaseFile(f.file, r, {}));
  EXPECT_EQ(r.DB_information_file, "D:/db/x.tgdb");
}

TEST(CaseFile, MissingFileOrFolder) {
  CaseFolder f;
  CaseData c;
  c.Description = "old";
  std::optional<tg::Error> error;
  EXPECT_FALSE(ReadCaseFile(f.folder + "none.tvi", c, {}, &error));
  EXPECT_EQ(c.Description, "old");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), tg::kErrorNotFound);

  // Cleared so that the next assertion sees an error from the write and not the one left by the
  // read.
  error.reset();
  // The writer does not make the missing folder; it fails, and the message has to name the path so
  // that a user can find the place.
  EXPECT_FALSE(WriteCaseFile(f.folder + "none/CaseData.tvi", c, 0, &error));
  ASSERT_TRUE(error);
  EXPECT_NE(std::string(error->what()).find("none/CaseData.tvi"), std::string::npos);
}

}  // namespace
}  // namespace tg::gui
