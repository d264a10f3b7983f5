// The settings of a series correction and the control file TsRemapDesk.tvi:
// the written text line by line, reading it back, and the names of a run.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "tools/tsremapdesk/remap_settings.h"

namespace tg::tools {
namespace {

using tg::testing::TempDir;
using tg::testing::write_file;

RemapSettings Example(const std::string& root) {
  RemapSettings s;
  s.Files = {{1, root + "out/", "a.csv"},
             {2, root + "out/obs/", "b.csv"},
             {3, root + "elsewhere/", "c.csv"}};
  s.RatioFile = root + "ratio/extract_S1_result.csv";
  s.ValidWindSpeedLower = 0.5;
  s.ValidWindSpeedUpper = 60;
  s.InterpolateDirection = true;
  s.Description = "Site A";
  s.OutputFolder = root + "out/";
  return s;
}

TEST(RemapControl, WrittenTextLineByLine) {
  // Checked by hand against the control-file layout: 33 lines, no commas,
  // paths relative to the control file's folder, 0.5 and 60 written as 0.5
  // and 60.0.
  const std::string expected =
      "! 時系列データの風向別風速比による補正\n"
      "&General\n"
      "timeseries_file_num = 3\n"
      "timeseries_file(1) = './a.csv'\n"
      "timeseries_file(2) = './obs/b.csv'\n"
      "timeseries_file(3) = '../elsewhere/c.csv'\n"
      "windspeed_ratio_file = '../ratio/extract_S1_result.csv'\n"
      "\n"
      "Description = 'Site A'\n"
      "output_folder = './'\n"
      "output_file_header = ''\n"
      "output_file_footer = '_conv'\n"
      "\n"
      "timeseries_file_kind = 1\t! 時系列ファイル種別 (= 0 : Seriesmithデータ, 1 : "
      "AMeDAS変換データ)\n"
      "\n"
      "row_first = 4\t! 読み込み開始行\n"
      "read_to_end = .true.\t! 最終行まで読むか\n"
      "row_last = -1\t! 読み込み終了行\n"
      "\n"
      "IsExtractHeader = .true.\t! ヘッダーの抽出フラグ\n"
      "IsSpecifiedHeader = .false.\t! ヘッダー行数の指定(false:row_first-1, true:specified value)\n"
      "row_header = 3\t! ヘッダー行数\n"
      "\n"
      "col_ws = 7\t! 風速列の指定\n"
      "col_wd = 6\t! 風向列の指定\n"
      "\n"
      "valid_ws_lower = 0.5\t! 風速有効値（下限値）\n"
      "valid_ws_upper = 60.0\t! 風速有効値（上限値）\n"
      "valid_wd_lower = 0.0\t! 風向有効値（下限値）\n"
      "valid_wd_upper = 360.0\t! 風向有効値（上限値）\n"
      "\n"
      "Interpolation_wd = .true.\t! 風向の補間（.true.:補間する、.false.:補間しない）\n"
      "\n"
      "is_pause = .false.\n"
      "/\n";
  RemapSettings s = Example("/r/");
  s.Files[2].Folder = "/r/elsewhere/";
  EXPECT_EQ(FormatRemapControl("/r/out/Site A_TsRemapDesk.tvi", s), expected);
  // Only the root shared (another mount): absolute; a drive-letter path stays as it is.
  s.Files[2].Folder = "/elsewhere/";
  s.RatioFile = "C:\\ratio\\r.csv";
  const std::string text = FormatRemapControl("/r/out/Site A_TsRemapDesk.tvi", s);
  EXPECT_NE(text.find("timeseries_file(3) = '/elsewhere/c.csv'\n"), std::string::npos);
  EXPECT_NE(text.find("windspeed_ratio_file = 'C:\\ratio\\r.csv'\n"), std::string::npos);
}

TEST(RemapControl, WrittenAndReadBack) {
  TempDir dir;
  const RemapSettings s = Example(dir.path());
  const std::string path = dir / "out/TsRemapDesk.tvi";
  write_file(dir / "out/keep", "");
  ASSERT_TRUE(WriteRemapControl(path, s));
  RemapSettings back;
  back.FirstRow = 99;
  ASSERT_TRUE(ReadRemapControl(path, back));
  ASSERT_EQ(back.Files.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.Files[i].Folder, s.Files[i].Folder);
    EXPECT_EQ(back.Files[i].FileName, s.Files[i].FileName);
  }
  EXPECT_EQ(back.RatioFile, s.RatioFile);
  EXPECT_EQ(back.OutputFolder, s.OutputFolder);
  EXPECT_EQ(back.Description, "Site A");
  EXPECT_EQ(back.FirstRow, 4);
  EXPECT_EQ(back.LastRow, -1);
  EXPECT_EQ(back.ValidWindSpeedLower, 0.5);
  EXPECT_EQ(back.ValidWindSpeedUpper, 60.0);
  EXPECT_TRUE(back.InterpolateDirection);
  EXPECT_EQ(back.OutputFileFooter, "_conv");

  // A file that cannot be opened leaves the settings alone.
  EXPECT_FALSE(ReadRemapControl(dir / "absent.tvi", back));
  EXPECT_EQ(back.Description, "Site A");
  // Nor can a control file be written into a missing folder.
  EXPECT_FALSE(WriteRemapControl(dir / "missing/TsRemapDesk.tvi", s));
}

TEST(RemapControl, ReadingHandWrittenFiles) {
  TempDir dir;
  const std::string path = dir / "c.tvi";
  // Logicals in any case; an empty quoted footer keeps "_conv"; no row_first
  // gives 4; file 2 of 3 missing stays an empty entry.
  write_file(path,
             "&GENERAL\r\n"
             "TIMESERIES_FILE_NUM = 3\r\n"
             "timeseries_file(1) = 'x.csv'\r\n"
             "timeseries_file(3) = 'sub\\z.csv'\r\n"
             "read_to_end = .TRUE.\r\n"
             "IsExtractHeader = .False.\r\n"
             "output_file_footer = ''\r\n"
             "col_ws = 12\r\n"
             "/\r\n");
  RemapSettings s;
  ASSERT_TRUE(ReadRemapControl(path, s));
  ASSERT_EQ(s.Files.size(), 3u);
  EXPECT_EQ(s.Files[0].Folder + s.Files[0].FileName, dir / "x.csv");
  EXPECT_EQ(s.Files[1].Folder + s.Files[1].FileName, "");
  EXPECT_EQ(s.Files[2].Folder + s.Files[2].FileName, dir / "sub/z.csv");
  EXPECT_TRUE(s.ReadToEnd);
  EXPECT_FALSE(s.ExtractHeader);
  EXPECT_EQ(s.OutputFileFooter, "_conv");
  EXPECT_EQ(s.FirstRow, 4);
  EXPECT_EQ(s.WindSpeedColumn, 12);
}

TEST(RemapControl, FileCountBeyondAnyListIsRefusedUnchanged) {
  TempDir dir;
  RemapSettings s;
  s.Description = "kept";
  for (const char* count : {"10001", "-1"}) {
    write_file(dir / "c.tvi", std::string("&General\ntimeseries_file_num = ") + count + "\n/\n");
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadRemapControl(dir / "c.tvi", s, &error)) << count;
    ASSERT_TRUE(error) << count;
    EXPECT_NE(std::string(error->what()).find("line 2"), std::string::npos) << error->what();
    EXPECT_EQ(s.Description, "kept");
  }
  write_file(dir / "c.tvi", "&General\ntimeseries_file_num = 10000\n/\n");
  EXPECT_TRUE(ReadRemapControl(dir / "c.tvi", s));
  EXPECT_EQ(s.Files.size(), 10000u);
}

TEST(RemapControl, DamagedFilesAreRefusedNamingFileAndLine) {
  TempDir dir;
  const std::string path = dir / "TsRemapDesk.tvi";
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const std::string head = "&General\ntimeseries_file_num = 1\ntimeseries_file(1) = 'a.csv'\n";
  const Case cases[] = {
      {"empty", "! nothing\n", 1},
      {"cut", head + "col_ws = 7\n", 4},
      {"no group", "&Other\nx = 1\n/\n", 3},
      {"non-numeric", head + "col_ws = 12abc\n/\n", 4},
      {"NaN", head + "valid_ws_upper = nan\n/\n", 4},
      {"infinite", head + "valid_wd_lower = -inf\n/\n", 4},
      {"bad logical", head + "read_to_end = T\n/\n", 4},
      {"count short of list", head + "timeseries_file(2) = 'b.csv'\n/\n", 4},
      {"count not a number", "&General\ntimeseries_file_num = two\n/\n", 2},
  };
  for (const Case& c : cases) {
    write_file(path, c.text);
    RemapSettings s;
    s.Description = "kept";
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadRemapControl(path, s, &error)) << c.what;
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(error->code(), tg::kErrorRead) << c.what;
    const std::string text = error->what();
    EXPECT_NE(text.find(path), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find("line " + std::to_string(c.line)), std::string::npos)
        << c.what << ": " << text;
    EXPECT_EQ(s.Description, "kept") << c.what;
    EXPECT_EQ(tg::testing::read_file(path), c.text) << c.what;
  }
}

TEST(RemapControl, NamesOfARun) {
  EXPECT_EQ(RemapControlPath("/d/out/", "Site A"), "/d/out/Site A_TsRemapDesk.tvi");
  EXPECT_EQ(RemapControlPath("/d/out/", ""), "/d/out/TsRemapDesk.tvi");
  RemapSettings s;
  s.OutputFolder = "/d/out/";
  EXPECT_EQ(RemapOutputPath(s, "/in/data.csv"), "/d/out/data_conv.csv");
  s.Description = "run1";
  s.OutputFileHeader = "x_";
  s.OutputFileFooter = "";
  EXPECT_EQ(RemapOutputPath(s, "/in/data.txt"), "/d/out/run1/x_data.csv");
}

}  // namespace
}  // namespace tg::tools
