/*
 * Exercises writing, reading, opening and saving project files, using real files in a temporary
 * folder. The first tests fix the text layout and what odd or refused input reads as; the later
 * ones go through OpenProject and SaveProject, which also involve the settings file and a
 * CaseData.tvi in the folder of each case. TwoAndOne supplies a sample project, and ProjectFolder
 * the case roots that must exist before a save. Several failure tests check what is left in memory
 * or on disk besides the result.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/case_file.h"
#include "gui/foundation/core/project_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

CaseData NamedCase(const std::string& name) {
  CaseData c;
  c.CaseName = name;
  return c;
}

// Unequal list sizes make a mix-up of the two lists or their counts show. 東京 carries non-ASCII
// text through the file content and, in the save test, through a folder name.
ProjectData TwoAndOne() {
  ProjectData p;
  p.Title = "Harbour";
  p.TyphoonCases = {NamedCase("EtV1"), NamedCase("東京")};
  p.OffshoreCases = {NamedCase("Sea")};
  return p;
}

// The project file's layout line by line.
TEST(ProjectFile, Layout) {
  tt::TempDir dir;
  const std::string path = dir / "p.tgp";
  ASSERT_TRUE(WriteProjectFile(path, TwoAndOne()));
  // Compares the whole file, so a changed blank line or trailing comma fails too. Labels count
  // from 1 in the file and from 0 in the vectors: Case(2) comes back as TyphoonCases[1].
  EXPECT_EQ(tt::read_file(path),
            "!=== TALVEN Gale Project File ===\n"
            "\n"
            "&General\n"
            "Title = 'Harbour',\n"
            "CaseNum = 2,\n"
            "OfsCaseNum = 1,\n"
            "/\n"
            "\n"
            "&TyphoonCase\n"
            "Case(1).Label = 'EtV1',\n"
            "Case(2).Label = '東京',\n"
            "/\n"
            "\n"
            "&TyphoonOfsCase\n"
            "Case(1).Label = 'Sea',\n"
            "/\n");

  ProjectData r;
  ASSERT_TRUE(ReadProjectFile(path, r));
  EXPECT_EQ(r.Title, "Harbour");
  ASSERT_EQ(r.TyphoonCases.size(), 2u);
  EXPECT_EQ(r.TyphoonCases[1].CaseName, "東京");
  ASSERT_EQ(r.OffshoreCases.size(), 1u);
  EXPECT_EQ(r.OffshoreCases[0].CaseName, "Sea");
}

TEST(ProjectFile, NoCasesWritesEmptyGroupsAndReadsBackEmpty) {
  tt::TempDir dir;
  const std::string path = dir / "p.tgp";
  ProjectData p;
  p.Title = "Empty, but titled";
  ASSERT_TRUE(WriteProjectFile(path, p));
  EXPECT_EQ(tt::read_file(path),
            "!=== TALVEN Gale Project File ===\n\n&General\nTitle = 'Empty, but titled',\n"
            "CaseNum = 0,\nOfsCaseNum = 0,\n/\n\n&TyphoonCase\n/\n\n&TyphoonOfsCase\n/\n");
  // Reads into a filled project, so a title or cases left over from before would fail the checks
  // below: a read replaces, it does not merge.
  ProjectData r = TwoAndOne();
  ASSERT_TRUE(ReadProjectFile(path, r));
  EXPECT_EQ(r.Title, "Empty, but titled");
  EXPECT_TRUE(r.TyphoonCases.empty());
  EXPECT_TRUE(r.OffshoreCases.empty());
}

// Hand-written project files and what they read as.
TEST(ProjectFile, ReadingHandWrittenFiles) {
  struct Case {
    const char* name;
    const char* text;
    bool ok;
    const char* title;
    std::vector<std::string> typhoon;
    std::size_t offshore;
  };
  // In rows with ok false the last three fields are not looked at. Elsewhere 新規 is the title a
  // read gives when the file has none or a blank one. In the three-case row CaseNum, not the
  // labels, sets the list size, so the missing Case(2) reads as an empty name.
  const Case cases[] = {
      {"header as written",
       "!=== TALVEN Gale Project File ===\n&General\nTitle = 'T',\n/\n",
       true,
       "T",
       {},
       0},
      {"header without the !",
       "=== TALVEN Gale Project File ===\n&General\nTitle = 'T',\n/\n",
       true,
       "T",
       {},
       0},
      {"header inside a longer line", "x=== TALVEN Gale Project File ===x\n", true, "新規", {}, 0},
      {"header missing",
       "! TALVEN Gale Project File\n&General\nTitle = 'T',\n/\n",
       false,
       "",
       {},
       0},
      {"header on the second line", "\n!=== TALVEN Gale Project File ===\n", false, "", {}, 0},
      {"empty file", "", false, "", {}, 0},
      {"empty quoted title keeps the default",
       "!=== TALVEN Gale Project File ===\n&General\nTitle = '',\n/\n",
       true,
       "新規",
       {},
       0},
      {"blank quoted title keeps the default",
       "!=== TALVEN Gale Project File ===\n&General\nTitle = '   ',\n/\n",
       true,
       "新規",
       {},
       0},
      {"three cases, labels of the first and third",
       "!=== TALVEN Gale Project File ===\n&General\nCaseNum = 3,\n/\n"
       "&TyphoonCase\nCase(1).Label = 'A',\nCase(3).Label = 'C',\n/\n",
       true,
       "新規",
       {"A", "", "C"},
       0},
      {"a count below 1 gives no cases",
       "!=== TALVEN Gale Project File ===\n&General\nCaseNum = -2,\nOfsCaseNum = 0,\n/\n",
       true,
       "新規",
       {},
       0},
      {"offshore cases without labels",
       "!=== TALVEN Gale Project File ===\n&General\nOfsCaseNum = 2,\n/\n",
       true,
       "新規",
       {},
       2},
      {"exactly the limit",
       "!=== TALVEN Gale Project File ===\n&General\nOfsCaseNum = 1000,\n/\n",
       true,
       "新規",
       {},
       1000},
  };
  tt::TempDir dir;
  const std::string path = dir / "p.tgp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::write_file(path, c.text);
    ProjectData p;
    // A title that no row expects: it must survive a refused read, and an accepted read must
    // replace it even when the file has no Title.
    p.Title = "before";
    ASSERT_EQ(ReadProjectFile(path, p), c.ok);
    if (!c.ok) {
      EXPECT_EQ(p.Title, "before");
      continue;
    }
    EXPECT_EQ(p.Title, c.title);
    ASSERT_EQ(p.TyphoonCases.size(), c.typhoon.size());
    for (std::size_t i = 0; i < c.typhoon.size(); ++i)
      EXPECT_EQ(p.TyphoonCases[i].CaseName, c.typhoon[i]);
    EXPECT_EQ(p.OffshoreCases.size(), c.offshore);
  }
}

// A count above 1000 would size the case lists from the file: refused with a
// coded error naming the file, the project untouched.
TEST(ProjectFile, CaseCountAboveTheLimitIsRefused) {
  tt::TempDir dir;
  const std::string path = dir / "p.tgp";
  // 1001 is the first count past the limit, next to the 1000 accepted above. 99999999999 exceeds
  // the largest 32-bit integer, 2147483647, and must be refused rather than wrap round to some
  // smaller count.
  for (const char* body : {"CaseNum = 1001,\n", "OfsCaseNum = 99999999999,\n"}) {
    SCOPED_TRACE(body);
    tt::write_file(path,
                   std::string("!=== TALVEN Gale Project File ===\n&General\n") + body + "/\n");
    ProjectData p = TwoAndOne();
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadProjectFile(path, p, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), tg::kErrorRead);
    EXPECT_NE(std::string(error->what()).find("p.tgp"), std::string::npos);
    EXPECT_EQ(p.TyphoonCases.size(), 2u);
  }
}

// A file that is not there gives kErrorNotFound, distinct from the kErrorRead of a file whose
// content is refused.
TEST(ProjectFile, MissingFileIsRefused) {
  tt::TempDir dir;
  ProjectData p;
  std::optional<tg::Error> error;
  EXPECT_FALSE(ReadProjectFile(dir / "none.tgp", p, &error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), tg::kErrorNotFound);
}

// A project folder with the case roots in place, as a new project has them.
struct ProjectFolder {
  // Members are initialised in the order declared: folder is built from dir and path from folder,
  // so they must keep this order.
  tt::TempDir dir;
  std::string folder = dir / "proj/";
  std::string path = folder + "p.tgp";
  ProjectFolder() {
    // The .keep files matter only for the folders that come into being with them; SaveProject
    // makes a case's own folder but not the root above it.
    tt::write_file(folder + "Project/EtV/.keep", "");
    tt::write_file(folder + "Project/Offshore/.keep", "");
  }
};

TEST(ProjectFile, OpenWithoutSettingsFileGivesTheDefaults) {
  ProjectFolder f;
  ASSERT_TRUE(WriteProjectFile(f.path, TwoAndOne()));
  ProjectData p;
  ProjectSettings s;
  // Both fields start away from their defaults, false and 2.6, so the checks below prove that
  // opening resets the settings when there is no settings file, instead of leaving them alone.
  s.IsCalcWCD = true;
  s.sigma_speed = 9.0;
  ASSERT_TRUE(OpenProject(f.path, p, s, {}));
  EXPECT_EQ(p.Folder, f.folder);
  EXPECT_EQ(p.FileName, "p.tgp");
  EXPECT_EQ(p.TyphoonCases.size(), 2u);
  EXPECT_FALSE(s.IsCalcWCD);
  EXPECT_EQ(s.sigma_speed, 2.6);
}

TEST(ProjectFile, FailedOpenLeavesProjectAndSettings) {
  ProjectFolder f;
  tt::write_file(f.path, "not a project\n");
  ProjectData p = TwoAndOne();
  ProjectSettings s;
  s.sigma_ratio = 0.5;
  EXPECT_FALSE(OpenProject(f.path, p, s, {}));
  EXPECT_EQ(p.Title, "Harbour");
  EXPECT_EQ(s.sigma_ratio, 0.5);
}

TEST(ProjectFile, SaveWritesCasesSettingsAndProject) {
  ProjectFolder f;
  ProjectData p = TwoAndOne();
  p.Folder = f.folder;
  ProjectSettings s;
  s.IsCalcWCD = true;
  ASSERT_TRUE(SaveProject(p, f.path, s));
  EXPECT_TRUE(tt::exists(f.folder + "Project/EtV/EtV1/CaseData.tvi"));
  EXPECT_TRUE(tt::exists(f.folder + "Project/EtV/東京/CaseData.tvi"));
  const std::string offshore = tt::read_file(f.folder + "Project/Offshore/Sea/CaseData.tvi");
  EXPECT_NE(offshore.find("Offshore"), std::string::npos);
  ProjectSettings r;
  ASSERT_EQ(ReadProjectSettings(f.folder + "ProjectSettings.tgenv", r), 1);
  EXPECT_TRUE(r.IsCalcWCD);
  ProjectData back;
  ASSERT_TRUE(ReadProjectFile(f.path, back));
  EXPECT_EQ(back.TyphoonCases.size(), 2u);
}

// The first case folder cannot be made (its root is missing): nothing at all
// is written.
TEST(ProjectFile, SaveWithoutTheCaseRootWritesNothing) {
  tt::TempDir dir;
  const std::string folder = dir / "proj/";
  // Makes proj/ itself but no Project/EtV inside it, so the save fails on the missing case root
  // and not on a missing project folder.
  tt::write_file(folder + ".keep", "");
  ProjectData p = TwoAndOne();
  p.Folder = folder;
  std::optional<tg::Error> error;
  EXPECT_FALSE(SaveProject(p, folder + "p.tgp", ProjectSettings(), &error));
  EXPECT_TRUE(error);
  EXPECT_FALSE(tt::exists(folder + "p.tgp"));
  EXPECT_FALSE(tt::exists(folder + "ProjectSettings.tgenv"));
}

// An empty or unsafe case name would put CaseData.tvi into the case root or
// outside it: the save is refused before any file is written, naming the case.
TEST(ProjectFile, SaveRefusesCaseWithoutSafeFolderName) {
  // As folder names, the empty one and . mean the root itself, .. means its parent, and the last
  // two lead into a nested folder, the backslash being a separator on Windows.
  for (const char* name : {"", "..", ".", "a/b", "a\\b"}) {
    SCOPED_TRACE(name);
    ProjectFolder f;
    ProjectData p = TwoAndOne();
    p.Folder = f.folder;
    // Goes in behind Sea, hence "offshore case 2" in the message. The three cases before it have
    // good names, so a save that checked each name only at its turn would already have written
    // EtV1.
    p.OffshoreCases.push_back(NamedCase(name));
    std::optional<tg::Error> error;
    EXPECT_FALSE(SaveProject(p, f.path, ProjectSettings(), &error));
    ASSERT_TRUE(error);
    EXPECT_NE(std::string(error->what()).find("offshore case 2"), std::string::npos);
    EXPECT_FALSE(tt::exists(f.folder + "Project/EtV/EtV1/CaseData.tvi"));
    EXPECT_FALSE(tt::exists(f.folder + "Project/EtV/CaseData.tvi"));
    EXPECT_FALSE(tt::exists(f.folder + "Project/CaseData.tvi"));
    EXPECT_FALSE(tt::exists(f.path));
  }
}

// A settings file that cannot be written fails the save, naming the file;
// the project file is still written.
TEST(ProjectFile, SaveReportsUnwritableSettingsFile) {
  ProjectFolder f;
  tt::write_file(f.folder + "ProjectSettings.tgenv/.keep", "");  // a folder in the way
  ProjectData p = TwoAndOne();
  p.Folder = f.folder;
  std::optional<tg::Error> error;
  EXPECT_FALSE(SaveProject(p, f.path, ProjectSettings(), &error));
  ASSERT_TRUE(error);
  EXPECT_NE(std::string(error->what()).find("ProjectSettings.tgenv"), std::string::npos);
  // False from SaveProject therefore does not imply an unchanged disk, unlike the refusals tested
  // above.
  EXPECT_TRUE(tt::exists(f.path));
}

}  // namespace
}  // namespace tg::gui
