// The project folder layout and the rules of the new-project and
// typhoon-database dialogs.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/project/project_layout.h"

namespace tg::gui {
namespace {

namespace fs = std::filesystem;

TEST(ProjectLayout, EnsureProjectFoldersMakesTheFiveFolders) {
  tg::testing::TempDir dir;
  tg::gui::ScriptedUiService ui;
  const std::string root = dir / "p/";
  fs::create_directories(root + "project");  // found without regard to case
  ASSERT_TRUE(EnsureProjectFolders(root, ui));
  EXPECT_TRUE(ui.calls().empty());
  // Proves that no second folder was made beside "project". This relies on a file system that
  // tells upper and lower case apart.
  EXPECT_FALSE(fs::exists(root + "Project"));
  for (const char* f : {"project/EtV", "Library", "Library/Typhoon_DB", "Library/WS_Ratio"})
    EXPECT_TRUE(fs::is_directory(root + f)) << f;
}

// The project folders are made before the library ones, so a blocked Library leaves Project/EtV
// behind. The single recorded call shows that the work ends there, with no further message for the
// folders below Library.
TEST(ProjectLayout, EnsureProjectFoldersStopsAtTheFirstFolderItCannotMake) {
  tg::testing::TempDir dir;
  const std::string root = dir / "p/";
  fs::create_directories(root);
  // The temporary stream closes at the end of this statement, so the file is in place before the
  // folders are made.
  std::ofstream(root + "Library") << "a file where a folder belongs";
  tg::gui::ScriptedUiService ui;
  ui.ExpectMessage();
  EXPECT_FALSE(EnsureProjectFolders(root, ui));
  ASSERT_EQ(ui.calls().size(), 1u);
  EXPECT_EQ(ui.calls()[0].text, "Error. Access denied to library folder.\n[" + root + "Library/]");
  EXPECT_TRUE(fs::is_directory(root + "Project/EtV"));  // made before the failure, kept

  tg::gui::ScriptedUiService ui2;
  ui2.ExpectMessage();
  // The root itself does not exist here. Missing parents are not created, so the very first
  // folder, Project/, already fails.
  EXPECT_FALSE(EnsureProjectFolders(root + "missing/deeper/", ui2));
  EXPECT_EQ(ui2.calls().at(0).text,
            "Error. Access denied to project data folder.\n[" + root + "missing/deeper/Project/]");
}

TEST(ProjectLayout, NewProjectPaths) {
  // Only the outer blanks go; the one between the words stays. A name of nothing but blanks or
  // tabs becomes "Untitled".
  EXPECT_EQ(EffectiveProjectName("  Tokyo Bay "), "Tokyo Bay");
  EXPECT_EQ(EffectiveProjectName(" \t "), "Untitled");
  struct Case {
    const char* folder;
    bool own;
    const char* file;
  };
  // With own set, the project gets a folder of its own name: "/f" and "n" give "/f/n/n.tgp".
  // Trailing slashes collapse to one, and an empty folder gives an empty path instead of one
  // relative to the working directory.
  const Case cases[] = {
      {"/f", false, "/f/n.tgp"},
      {"/f//", false, "/f/n.tgp"},
      {"/f", true, "/f/n/n.tgp"},
      {"", true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NewProjectFilePath(c.folder, "n", c.own), c.file) << c.folder;
  EXPECT_EQ(NewProjectFolder("/f/", "n", true), "/f/n/");
}

TEST(ProjectLayout, NearestExistingFolderWalksUpToRoot) {
  tg::testing::TempDir dir;
  const std::string base = dir / "b";
  fs::create_directories(base + "/a");
  EXPECT_EQ(NearestExistingFolder(base + "/a"), base + "/a");
  // An existing folder comes back as given, but a walk upwards cuts after a slash, so this result
  // ends in '/' and the one above does not.
  EXPECT_EQ(NearestExistingFolder(base + "/a/gone/deeper/"), base + "/a/");
  EXPECT_EQ(NearestExistingFolder("/no-such-top-folder-here/x"), "/");
  EXPECT_EQ(NearestExistingFolder("  "), "");
}

TEST(ProjectLayout, NewProjectStartsAtTheNearestExistingFolderThenHome) {
  tg::testing::TempDir dir;
  const std::string home = dir / "home";
  fs::create_directories(home + "/Documents");
  struct Case {
    std::string documents, expected;
  };
  const Case cases[] = {
      {home + "/Documents", home + "/Documents"},
      {home + "/Documents/", home + "/Documents"},
      {home + "/Gone/Documents", home},              // nearest existing ancestor
      {"/no-such-top-folder-here/Documents", home},  // only the root above it
      {"", home},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NewProjectStartFolder(c.documents, home), c.expected) << c.documents;
  // The start folder is returned without its trailing '/', so the one that ends dir.path() is
  // removed for the comparison. With home missing as well, the walk goes up from home to this
  // folder.
  const std::string top = dir.path().substr(0, dir.path().size() - 1);
  EXPECT_EQ(NewProjectStartFolder("", dir / "no-home"), top);
  EXPECT_EQ(NewProjectStartFolder("", ""), "/");
}

TEST(ProjectLayout, CompactPathCutsTheMiddle) {
  const std::string shortPath = "/home/user/p.tgp";
  EXPECT_EQ(CompactPath(shortPath, 69), shortPath);

  const std::string folder = "/home/user/" + std::string(120, 'x') + "/";
  // The full path has 11 + 120 + 1 + 11 = 143 characters. The 12 of "/Project.tgp" and the 3 dots
  // leave 84 of the 99 for the start.
  const std::string shown = CompactPath(folder + "Project.tgp", 99);
  EXPECT_EQ(shown.size(), 99u);
  EXPECT_EQ(shown.substr(0, 11), "/home/user/");
  EXPECT_NE(shown.find("..."), std::string::npos);
  EXPECT_EQ(shown.substr(shown.size() - 12), "/Project.tgp");

  // Characters, not bytes: each Japanese character counts one.
  std::string japanese = "/";
  for (int i = 0; i < 80; ++i) japanese += "台";
  const std::string cut = CompactPath(japanese + "/風.tgdb", 69);
  // Nine bytes are seven characters here, since 風 takes three bytes in UTF-8.
  EXPECT_EQ(cut.substr(cut.size() - 9), "/風.tgdb");
  EXPECT_EQ(cut.size(), 1u + 58 * 3 + 3 + 9);  // "/", 58 x "台", "...", "/風.tgdb": 69 characters
}

TEST(TyphoonDbPeriod, ChecksAgainstADatabaseOf1951To2010) {
  struct Case {
    int first, last;
    PeriodCheck check;
    int shownFirst, shownLast;  // after the check (swapped when it got that far)
  };
  // Years count inclusively: 1998 to 2007 is 2007 - 1998 + 1 = 10, the shortest length accepted.
  // Length alone is not enough, as the first row shows.
  const Case cases[] = {
      {1951, 1969, PeriodCheck::TooShort, 1951, 1969},  // nineteen years but ends before 1970
      {1998, 2007, PeriodCheck::Ok, 1998, 2007},        // exactly ten years
      {1999, 2007, PeriodCheck::TooShort, 1999, 2007},  // nine years
      {2007, 1961, PeriodCheck::Ok, 1961, 2007},        // given backwards, saved in order
      {2007, 2003, PeriodCheck::TooShort, 2003, 2007},  // swapped even when refused
      {1950, 2000, PeriodCheck::FirstUnavailable, 1950, 2000},
      {0, 2000, PeriodCheck::FirstUnavailable, 0, 2000},  // non-numeric text reads as 0
      {1961, 2011, PeriodCheck::LastUnavailable, 1961, 2011},
  };
  for (const auto& c : cases) {
    // The check may swap its arguments in place, so it works on copies and the table row stays
    // intact for the messages.
    int first = c.first;
    int last = c.last;
    EXPECT_EQ(CheckTyphoonDbPeriod(first, last, 1951, 2010), c.check) << c.first << "-" << c.last;
    EXPECT_EQ(first, c.shownFirst);
    EXPECT_EQ(last, c.shownLast);
  }
  // The fixed bounds hold even when the database reaches beyond them.
  int first = 1940, last = 2000;
  EXPECT_EQ(CheckTyphoonDbPeriod(first, last, 1900, 2100), PeriodCheck::FirstUnavailable);
  // Both years are set afresh because the call takes them by reference.
  first = 1961, last = 2041;
  EXPECT_EQ(CheckTyphoonDbPeriod(first, last, 1900, 2100), PeriodCheck::LastUnavailable);
}

}  // namespace
}  // namespace tg::gui
