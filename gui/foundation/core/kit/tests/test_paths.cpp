#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/paths.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::gui {
namespace {

struct PathCase {
  std::string path, base, expected;
};

TEST(MakeRelativePath, Table) {
  const std::vector<PathCase> cases = {
      // The format's examples, with '/' for '\'.
      {"/Proj/B/x.txt", "/Proj/A/", "../B/x.txt"},
      {"/Proj/Sub/f.txt", "/Proj/", "./Sub/f.txt"},
      {"/Proj", "/Proj/A/", "../../Proj"},
      {"D:/x", "C:/Proj/", "D:/x"},  // another drive: unchanged
      {"C:\\Proj\\B\\x.txt", "C:\\Proj\\A\\", "../B/x.txt"},
      {"c:/Proj/x", "C:/Proj/", "c:/Proj/x"},  // drive letters compare with case
      {"/Proj/", "/Proj/", "./"},              // the base itself
      {"/Proj/f.txt", "/Proj/", "./f.txt"},
      // A base without trailing '/' is a folder all the same.
      {"/Proj/f.txt", "/Proj", "./f.txt"},
      {"/Proj/A/B/f.txt", "/Proj/A", "./B/f.txt"},
      {"  /Proj/f.txt ", " /Proj/ ", "./f.txt"},  // both trimmed
      {"", "/Proj/", ""},
      {"./x.txt", "/Proj/", "./x.txt"},  // relative: unchanged
      {"Data/x.txt", "/Proj/", "Data/x.txt"},
      {"/Proj/x.txt", "", "/Proj/x.txt"},       // no base
      {"/Proj/x.txt", "Proj/", "/Proj/x.txt"},  // a relative base shares no root
      // Nothing shared below the root (another mount): absolute, as another drive.
      {"/mnt/data/x", "/home/u/proj/", "/mnt/data/x"},
      {"/other/x.txt", "/Proj/A/", "/other/x.txt"},
      {"/x.txt", "/Proj/", "/x.txt"},
      {"/home/v/data/x", "/home/u/proj/", "../../v/data/x"},
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(MakeRelativePath(c.path, c.base), c.expected) << c.path << " against " << c.base;
}

TEST(MakeRelativePath, SiblingFolderWithCommonPrefixIsNotTheBase) {
  // Compared by characters, the shared text "/Proj" made the sibling folder
  // look like the base ("./f.txt").
  EXPECT_EQ(MakeRelativePath("/P/Proj2/f.txt", "/P/Proj/"), "../Proj2/f.txt");
  EXPECT_EQ(MakeRelativePath("C:/Proj2/f.txt", "C:/Proj/"), "../Proj2/f.txt");
}

TEST(ResolveRelativePath, Table) {
  const std::vector<PathCase> cases = {
      {"../../x/y.tpk", "/A/B/C", "/A/x/y.tpk"},
      {"..\\..\\x\\y.tpk", "/A/B/C/", "/A/x/y.tpk"},
      {"./r.txt", "/A/", "/A/r.txt"},
      {".\\r.txt", "/A", "/A/r.txt"},
      {"./", "/A/B/", "/A/B/"},
      {"../", "/A/B/", "/A/"},
      {"./a/../b", "/A/", "/A/b"},
      {"../x/../../y", "/A/B/", "/y"},
      {"Data/x.txt", "/A/", ""},  // no leading dot component
      {"", "/A/", ""},
      {"/abs/x.txt", "/A/", "/abs/x.txt"},  // absolute: unchanged
      {"\\abs\\x.txt", "/A/", "/abs/x.txt"},
      {"C:\\x.txt", "/A/", "C:\\x.txt"},  // a drive letter: as given
      {"../../x/y.tpk", "C:\\A\\B\\C", "C:/A/x/y.tpk"},
      {"./r.txt", "\\\\server\\share\\", "/server/share/r.txt"},  // "\\" collapses
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(ResolveRelativePath(c.path, c.base), c.expected) << c.path << " against " << c.base;
}

TEST(ResolveRelativePath, ClimbingAboveTheRootGivesNothing) {
  EXPECT_EQ(ResolveRelativePath("../x", "/A/"), "/x");
  EXPECT_EQ(ResolveRelativePath("../../../x", "/A/"), "");  // was "x" alone
  EXPECT_EQ(ResolveRelativePath("../../x", "C:/A/"), "");
}

TEST(MakeAbsolutePath, ByTextWithoutChangingTheCurrentFolder) {
  const std::string cwd = tg::current_folder();
  const std::vector<PathCase> cases = {
      {"../x.txt", "/A/B/", "/A/x.txt"},
      {"", "/A/B/", "/A/B"},  // the base without trailing '/'
      {"", "/", "/"},
      {"x.txt", "/missing/base", "/missing/base/x.txt"},  // a missing base is still the base
      {"/A/./B/../c/", "/Z/", "/A/c/"},                   // absolute: normalised, '/' kept
      {"../../../x", "/A/", "/x"},                        // ".." at the root stays there
      {" sub\\f.txt ", " /A/ ", "/A/sub/f.txt"},
      {"C:\\x.txt", "/A/", "C:/x.txt"},  // a drive letter: only '/' for '\'
      {"C:\\data\\x", "", "C:/data/x"},
      {"x.txt", "rel/", cwd + "rel/x.txt"},
      {"a/../b", "", cwd + "b"},
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(MakeAbsolutePath(c.path, c.base), c.expected) << c.path << " against " << c.base;
  EXPECT_EQ(GetShortFullPath("a/./b/../c"), cwd + "a/c");
  EXPECT_EQ(tg::current_folder(), cwd);
}

// A case folder named as ".", "./" or with "." and ".." inside (a tool run in
// the case folder) is the same folder: a stored "../" climbs out of the case,
// never out of a "." component.
TEST(MakeAbsolutePath, DotComponentsOfTheBaseAreTheFolderItself) {
  const std::string db = "../../../Library/Typhoon_DB/db.tgdb";
  const std::string want = "/P/Library/Typhoon_DB/db.tgdb";
  for (const char* base : {"/P/Project/EtV/Case", "/P/Project/EtV/Case/", "/P/Project/EtV/Case/.",
                           "/P/Project/EtV/Case/./", "/P/./Project/EtV/./Case/",
                           "/P/Project/x/../EtV/Case/", "/P/Project/EtV/Case/sub/..",
                           "//P//Project/EtV/Case//"}) {
    EXPECT_EQ(MakeAbsolutePath(db, base), want) << base;
    EXPECT_EQ(ResolveRelativePath(db, base), want) << base;
    EXPECT_EQ(MakeAbsolutePath("./x.txt", base), "/P/Project/EtV/Case/x.txt") << base;
  }
  // The forms a user types for the current folder.
  const std::string cwd = tg::current_folder();  // ends in '/'
  const std::string here = cwd.size() > 1 ? cwd.substr(0, cwd.size() - 1) : cwd;
  for (const char* form : {".", "./", "", "./.", "sub/..", "./sub/../"})
    EXPECT_EQ(tg::with_trailing_slash(GetShortFullPath(form)), cwd) << '"' << form << '"';
  EXPECT_EQ(GetShortFullPath("."), here);
  EXPECT_EQ(MakeAbsolutePath(".", "/A/B/"), "/A/B");
  EXPECT_EQ(MakeAbsolutePath("..", "/A/B/./"), "/A");
  EXPECT_EQ(MakeAbsolutePath("../", "/A/B/."), "/A/");
}

TEST(PathParts, SplitAndFolderName) {
  struct Case {
    std::string path, drive, folder, name, extension;
  };
  const std::vector<Case> cases = {
      {"C:\\Proj\\Data\\x.txt", "C:", "/Proj/Data/", "x", ".txt"},
      {"/a/b.tar.gz", "", "/a/", "b.tar", ".gz"},
      {"/a/.hidden", "", "/a/", "", ".hidden"},
      {"noext", "", "", "noext", ""},
      {"/a/dir.d/file", "", "/a/dir.d/", "file", ""},
      {"/a/b/", "", "/a/b/", "", ""},
  };
  for (const Case& c : cases) {
    const PathParts p = SplitPathParts(c.path);
    EXPECT_EQ(p.drive, c.drive) << c.path;
    EXPECT_EQ(p.folder, c.folder) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
    EXPECT_EQ(p.extension, c.extension) << c.path;
  }
  const FolderAndFileName f = SplitFolderAndFileName("/p/Library/AMeDAS_TS/ObsToSeries.ini");
  EXPECT_EQ(f.folder, "/p/Library/AMeDAS_TS/");
  EXPECT_EQ(f.fileName, "ObsToSeries.ini");
  EXPECT_EQ(SplitFolderAndFileName("C:x.txt").folder, "C:");
  EXPECT_EQ(SplitFolderAndFileName("x.txt").folder, "");
}

TEST(IsValidPathText, RejectsSeparatorsWildcardsAndInvalidCharacters) {
  for (const char* bad :
       {"a\\b", "a/b", "a:b", "a*", "a?", "<a", "a>", "a|b", "\"a\"", "a\tb", "\x01"})
    EXPECT_FALSE(IsValidPathText(bad)) << bad;
  EXPECT_TRUE(IsValidPathText(""));
  EXPECT_TRUE(IsValidPathText("Site-1 (east)_v2.txt"));
}

TEST(IsValidPathText, JapaneseCharactersWhoseSecondByteWasABackslashPass) {
  // 表 ソ 能 予 end in 0x5C in code page 932; checked by character they pass.
  EXPECT_TRUE(IsValidPathText("表 ソ 能 予"));
  EXPECT_TRUE(IsValidPathText("地点フォルダー"));
}

TEST(IsAbsolutePath, RootOrDriveLetter) {
  for (const char* yes : {"/x", "\\x", "C:x", "c:/x", "/"}) EXPECT_TRUE(IsAbsolutePath(yes)) << yes;
  for (const char* no : {"x", "./x", "../x", "", "1:x", ":x"})
    EXPECT_FALSE(IsAbsolutePath(no)) << no;
}

TEST(DocumentsFolder, SetByTheQtLayer) {
  SetMyDocumentsFolder("/home/user/Documents/");
  EXPECT_EQ(GetMyDocumentsFolder(), "/home/user/Documents");
  EXPECT_EQ(GetDefaultProjectFolder(), "/home/user/Documents");
  SetMyDocumentsFolder("");
  EXPECT_EQ(GetMyDocumentsFolder(), "");
}

}  // namespace
}  // namespace tg::gui
