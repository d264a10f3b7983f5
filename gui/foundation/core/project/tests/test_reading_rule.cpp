// The reading rule on the desktop side: every file a project open reads (the
// project file, its settings, a case file, the typhoon-database information
// file and the design-site list it names) is read whole or refused with a
// coded error naming the file and the line, and a save after a refused read
// leaves every file on disk byte for byte.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/project/project_file.h"

namespace tg::gui {
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;

enum class File { Project, Settings, Database, Case, Sites };

const char* kCaseText =
    "!=== TALVEN Gale Casefile ===\n"              // 1
    "&General\n"                                   // 2
    "Description = 'A',\n"                         // 3
    "Base_Latitude = 35 39 29.1572,\n"             // 4
    "Base_Longitude = 139 44 28.8869,\n"           // 5
    "Height = 10.0,\n"                             // 6
    "DB_information_file = '../../../DB.tgdb',\n"  // 7
    "DesignSite_list_file = './Sites.txt',\n"      // 8
    "TDB_DataNum = 1,\n"                           // 9
    "/\n"                                          // 10
    "&Option\n"                                    // 11
    "Z0 = 0.05,\n"                                 // 12
    "L = 10000,\n"                                 // 13
    "/\n"                                          // 14
    "&TDB_List\n"                                  // 15
    "1, 1, 9918, 1999, 09, 20, 00, 00, 1999, 09, 25, 00, 00, "
    "1999, 09, 24, 06, 00, 1, 950.0, \"\"\n"  // 16
    "/\n";                                    // 17

const char* kDatabaseText =
    "&General\n"                   // 1
    "Typhoon_DB_Path = './db/'\n"  // 2
    "Period_Beginning = 1961\n"    // 3
    "Period_End = 2007\n"          // 4
    "/\n";                         // 5

const char* kSitesText =
    "&General\n"                         // 1
    "Z0 = 0.05\n"                        // 2
    "SiteNum = 2\n"                      // 3
    "Site(1).SiteName = 'S1'\n"          // 4
    "Site(1).Latitude = 35 39 30.0\n"    // 5
    "Site(1).Longitude = 139 44 30.0\n"  // 6
    "Site(1).Height = 10.0\n"            // 7
    "Site(2).SiteName = 'S2'\n"          // 8
    "Site(2).Latitude = 35 40 0.0\n"     // 9
    "Site(2).Longitude = 139 45 0.0\n"   // 10
    "Site(2).Height = 20.0\n"            // 11
    "/\n";                               // 12

// A project "P" with one case "A" of two sites; the project and settings
// files as their writers give them, so that a save writes them again as they
// are.
class Project {
 public:
  Project() {
    fs::create_directories(m_dir / "Project/EtV/A");
    fs::create_directories(m_dir / "db");
    ProjectData p;
    p.Title = "P";
    p.TyphoonCases.resize(1);
    p.TyphoonCases[0].CaseName = "A";
    EXPECT_TRUE(WriteProjectFile(Path(File::Project), p));
    ProjectSettings s;
    EXPECT_TRUE(WriteProjectSettings(Path(File::Settings), s));
    tt::write_file(Path(File::Database), kDatabaseText);
    tt::write_file(Path(File::Case), kCaseText);
    tt::write_file(Path(File::Sites), kSitesText);
  }
  std::string Path(File f) const {
    switch (f) {
      case File::Project:
        return m_dir / "P.tgp";
      case File::Settings:
        return m_dir / "ProjectSettings.tgenv";
      case File::Database:
        return m_dir / "DB.tgdb";
      case File::Case:
        return m_dir / "Project/EtV/A/CaseData.tvi";
      case File::Sites:
        return m_dir / "Project/EtV/A/Sites.txt";
    }
    return {};
  }
  // Every file below the project folder with its bytes.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(m_dir.path()))
      if (e.is_regular_file()) files[e.path().string()] = tt::read_file(e.path().string());
    return files;
  }

 private:
  tt::TempDir m_dir;
};

// Opens the project and, when it opens, saves it; the error that the open
// or the case's loading gave.
std::optional<tg::Error> OpenAndSave(const Project& files) {
  ProjectData project;
  ProjectSettings settings;
  std::optional<tg::Error> error;
  const std::string path = files.Path(File::Project);
  if (!OpenProject(path, project, settings, {}, &error)) return error;
  EXPECT_EQ(project.TyphoonCases.size(), 1u);  // the project keeps its entry
  if (project.TyphoonCases.empty()) return std::nullopt;
  std::optional<tg::Error> saveError;
  EXPECT_TRUE(SaveProject(project, path, settings, &saveError));
  return project.TyphoonCases[0].ReadError;
}

std::string Lines(const std::string& text, int count) {
  std::size_t at = 0;
  for (int i = 0; i < count && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}

struct Damage {
  const char* name;
  File file;
  std::string find;     // replaced by `replace`; empty: the whole text
  std::string replace;  // ignored when `keepLines` or `remove`
  int keepLines = -1;   // cut the file after this many lines
  bool remove = false;  // delete the file
  int code = 2;
  int line = 0;      // 0: no line expected
  std::string says;  // a part of the error text
};

TEST(ReadingRule, DamagedFilesAreRefusedNamingFileAndLineAndStayAsTheyAre) {
  const std::vector<Damage> damages = {
      // The project file: the project does not open.
      {"project missing", File::Project, {}, {}, -1, true, 1, 0, "P.tgp"},
      {"project empty", File::Project, {}, "", -1, false, 2, 1, "empty"},
      {"project cut", File::Project, {}, {}, 10, false, 2, 10, "cut"},
      {"CaseNum missing", File::Project, "CaseNum = 1,\n", "", -1, false, 2, 3, "no CaseNum"},
      {"CaseNum text", File::Project, "CaseNum = 1", "CaseNum = abc", -1, false, 2, 5, "abc"},
      {"CaseNum NaN", File::Project, "CaseNum = 1", "CaseNum = NaN", -1, false, 2, 5, "NaN"},
      {"CaseNum negative", File::Project, "CaseNum = 1", "CaseNum = -1", -1, false, 2, 5,
       "outside 0..1000"},
      {"CaseNum above limit", File::Project, "CaseNum = 1", "CaseNum = 1001", -1, false, 2, 5,
       "outside 0..1000"},
      {"CaseNum below labels", File::Project, "CaseNum = 1", "CaseNum = 0", -1, false, 2, 10,
       "Case(1).Label"},
      {"CaseNum above labels", File::Project, "CaseNum = 1", "CaseNum = 2", -1, false, 2, 9,
       "Case(2).Label"},
      // The settings file: the project does not open.
      {"settings empty", File::Settings, {}, "", -1, false, 2, 1, "empty"},
      {"settings cut", File::Settings, {}, {}, 6, false, 2, 6, "cut"},
      {"sigma text", File::Settings, "sigma_speed = 2.6", "sigma_speed = x", -1, false, 2, 5,
       "not a number"},
      {"sigma NaN", File::Settings, "sigma_speed = 2.6", "sigma_speed = nan", -1, false, 2, 5,
       "not a number"},
      {"sigma out of range", File::Settings, "sigma_ratio = 0.1", "sigma_ratio = 2", -1, false, 2,
       6, "outside"},
      // The case file: the project opens, the case is unreadable.
      {"case missing", File::Case, {}, {}, -1, true, 1, 0, "CaseData.tvi"},
      {"case empty", File::Case, {}, "\n\n", -1, false, 2, 2, "empty"},
      {"case cut in a row", File::Case, "1999, 09, 25", "1999", 16, false, 2, 16, "cut"},
      {"case cut after a group", File::Case, {}, {}, 10, false, 2, 10, "&Option is missing"},
      {"&General misspelt", File::Case, "&General", "&Generl", -1, false, 2, 2,
       "&General is missing: this line opens &Generl"},
      {"latitude missing", File::Case, "Base_Latitude = 35 39 29.1572,\n", "", -1, false, 2, 2,
       "Base_Latitude"},
      {"height text", File::Case, "Height = 10.0", "Height = abc", -1, false, 2, 6, "abc"},
      {"height NaN", File::Case, "Height = 10.0", "Height = NaN", -1, false, 2, 6, "NaN"},
      {"height negative", File::Case, "Height = 10.0", "Height = -5", -1, false, 2, 6, "-5"},
      {"Z0 zero", File::Case, "Z0 = 0.05", "Z0 = 0", -1, false, 2, 12, "Z0 = 0"},
      {"list count", File::Case, "TDB_DataNum = 1", "TDB_DataNum = 2", -1, false, 2, 9,
       "TDB_DataNum = 2"},
      {"row short", File::Case, ", 950.0, \"\"", "", -1, false, 2, 16, "fields"},
      {"row text", File::Case, "950.0", "high", -1, false, 2, 16, "high"},
      // A NUL byte: a name holding one would cut the file names made from it.
      {"NUL in the description", File::Case, "'A'", std::string("'A\0B'", 5), -1, false, 2, 3,
       "NUL"},
      {"NUL in the title", File::Project, "Title = 'P'", std::string("Title = 'P\0'", 12), -1,
       false, 2, 4, "NUL"},
      {"NUL in a site name", File::Sites, "'S2'", std::string("'S\0'", 4), -1, false, 2, 8, "NUL"},
      // The typhoon-database information file: the case is unreadable.
      {"database missing", File::Database, {}, {}, -1, true, 1, 0, "DB.tgdb"},
      {"database empty", File::Database, {}, "", -1, false, 2, 1, "empty"},
      {"database cut", File::Database, {}, {}, 4, false, 2, 4, "cut"},
      {"database folder missing", File::Database, "Typhoon_DB_Path = './db/'\n", "", -1, false, 2,
       1, "names no database folder"},
      {"period text", File::Database, "= 1961", "= 19x1", -1, false, 2, 3, "19x1"},
      // The design-site list: the case is unreadable.
      {"sites missing", File::Sites, {}, {}, -1, true, 1, 0, "Sites.txt"},
      {"sites empty", File::Sites, {}, "", -1, false, 2, 1, "empty"},
      {"sites cut inside a site", File::Sites, {}, {}, 9, false, 2, 9, "cut"},
      {"SiteNum missing", File::Sites, "SiteNum = 2\n", "", -1, false, 2, 1, "no SiteNum"},
      {"SiteNum text", File::Sites, "SiteNum = 2", "SiteNum = abc", -1, false, 2, 3, "abc"},
      {"SiteNum above limit", File::Sites, "SiteNum = 2", "SiteNum = 1001", -1, false, 2, 3,
       "outside 0..1000"},
      {"SiteNum above sites", File::Sites, "SiteNum = 2", "SiteNum = 3", -1, false, 2, 1,
       "Site(3).SiteName"},
      {"SiteNum below sites", File::Sites, "SiteNum = 2", "SiteNum = 1", -1, false, 2, 8,
       "Site(2).SiteName"},
      {"height NaN", File::Sites, "Height = 20.0", "Height = NaN", -1, false, 2, 11, "NaN"},
      {"latitude off the globe", File::Sites, "Latitude = 35 39 30.0", "Latitude = 95 0 0", -1,
       false, 2, 5, "globe"},
      {"latitude text", File::Sites, "Latitude = 35 40 0.0", "Latitude = 35 x 0", -1, false, 2, 9,
       "x"},
      {"site height missing", File::Sites, "Site(2).Height = 20.0\n", "", -1, false, 2, 1,
       "Site(2).Height"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    Project files;
    const std::string path = files.Path(d.file);
    if (d.remove) {
      fs::remove(path);
    } else if (d.keepLines >= 0) {
      tt::write_file(path, Lines(tt::read_file(path), d.keepLines));
    } else if (d.find.empty()) {
      tt::write_file(path, d.replace);
    } else {
      std::string text = tt::read_file(path);
      const std::size_t at = text.find(d.find);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, d.find.size(), d.replace);
      tt::write_file(path, text);
    }
    const auto before = files.Snapshot();
    const std::optional<tg::Error> error = OpenAndSave(files);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), d.code) << error->what();
    const std::string what = error->what();
    EXPECT_NE(what.find(fs::path(path).filename().string()), std::string::npos) << what;
    if (d.line > 0) EXPECT_EQ(error->line(), d.line) << what;
    EXPECT_NE(what.find(d.says), std::string::npos) << what;
    EXPECT_EQ(files.Snapshot(), before);
  }
}

// Forms the files are designed to allow open without an error: a last line
// without its line end, keys the readers do not use, logical values in the
// engines' forms. A logical that is no logical value reads as false and is
// told (file, key and line) with the reading notes.
TEST(ReadingRule, LenientFormsOpenAndAreTold) {
  struct Lenient {
    const char* name;
    File file;
    std::string find;  // empty: cut the final line end
    std::string replace;
    std::string note;  // a part of the one expected note; empty: no note
  };
  const std::vector<Lenient> cases = {
      {"project without final line end", File::Project, {}, {}, {}},
      {"settings without final line end", File::Settings, {}, {}, {}},
      {"case without final line end", File::Case, {}, {}, {}},
      {"database without final line end", File::Database, {}, {}, {}},
      {"sites without final line end", File::Sites, {}, {}, {}},
      {"IsCalcWCD = T", File::Settings, "IsCalcWCD = .false.", "IsCalcWCD = T", {}},
      {"IsCalcWCD = true", File::Settings, "IsCalcWCD = .false.", "IsCalcWCD = true", {}},
      {"IsCalcWCD = abc", File::Settings, "IsCalcWCD = .false.", "IsCalcWCD = abc",
       "ProjectSettings.tgenv, line 4: IsCalcWCD = abc is not a logical value"},
      {"L that is no number", File::Case, "L = 10000", "L = abc",
       "CaseData.tvi, line 13: L = abc is not a simulation length"},
      {"L negative", File::Case, "L = 10000", "L = -5", "line 13: L = -5"},
      {"key the reader does not use", File::Case, "L = 10000,\n", "L = 10000,\nWidth = abc,\n", {}},
      {"Modify = .F.", File::Case, "Height = 10.0,\n", "Height = 10.0,\nModify = .F.,\n", {}},
      {"Modify = yes", File::Case, "Height = 10.0,\n", "Height = 10.0,\nModify = yes,\n",
       "CaseData.tvi, line 7: Modify = yes is not a logical value"},
      {"use_specified_ymax = T",
       File::Sites,
       "Site(1).Height = 10.0\n",
       "Site(1).Height = 10.0\nSite(1).use_specified_ymax = T\n",
       {}},
  };
  for (const Lenient& c : cases) {
    SCOPED_TRACE(c.name);
    Project files;
    const std::string path = files.Path(c.file);
    std::string text = tt::read_file(path);
    if (c.find.empty()) {
      ASSERT_EQ(text.back(), '\n');
      text.pop_back();
    } else {
      const std::size_t at = text.find(c.find);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, c.find.size(), c.replace);
    }
    tt::write_file(path, text);

    ProjectData project;
    ProjectSettings settings;
    std::optional<tg::Error> error;
    ReadNotes notes;
    ASSERT_TRUE(OpenProject(files.Path(File::Project), project, settings, {}, &error, &notes))
        << error->what();
    ASSERT_EQ(project.TyphoonCases.size(), 1u);
    const CaseData& read = project.TyphoonCases[0];
    ASSERT_TRUE(IsCaseReadable(read)) << read.ReadError->what();
    EXPECT_EQ(read.Sites.size(), 2u);
    for (const std::string& n : read.LoadNotes) notes.push_back(n);
    if (c.note.empty()) {
      EXPECT_TRUE(notes.empty()) << notes.front();
    } else {
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_NE(notes[0].find(c.note), std::string::npos) << notes[0];
    }
    if (std::string(c.name).rfind("IsCalcWCD", 0) == 0)
      EXPECT_EQ(settings.IsCalcWCD, c.note.empty());
    if (std::string(c.name) == "Modify = yes") EXPECT_FALSE(read.Modify);
    if (std::string(c.name) == "use_specified_ymax = T")
      EXPECT_TRUE(read.Sites[0].use_specified_ymax);
  }
}

// The untouched fixture opens, reads every value and saves as it is.
TEST(ReadingRule, TheValidFixtureOpensAndSavesUnchanged) {
  Project files;
  const auto before = files.Snapshot();
  ProjectData project;
  ProjectSettings settings;
  std::optional<tg::Error> error;
  ASSERT_TRUE(OpenProject(files.Path(File::Project), project, settings, {}, &error));
  ASSERT_EQ(project.TyphoonCases.size(), 1u);
  const CaseData& c = project.TyphoonCases[0];
  ASSERT_TRUE(IsCaseReadable(c)) << c.ReadError->what();
  EXPECT_TRUE(c.LoadNotes.empty());
  ASSERT_EQ(c.Sites.size(), 2u);
  EXPECT_EQ(c.Sites[1].Height, 20.0);
  EXPECT_EQ(c.TDB_List.size(), 1u);
  EXPECT_EQ(c.TyphoonDb.Period_Beginning, 1961);
  EXPECT_TRUE(SaveProject(project, files.Path(File::Project), settings, &error));
  EXPECT_EQ(files.Snapshot().at(files.Path(File::Sites)), before.at(files.Path(File::Sites)));
}

// A database folder that does not exist leaves the case usable but is told.
TEST(ReadingRule, MissingDatabaseFolderIsANote) {
  Project files;
  tt::write_file(
      files.Path(File::Database),
      std::string(kDatabaseText).replace(std::string(kDatabaseText).find("./db/"), 5, "./gone/"));
  ProjectData project;
  ProjectSettings settings;
  ASSERT_TRUE(OpenProject(files.Path(File::Project), project, settings, {}));
  const CaseData& c = project.TyphoonCases.at(0);
  EXPECT_TRUE(IsCaseReadable(c));
  ASSERT_EQ(c.LoadNotes.size(), 1u);
  EXPECT_NE(c.LoadNotes[0].find("does not exist"), std::string::npos);
}

// Optional keys keep their defaults; numbers in the engines' forms (Fortran
// exponents) read, logicals in any case.
TEST(ReadingRule, CheckedValuesTakeTheEngineForms) {
  CheckedNamelist file;
  ASSERT_TRUE(file.SetText("&G\nA = 1.5d2\nB = .TRUE.\nN = 7,\n/\n", "f"));
  double a = 0.0;
  bool b = false;
  int32_t n = 0, absent = 42;
  file.Real("G", "A", a);
  file.Logical("G", "B", b);
  file.Int("G", "N", n, Between(0, 10), Need::Required);
  file.Int("G", "M", absent);
  ASSERT_TRUE(file.Ok()) << file.Error()->what();
  EXPECT_EQ(a, 150.0);
  EXPECT_TRUE(b);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(absent, 42);
  // The first error stays; later reads leave their members.
  file.Int("G", "A", n);
  file.Real("G", "Q", a, kAnyValue, Need::Required);
  EXPECT_NE(std::string(file.Error()->what()).find("A = 1.5d2 is not a whole number"),
            std::string::npos);
  EXPECT_EQ(a, 150.0);
}

}  // namespace
}  // namespace tg::gui
