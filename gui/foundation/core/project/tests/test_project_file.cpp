#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/project_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

CaseData NamedCase(const std::string& name) {
  CaseData c;
  c.CaseName = name;
  return c;
}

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
  ProjectData r = TwoAndOne();
  ASSERT_TRUE(ReadProjectFile(path, r));
  EXPECT_EQ(r.Title, "Empty, but titled");
  EXPECT_TRUE(r.TyphoonCases.empty());
  EXPECT_TRUE(r.OffshoreCases.empty());
}

// Hand-written project files and what they read as: CaseNum is required and
// every count must match its labels.
TEST(ProjectFile, ReadingHandWrittenFiles) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    const char* title;
    std::vector<std::string> typhoon;
    std::size_t offshore;
  };
  std::string limit =
      "!=== TALVEN Gale Project File ===\n&General\nCaseNum = 0,\n"
      "OfsCaseNum = 1000,\n/\n&TyphoonOfsCase\n";
  for (int i = 1; i <= 1000; ++i) limit += fmt::format("Case({}).Label = 'O{}',\n", i, i);
  limit += "/\n";
  const Case cases[] = {
      {"header as written",
       "!=== TALVEN Gale Project File ===\n&General\nTitle = 'T',\nCaseNum = 0,\n/\n",
       true,
       "T",
       {},
       0},
      {"header without the !",
       "=== TALVEN Gale Project File ===\n&General\nTitle = 'T',\nCaseNum = 0,\n/\n",
       true,
       "T",
       {},
       0},
      {"header inside a longer line and nothing else",
       "x=== TALVEN Gale Project File ===x\n",
       false,
       "",
       {},
       0},
      {"header missing",
       "! TALVEN Gale Project File\n&General\nTitle = 'T',\nCaseNum = 0,\n/\n",
       false,
       "",
       {},
       0},
      {"header on the second line", "\n!=== TALVEN Gale Project File ===\n", false, "", {}, 0},
      {"empty file", "", false, "", {}, 0},
      {"empty quoted title keeps the default",
       "!=== TALVEN Gale Project File ===\n&General\nTitle = '',\nCaseNum = 0,\n/\n",
       true,
       "新規",
       {},
       0},
      {"blank quoted title keeps the default",
       "!=== TALVEN Gale Project File ===\n&General\nTitle = '   ',\nCaseNum = 0,\n/\n",
       true,
       "新規",
       {},
       0},
      {"no CaseNum",
       "!=== TALVEN Gale Project File ===\n&General\nTitle = 'T',\n/\n",
       false,
       "",
       {},
       0},
      {"three cases, labels of the first and third",
       "!=== TALVEN Gale Project File ===\n&General\nCaseNum = 3,\n/\n"
       "&TyphoonCase\nCase(1).Label = 'A',\nCase(3).Label = 'C',\n/\n",
       false,
       "",
       {},
       0},
      {"three cases",
       "!=== TALVEN Gale Project File ===\n&General\nCaseNum = 3,\n/\n"
       "&TyphoonCase\nCase(1).Label = 'A',\nCase(2).Label = 'B',\nCase(3).Label = 'C',\n/\n",
       true,
       "新規",
       {"A", "B", "C"},
       0},
      {"a count below 0",
       "!=== TALVEN Gale Project File ===\n&General\nCaseNum = -2,\nOfsCaseNum = 0,\n/\n",
       false,
       "",
       {},
       0},
      {"offshore cases without labels",
       "!=== TALVEN Gale Project File ===\n&General\nCaseNum = 0,\nOfsCaseNum = 2,\n/\n",
       false,
       "",
       {},
       0},
      {"exactly the limit", limit, true, "新規", {}, 1000},
  };
  tt::TempDir dir;
  const std::string path = dir / "p.tgp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::write_file(path, c.text);
    ProjectData p;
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
  tt::TempDir dir;
  std::string folder = dir / "proj/";
  std::string path = folder + "p.tgp";
  ProjectFolder() {
    tt::write_file(folder + "Project/EtV/.keep", "");
    tt::write_file(folder + "Project/Offshore/.keep", "");
  }
};

TEST(ProjectFile, OpenWithoutSettingsFileGivesTheDefaults) {
  ProjectFolder f;
  ASSERT_TRUE(WriteProjectFile(f.path, TwoAndOne()));
  ProjectData p;
  ProjectSettings s;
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
  for (const char* name : {"", "..", ".", "a/b", "a\\b"}) {
    SCOPED_TRACE(name);
    ProjectFolder f;
    ProjectData p = TwoAndOne();
    p.Folder = f.folder;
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

// Two cases of one kind whose names differ only in ASCII case would share a
// folder on a file system that ignores case: the second would replace the
// first's case file. Refused before anything is written; the same name in
// the other kind is a different folder and is saved.
TEST(ProjectFile, SaveRefusesTwoCasesOfOneFolder) {
  ProjectFolder f;
  ProjectData p = TwoAndOne();
  p.Folder = f.folder;
  p.OffshoreCases.push_back(NamedCase("EtV1"));
  ASSERT_TRUE(SaveProject(p, f.path, ProjectSettings()));
  p.TyphoonCases.push_back(NamedCase("etv1"));
  std::optional<tg::Error> error;
  tt::TempDir other;
  p.Folder = other / "";
  EXPECT_FALSE(SaveProject(p, other / "p.tgp", ProjectSettings(), &error));
  ASSERT_TRUE(error);
  EXPECT_NE(std::string(error->what()).find("typhoon case 3"), std::string::npos);
  EXPECT_FALSE(tt::exists(other / "p.tgp"));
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
  EXPECT_TRUE(tt::exists(f.path));
}

// Every file under `folder`, by path relative to it, with its bytes.
std::vector<std::pair<std::string, std::string>> FolderFiles(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      files.emplace_back(std::filesystem::relative(e.path(), folder).string(),
                         tt::read_file(e.path().string()));
  std::sort(files.begin(), files.end());
  return files;
}

// The case-file keys of a record, as the case-file writer gives them.
std::string CaseFileText(const CaseData& c, const std::string& folder) {
  EXPECT_TRUE(WriteCaseFile(folder + "CaseData.tvi", c, 0));
  return tt::read_file(folder + "CaseData.tvi");
}

// The sample project opened, saved into a copy and opened again gives the
// same records; saving the copy once more changes no byte.
TEST(ProjectFile, SampleProjectOpenSaveOpen) {
  tt::TempDir dir;
  namespace fs = std::filesystem;
  fs::copy(tt::source_path("samples/project"), dir / "a", fs::copy_options::recursive);
  // Site C without ratio source in Gale5.tvi alone: the list cannot hold -1.
  const std::string gale5 = dir / "a/Project/EtV/Sample/Gale5.tvi";
  std::string text = tt::read_file(gale5);
  const std::string kind = "Site(3).ratio_file_type = 0";
  ASSERT_NE(text.find(kind), std::string::npos);
  text.replace(text.find(kind), kind.size(), "Site(3).ratio_file_type = -1");
  tt::write_file(gale5, text);
  std::vector<RoughnessClass> table;
  ASSERT_TRUE(
      ReadRoughnessTable(tt::source_path("gui/foundation/data/FlatRoughnessTable.ini"), table));
  ProjectData first;
  ProjectSettings firstSettings;
  ASSERT_TRUE(OpenProject(dir / "a/Sample.tgp", first, firstSettings, table));
  ASSERT_TRUE(SaveProject(first, dir / "a/Sample.tgp", firstSettings));
  const auto saved = FolderFiles(dir / "a");

  ProjectData second;
  ProjectSettings secondSettings;
  ASSERT_TRUE(OpenProject(dir / "a/Sample.tgp", second, secondSettings, table));
  ASSERT_TRUE(SaveProject(second, dir / "a/Sample.tgp", secondSettings));
  EXPECT_EQ(FolderFiles(dir / "a"), saved);

  EXPECT_EQ(second.Title, "Sample");
  ASSERT_EQ(second.TyphoonCases.size(), 1u);
  const CaseData& a = first.TyphoonCases[0];
  const CaseData& b = second.TyphoonCases[0];
  tt::write_file(dir / "x/.keep", "");
  EXPECT_EQ(CaseFileText(a, dir / "x/"), CaseFileText(b, dir / "x/"));
  // What only the other files carry: the sample's values.
  for (const CaseData* c : {&a, &b}) {
    EXPECT_EQ(c->TyphoonDb.Typhoon_DB_Path, dir / "typhoon-db/");
    EXPECT_EQ(c->TyphoonDb.Period_Beginning, 1961);
    EXPECT_EQ(c->Z0, 0.05);
    EXPECT_EQ(c->sigma_speed, 2.6);  // from Gale5.tvi
    EXPECT_EQ(c->sigma_ratio, 0.1);
    ASSERT_EQ(c->Sites.size(), 3u);
    EXPECT_EQ(c->Sites[2].ratio_file_type, -1);  // from Gale5.tvi; the list holds 0 or 1
    EXPECT_EQ(c->Sites[1].ratio_file, dir / "a/Project/EtV/Sample/SiteB.tpk");
  }
  EXPECT_EQ(secondSettings.sigma_speed, firstSettings.sigma_speed);
}

}  // namespace
}  // namespace tg::gui
