// BlendDesk1's control files: golden texts derived by hand from the layouts,
// import after write, and the odd inputs of the readers.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/chain/wind_class_control_file.h"
#include "tools/blenddesk/core/blenddesk1_control_files.h"

namespace {

using tg::blenddesk::DivideSettings;
using tg::blenddesk::Razez2Settings;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// Settings that cover both kinds of path: two series files below the temporary folder, which can
// be written relative to out/, and one on another drive. The case file lies beside the rsim file
// because the control file names only the latter and the import has to find the former from it.
// The columns keep their defaults, 7 and 6 in the golden text.
DivideSettings ThreeSeriesFiles(const TempDir& dir) {
  DivideSettings s;
  s.description = "Site A";
  s.seriesFiles = {dir / "obs/2001.csv", dir / "obs/2002.csv", "D:/data/2003.csv"};
  s.caseFile = dir / "case/CaseData.tvi";
  s.rsimFile = dir / "case/rsim_time101.txt";
  s.periodStart = 2001;
  s.periodEnd = 2003;
  s.outputFolder = dir / "out/";
  return s;
}

// The rows of the layout in order; paths relative to out/, the file on
// another drive kept whole.
constexpr const char* kDivideGolden =
    "! Divide the wind velocity according to the origin\n"
    "&nml_TSB_Rirud1\n"
    "Description = 'Site A'\n"
    "\n"
    "AMeDAS_TS_num = 3\t! Max.5000\n"
    "AMeDAS_TS_file(1) = '../obs/2001.csv'\n"
    "AMeDAS_TS_file(2) = '../obs/2002.csv'\n"
    "AMeDAS_TS_file(3) = 'D:/data/2003.csv'\n"
    "\n"
    "rsim_file = '../case/rsim_time101.txt'\t! 台風判定条件ファイル(rsim_timeXXX.txt)\n"
    "\n"
    "col_ws = 7,\t! 風速列の指定\n"
    "col_wd = 6,\t! 風向列の指定\n"
    "\n"
    "Period_S = 2001,\n"
    "Period_E = 2003,\n"
    "\n"
    "output_folder = './'\t! 結果フォルダー\n"
    "/\n";

TEST(BlendDesk1Control, DivideControlGoldenTextAndImport) {
  TempDir dir;
  // The folder has to exist before the control file is written into it.
  std::filesystem::create_directories(dir / "out");
  const std::string path = dir / "out/Site A_DivideWindVelocity.tvi";
  const DivideSettings written = ThreeSeriesFiles(dir);
  ASSERT_TRUE(tg::blenddesk::WriteDivideControl(written, path));
  EXPECT_EQ(read_file(path), kDivideGolden);

  DivideSettings read;
  // A list that is already filled shows that the import replaces the series files instead of
  // appending to them.
  read.seriesFiles = {"stale"};
  ASSERT_TRUE(tg::blenddesk::ReadDivideControl(path, read));
  EXPECT_EQ(read, written);  // the case file comes back from the rsim file's folder
}

TEST(BlendDesk1Control, Razez2ControlGoldenTextsAndImport) {
  const struct {
    std::string siteName, siteLine;
  } cases[] = {
      {"", ""},  // no SiteName line: two empty lines follow Description
      {"Site1", "SiteName = 'Site1',\n"},
  };
  // Each case gets its own folder, so neither can read a file the other left behind.
  for (const auto& c : cases) {
    TempDir dir;
    std::filesystem::create_directories(dir / "out/Site A");
    // The closing slash lets the string serve both as the output folder and as the prefix of the
    // file names. The import has to return the folder with that slash for the comparison with s to
    // hold.
    const std::string results = dir / "out/Site A/";
    Razez2Settings s;
    s.description = "Site A";
    s.siteName = c.siteName;
    s.ymaxFile = results + "ymax.dat";
    s.outputFolder = results;
    s.seasonalFile = results + "ExtratropicalCyclone.csv";
    const std::string path = results + "TSB_Razez2.tvi";
    ASSERT_TRUE(tg::blenddesk::WriteRazez2Control(s, path));
    EXPECT_EQ(read_file(path),
              "!成因別年最大風速の非超過確率分布の推定\n"
              "&nml_TSB_Razez2\n"
              "Description = 'Site A',\n"
              "\n" +
                  c.siteLine +
                  "\n"
                  "ymax_file = './ymax.dat',\t! "
                  "フェーズ１で出力された年最大風速ファイル(XXXX_ymax.dat)\n"
                  "output_folder = './',\t! 結果フォルダー\n"
                  "\n"
                  "Recurrence_period = 50,\n"
                  "sesonalwind_file = './ExtratropicalCyclone.csv',\t! "
                  "フェーズ1で出力された季節風の観測値ファイル(XXXX_SesonalWind.csv)\n"
                  "/\n")
        << c.siteName;
    Razez2Settings read;
    ASSERT_TRUE(tg::blenddesk::ReadRazez2Control(path, read));
    // Equality covers the values the test never sets as well: the period written as 50 comes back,
    // and a file without a SiteName line gives an empty name.
    EXPECT_EQ(read, s) << c.siteName;
  }
}

// Checks the step from the divide settings to the frequency count: the record is made from the
// settings, then written by the shared WCD writer. Only the period is set, and both end years
// count: 2003 - 2001 + 1 = 3.
TEST(BlendDesk1Control, TyphoonWcdControlGoldenText) {
  TempDir dir;
  DivideSettings s;
  s.periodStart = 2001;
  s.periodEnd = 2003;
  const std::string path = dir / tg::blenddesk::kTyphoonWcdControlName;
  ASSERT_TRUE(tg::gui::WriteWcdControl(tg::blenddesk::MakeTyphoonWcdRecord(s), path));
  // Both files by name, 3 observation years, no header line, speed in the
  // seventh value, 100 classes of 1.0 m/s, the control file's own folder.
  EXPECT_EQ(read_file(path),
            "! 風速階級毎の出現頻度を集計\n"
            "&nml_TSB_WCD\n"
            "Description = '',\n"
            "\n"
            "data_kind = 2,\n"
            "tc_file = 'TropicalCyclone.csv',\n"
            "ec_file = 'ExtratropicalCyclone.csv',\n"
            "\n"
            "simu_year = 3,\n"
            "header_row_num = 0,\n"
            "ws_column = 7,\n"
            "ws_class_num = 100,\n"
            "ws_class_width = 1.0,\n"
            "\n"
            "output_folder = './',\n"
            "/\n");
}

// Covers input that is unusual but still accepted: a group name in capitals, backslashes in a
// path, gaps in the file list and absent keys. The last part checks that a failed open leaves the
// settings alone.
TEST(BlendDesk1Control, ReadersOnOddFiles) {
  TempDir dir;
  // Entry 2 empty and entry 4 absent of four; no columns, no period; the
  // rsim file in a case folder beside the control file's folder.
  write_file(dir / "ctl/a.tvi",
             "&NML_TSB_RIRUD1\n"
             "Description = 'x'\n"
             "AMeDAS_TS_num = 4\n"
             "AMeDAS_TS_file(1) = 'a.csv'\n"
             "AMeDAS_TS_file(2) = ''\n"
             "AMeDAS_TS_file(3) = '..\\obs\\c.csv'\n"
             "rsim_file = '../case1/rsim_time101.txt'\n"
             "col_wd = 9,\n"
             "/\n");
  DivideSettings d;
  ASSERT_TRUE(tg::blenddesk::ReadDivideControl(dir / "ctl/a.tvi", d));
  // The count of 4 is only an upper bound here: the empty and the absent entry are dropped and the
  // order of the others is kept. Paths are resolved from the control file's folder, so
  // ..\obs\c.csv read from ctl/ becomes obs/c.csv.
  EXPECT_EQ(d.seriesFiles, (std::vector<std::string>{dir / "ctl/a.csv", dir / "obs/c.csv"}));
  // The file holds no case file entry; the path is built from the folder of the rsim file.
  EXPECT_EQ(d.caseFile, dir / "case1/CaseData.tvi");
  EXPECT_EQ(d.windSpeedColumn, 7);  // absent: the default
  EXPECT_EQ(d.windDirectionColumn, 9);
  EXPECT_EQ(d.periodStart, 1961);
  EXPECT_EQ(d.outputFolder, "");

  write_file(dir / "b.tvi", "&nml_TSB_Razez2\nDescription = 'x',\n/\n");
  Razez2Settings r;
  ASSERT_TRUE(tg::blenddesk::ReadRazez2Control(dir / "b.tvi", r));
  EXPECT_EQ(r.recurrencePeriod, 0);  // absent reads 0, not the default 50
  EXPECT_EQ(r.description, "x");

  // A file that cannot be opened changes nothing.
  DivideSettings kept = d;
  // The target starts as a copy of d, whose list and columns were filled above, so a reader that
  // reset its output before opening the file would fail the comparison.
  EXPECT_FALSE(tg::blenddesk::ReadDivideControl(dir / "missing.tvi", kept));
  EXPECT_EQ(kept, d);
  Razez2Settings keptR = r;
  EXPECT_FALSE(tg::blenddesk::ReadRazez2Control(dir / "missing.tvi", keptR));
  EXPECT_EQ(keptR, r);
}

// The count of 2000000000 still fits a 32-bit int, so it is refused as too large a count, not as
// an unreadable number. The description has to survive the refusal.
TEST(BlendDesk1Control, SeriesCountAbove10000IsRefused) {
  TempDir dir;
  write_file(dir / "a.tvi", "&nml_TSB_Rirud1\nAMeDAS_TS_num = 2000000000\n/\n");
  DivideSettings s;
  s.description = "kept";
  EXPECT_FALSE(tg::blenddesk::ReadDivideControl(dir / "a.tvi", s));
  EXPECT_EQ(s.description, "kept");
}

// Runs both readers over files that open but cannot be used. A refusal has to give the read error
// code, name the path and the line, and leave both the settings and the file on disk as they were.
TEST(BlendDesk1Control, DamagedFilesAreRefusedNamingFileAndLine) {
  TempDir dir;
  const std::string path = dir / "a.tvi";
  struct Case {
    const char* what;
    bool divide;  // else the phase-2 file
    std::string text;
    int line;
  };
  const std::string divide = "&nml_TSB_Rirud1\nAMeDAS_TS_num = 1\nAMeDAS_TS_file(1) = 'a.csv'\n";
  const Case cases[] = {
      {"empty", true, "!\n", 1},
      {"cut", true, divide + "col_ws = 7\n", 4},
      {"non-numeric column", true, divide + "col_ws = 7x\n/\n", 4},
      {"non-numeric year", true, divide + "Period_S = 1961.5\n/\n", 4},
      {"count short of list", true, divide + "AMeDAS_TS_file(2) = 'b.csv'\n/\n", 4},
      {"negative count", true, "&nml_TSB_Rirud1\nAMeDAS_TS_num = -3\n/\n", 2},
      {"phase 2 empty", false, "", 1},
      {"phase 2 NaN period", false, "&nml_TSB_Razez2\nRecurrence_period = nan\n/\n", 2},
      {"phase 2 cut", false, "&nml_TSB_Razez2\nDescription = 'x',\n", 2},
  };
  for (const Case& c : cases) {
    write_file(path, c.text);
    std::optional<tg::Error> error;
    DivideSettings d;
    d.description = "kept";
    Razez2Settings r;
    r.description = "kept";
    // Only the reader chosen by the case runs. The other settings object is untouched, so both
    // descriptions can be checked below without a branch.
    const bool read = c.divide ? tg::blenddesk::ReadDivideControl(path, d, &error)
                               : tg::blenddesk::ReadRazez2Control(path, r, &error);
    EXPECT_FALSE(read) << c.what;
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(error->code(), tg::kErrorRead) << c.what;
    const std::string text = error->what();
    EXPECT_NE(text.find(path), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find("line " + std::to_string(c.line)), std::string::npos)
        << c.what << ": " << text;
    EXPECT_EQ(d.description, "kept") << c.what;
    EXPECT_EQ(r.description, "kept") << c.what;
    EXPECT_EQ(read_file(path), c.text) << c.what;
  }
}

TEST(BlendDesk1Control, SeriesPeriod) {
  TempDir dir;
  const std::string path = dir / "s.csv";
  const struct {
    const char* text;
    int year;  // 0: refused
    int code;
    int line;
  } cases[] = {
      {"# header\n\n! note\n1975,1,1,0,10,90.0,5.0\n1976,1,1,0,10,90.0,5.0\n", 1975, 0, 0},
      {"  1980 1 1 0 10\n", 1980, 0, 0},
      {"# only comments\n!\n", 0, tg::kErrorRead, 2},
      {"", 0, tg::kErrorRead, 1},
      {"# header\nabc,1,1\n", 0, tg::kErrorRead, 2},
      {"1975.5,1,1\n", 0, tg::kErrorRead, 1},
      {"nan 1 1\n", 0, tg::kErrorRead, 1},
      {"!\n0,1,1\n", 0, tg::kErrorRead, 2},
  };
  for (const auto& c : cases) {
    write_file(path, c.text);
    // 7 occurs in no case as a year, so finding it afterwards proves that a refused read did not
    // write to the variable.
    int year = 7;
    std::optional<tg::Error> error;
    const bool read = tg::blenddesk::ReadSeriesPeriod(path, year, &error);
    // The year 0 can mark the refused cases because the reader itself refuses a year of 0, as the
    // last case shows.
    if (c.year != 0) {
      EXPECT_TRUE(read) << c.text;
      EXPECT_EQ(year, c.year) << c.text;
      continue;
    }
    EXPECT_FALSE(read) << c.text;
    EXPECT_EQ(year, 7) << c.text;
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->code(), c.code) << c.text;
    const std::string text = error->what();
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find("line " + std::to_string(c.line)), std::string::npos) << text;
  }
  int year = 7;
  std::optional<tg::Error> error;
  // A missing file has its own error code, so a caller can tell it from a file that opens but
  // holds no usable year.
  EXPECT_FALSE(tg::blenddesk::ReadSeriesPeriod(dir / "missing.csv", year, &error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), tg::kErrorNotFound);
  EXPECT_EQ(year, 7);
}

}  // namespace
