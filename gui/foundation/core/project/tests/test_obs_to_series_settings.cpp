#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/project/obs_to_series_settings.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// The default file: the group line, two empty folders, Browse_Folder 0, the
// output folder "./" (the file's own folder) and NoneCreateSiteFolder 1.
const std::string kDefaultIni =
    "&AMeDAS_Parameter\n"
    "AMeDAS_Data_Folder = '',\n"
    "Browse_Folder = 0,\t! データフォルダーの直接指定時\"1\"\n"
    "Index_Folder = '',\n"
    "Output_Folder = './',\n"
    "NoneCreateSiteFolder = 1,\t! 地点フォルダーを作成しない場合\"1\"\n"
    "/\n";

TEST(ObsToSeriesIni, DefaultFileByteForByte) {
  tt::TempDir dir;
  const std::string tool = dir / "Library/AMeDAS_TS";
  tt::write_file(tool + "/placeholder", "");
  ASSERT_TRUE(EnsureObsToSeriesIni(tool));
  EXPECT_EQ(tt::read_file(tool + "/ObsToSeries.ini"), kDefaultIni);
}

TEST(ObsToSeriesIni, AnExistingFileIsNeverOverwritten) {
  tt::TempDir dir;
  tt::write_file(dir / "ObsToSeries.ini", "&AMeDAS_Parameter\nOutput_Folder = '../mine/',\n/\n");
  ASSERT_TRUE(EnsureObsToSeriesIni(dir.path()));
  EXPECT_EQ(tt::read_file(dir / "ObsToSeries.ini"),
            "&AMeDAS_Parameter\nOutput_Folder = '../mine/',\n/\n");
  EXPECT_FALSE(EnsureObsToSeriesIni(dir / "missing/"));
  EXPECT_FALSE(EnsureObsToSeriesIni(""));
}

TEST(ObsToSeriesIni, FoldersRelativeToTheFileAndBackAgain) {
  tt::TempDir dir;
  const std::string path = dir / "Library/AMeDAS_TS/ObsToSeries.ini";
  tt::write_file(path, "");
  ObsToSeriesSettings s;
  s.m_strDataFolder = dir / "Library/AMeDAS_TS/data/";
  s.m_nBrowseFolder = 5;       // any non-zero value is written as 1
  s.m_strIndexFolder = "   ";  // blanks only: two quotes
  s.m_strOutputFolder = dir / "Library/out/";
  ASSERT_TRUE(WriteObsToSeriesIni(path, s));
  const std::string text = tt::read_file(path);
  EXPECT_NE(text.find("AMeDAS_Data_Folder = './data/',\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Browse_Folder = 1,"), std::string::npos);
  EXPECT_NE(text.find("Index_Folder = '',\n"), std::string::npos);
  EXPECT_NE(text.find("Output_Folder = '../out/',\n"), std::string::npos);
  // The tool reads the folders back against the file's folder (a resolved
  // path has no trailing '/').
  NamelistFile file;
  ASSERT_TRUE(file.Open(path));
  const std::string base = SplitFolderAndFileName(path).folder;
  EXPECT_EQ(
      ResolveRelativePath(ReadNamelistValue(file, "AMeDAS_Parameter", "AMeDAS_Data_Folder"), base),
      dir / "Library/AMeDAS_TS/data");
  EXPECT_EQ(ResolveRelativePath(ReadNamelistValue(file, "AMeDAS_Parameter", "Output_Folder"), base),
            dir / "Library/out");
  EXPECT_EQ(ReadNamelistValue(file, "AMeDAS_Parameter", "NoneCreateSiteFolder"), "0");

  // A folder on another drive is written as it stands.
  s.m_strDataFolder = "D:\\AMeDAS";
  ASSERT_TRUE(WriteObsToSeriesIni(path, s));
  EXPECT_NE(tt::read_file(path).find("AMeDAS_Data_Folder = 'D:\\AMeDAS',\n"), std::string::npos);
  EXPECT_FALSE(WriteObsToSeriesIni(dir / "missing/ObsToSeries.ini", s));
}

}  // namespace
}  // namespace tg::gui
