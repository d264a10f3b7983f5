// The settings file: exact text, round trip, the keys' defaults and the
// clipping flag's place after the first group.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "tools/obstoseries/core/obs_settings_file.h"

namespace {

using namespace tg::obs;
using tg::gui::ObsToSeriesSettings;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

TEST(SettingsFile, WrittenTextAndRoundTrip) {
  TempDir dir;
  const std::string path = dir / "Library/AMeDAS_TS/ObsToSeries.ini";
  // An empty file is put in place first, so saving has to replace existing contents.
  write_file(path, "");
  ObsToSeriesSettings s;
  // Folders are stored relative to the settings file's own folder. This one lies below it and
  // becomes './data/', while the output folder is reached by going up two levels, '../../out/'.
  s.m_strDataFolder = dir / "Library/AMeDAS_TS/data/";
  s.m_nBrowseFolder = 1;
  s.m_strIndexFolder = "";
  s.m_strOutputFolder = dir / "out/";
  s.m_nNoneCreateSiteFolder = 1;
  SurfClipSettings clip;
  clip.m_projectFolder = dir.path();
  clip.m_projectFileName = "P.tsp";
  clip.m_projectTitle = "タイトル";
  // The apostrophe is doubled in the file, as in a Fortran namelist, and must come back as a
  // single one when read.
  clip.m_caseName = "Case'1";
  clip.m_clip = true;
  ASSERT_TRUE(SaveObsToSeriesIni(s, path, &clip));
  EXPECT_EQ(read_file(path),
            "&AMeDAS_Parameter\n"
            "AMeDAS_Data_Folder = './data/',\n"
            "Browse_Folder = 1,\t! データフォルダーの直接指定時\"1\"\n"
            "Index_Folder = '',\n"
            "Output_Folder = '../../out/',\n"
            "\n"
            "NoneCreateSiteFolder = 1,\t! 地点フォルダーを作成しない場合\"1\"\n"
            "/\n"
            "IsClipTSurf = '.true.',\t! TALVEN Surfプロジェクトケースによるクリッピング\n"
            "/\n"
            "&TSurf_Parameter\n"
            "TSurf_Project_Folder = '../../',\n"
            "TSurf_Project_FName = 'P.tsp',\n"
            "TSurf_Project_Title = 'タイトル',\n"
            "TSurf_Case_Name = 'Case''1',\n"
            "/\n");

  ObsToSeriesSettings r;
  SurfClipSettings c;
  // Set beforehand to a value the file does not hold, to show that reading leaves it alone.
  c.m_caseIndex = 4;
  ASSERT_TRUE(ReadObsToSeriesIni(r, path, &c));
  EXPECT_EQ(r.m_strDataFolder, s.m_strDataFolder);
  EXPECT_EQ(r.m_nBrowseFolder, 1);
  EXPECT_EQ(r.m_strIndexFolder, "");  // empty stays empty: the index lies beside the data
  EXPECT_EQ(r.m_strOutputFolder, s.m_strOutputFolder);
  EXPECT_EQ(r.m_nNoneCreateSiteFolder, 1);
  EXPECT_TRUE(c.m_clip);
  EXPECT_EQ(c.m_projectFolder, dir.path());
  EXPECT_EQ(c.m_projectTitle, "タイトル");
  EXPECT_EQ(c.m_caseName, "Case'1");
  EXPECT_EQ(c.m_caseIndex, 4);  // not stored, not changed

  // Without a clipping record: one more "/" and nothing of the case.
  ASSERT_TRUE(SaveObsToSeriesIni(s, path, nullptr));
  // The last four characters are the two closing slashes. The longer text of the first save has
  // gone, so nothing of the case is left at the end.
  EXPECT_EQ(read_file(path).substr(read_file(path).size() - 4), "/\n/\n");
}

TEST(SettingsFile, KeysReadFromWindowsFilesAndDefaults) {
  TempDir dir;
  // In the output column, an empty text means that the key is not given and "/" stands for a
  // stored './'. The first case also shows that a Browse_Folder of 2 is read as 0, and that
  // Windows line ends and backslashes are accepted.
  struct Case {
    const char* text;
    int browse;
    bool clip;
    const char* output;  // relative to the file's folder
  } cases[] = {
      // The clipping flag after the first group's "/" is found ...
      {"&AMeDAS_Parameter\r\nBrowse_Folder = 2,\r\nOutput_Folder = '.\\out\\',\r\n/\r\n"
       "IsClipTSurf = '.TRUE.',\r\n/\r\n",
       0, true, "out/"},
      // ... but not inside the next group only.
      {"&AMeDAS_Parameter\r\nBrowse_Folder = 1,\r\n/\r\n/\r\n&TSurf_Parameter\r\n"
       "IsClipTSurf = '.true.',\r\n/\r\n",
       1, false, ""},
      // The engines' logical forms, quoted or not; other text is false.
      {"&AMeDAS_Parameter\nBrowse_Folder = 1,\nIsClipTSurf = 'T',\n/\n", 1, true, ""},
      {"&AMeDAS_Parameter\nIsClipTSurf = true,\n/\n", 0, true, ""},
      {"&AMeDAS_Parameter\nIsClipTSurf = '.F.',\n/\n", 0, false, ""},
      {"&AMeDAS_Parameter\nIsClipTSurf = 'maybe',\n/\n", 0, false, ""},
      // A last line without its line end.
      {"&AMeDAS_Parameter\nIsClipTSurf = '.true.',\n/", 0, true, ""},
      // The main program's default file.
      {"&AMeDAS_Parameter\nAMeDAS_Data_Folder = '',\nBrowse_Folder = 0,\nIndex_Folder = '',\n"
       "Output_Folder = './',\nNoneCreateSiteFolder = 1,\n/\n",
       0, false, "/"},
  };
  for (const Case& c : cases) {
    const std::string path = dir / "ObsToSeries.ini";
    write_file(path, c.text);
    // Fresh records for each case, so that no value can be left over from the one before.
    ObsToSeriesSettings s;
    SurfClipSettings clip;
    ASSERT_TRUE(ReadObsToSeriesIni(s, path, &clip));
    EXPECT_EQ(s.m_nBrowseFolder, c.browse) << c.text;
    EXPECT_EQ(clip.m_clip, c.clip) << c.text;
    // The TempDir path ends in '/', which is cut off here because a folder with no key comes back
    // without it.
    const std::string base = dir.path().substr(0, dir.path().size() - 1);
    // No key: the file's folder; "./": that folder with its '/'.
    const std::string output = std::string(c.output) == "/" ? dir.path() : dir / c.output;
    EXPECT_EQ(s.m_strOutputFolder, *c.output ? output : base) << c.text;
    EXPECT_EQ(s.m_strDataFolder, base) << c.text;
    EXPECT_EQ(s.m_strIndexFolder, "") << c.text;  // missing or '': no index folder of its own
    EXPECT_EQ(clip.m_projectFolder, base) << c.text;
  }
  // A file that is not there gives false and leaves the settings as they were. The clipping record
  // may be null.
  ObsToSeriesSettings untouched;
  untouched.m_strDataFolder = "/kept";
  EXPECT_FALSE(ReadObsToSeriesIni(untouched, dir / "missing.ini", nullptr));
  EXPECT_EQ(untouched.m_strDataFolder, "/kept");
}

// A clipping flag that is no logical value is told, naming file, key and line.
TEST(SettingsFile, ClippingFlagThatIsNoLogicalValueIsANote) {
  TempDir dir;
  const std::string path = dir / "ObsToSeries.ini";
  write_file(path, "&AMeDAS_Parameter\nBrowse_Folder = 0,\nIsClipTSurf = 'maybe',\n/\n");
  ObsToSeriesSettings s;
  SurfClipSettings clip;
  // Starts as true, so the false below must come from the reading and not from the default.
  clip.m_clip = true;
  tg::gui::ReadNotes notes;
  ASSERT_TRUE(ReadObsToSeriesIni(s, path, &clip, nullptr, &notes));
  EXPECT_FALSE(clip.m_clip);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], path +
                          ", line 3: IsClipTSurf = maybe is not a logical value (T, F, "
                          ".TRUE., .FALSE.): read as false");
}

// A refused file must change nothing: not the settings, not the clipping record and not the file
// itself.
TEST(SettingsFile, DamagedFilesAreRefusedNamingFileAndLine) {
  TempDir dir;
  const std::string path = dir / "ObsToSeries.ini";
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const std::string head = "&AMeDAS_Parameter\nAMeDAS_Data_Folder = 'data/',\n";
  const Case cases[] = {
      {"empty", "", 1},
      {"cut", head + "Browse_Folder = 1,\n", 3},
      {"non-numeric flag", head + "Browse_Folder = yes,\n/\n", 3},
      {"flag too large", head + "NoneCreateSiteFolder = 99999999999,\n/\n", 3},
  };
  for (const Case& c : cases) {
    write_file(path, c.text);
    ObsToSeriesSettings s;
    s.m_strDataFolder = "/kept";
    SurfClipSettings clip;
    clip.m_caseName = "kept";
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadObsToSeriesIni(s, path, &clip, &error)) << c.what;
    // Stops here when no error was set, because the next lines read through it.
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(error->code(), tg::kErrorRead) << c.what;
    const std::string text = error->what();
    EXPECT_NE(text.find(path), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find("line " + std::to_string(c.line)), std::string::npos)
        << c.what << ": " << text;
    EXPECT_EQ(s.m_strDataFolder, "/kept") << c.what;
    EXPECT_EQ(clip.m_caseName, "kept") << c.what;
    EXPECT_EQ(read_file(path), c.text) << c.what;
  }
}

TEST(SettingsFile, StringListFiveItemsALine) {
  std::string out;
  // Seven items make a line of five and a line of two. The second is indented by 8 spaces, the
  // width of "Files = ", and the last item has its comma as well.
  WriteNamelistStringList(out, "Files", {"a", "b", "c", "d", "e", "f", "g"});
  EXPECT_EQ(out,
            "Files = 'a', 'b', 'c', 'd', 'e',\n"
            "        'f', 'g',\n");
  std::string none;
  // An empty list writes nothing at all, not even the key.
  WriteNamelistStringList(none, "Files", {});
  EXPECT_EQ(none, "");
}

}  // namespace
