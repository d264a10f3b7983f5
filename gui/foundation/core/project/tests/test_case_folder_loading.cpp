#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/paths.h"
#include "common/testkit/testkit.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/project/case_folder_loading.h"
#include "gui/foundation/core/project/project_file.h"

namespace tg::gui {
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;

// One class per roughness length that a file of the fixture gives, so the
// class tells which file the case's Z0 came from.
const std::vector<RoughnessClass> kTable = {
    {"case file", 0.1, 0.01},  {"site list", 0.14, 0.05}, {"Gale5", 0.17, 0.2},
    {"wind field", 0.19, 0.3}, {"handcast", 0.22, 0.7},
};

// The fixture project copied into a fresh folder; files can be removed to
// show which one a value came from.
struct Fixture {
  tt::TempDir dir;
  std::string folder = dir / "precedence/";
  std::string prec = folder + "Project/EtV/Prec/";
  Fixture() {
    fs::copy(tt::source_path("gui/foundation/core/project/tests/data/precedence"), folder,
             fs::copy_options::recursive);
  }
  ProjectData Open() {
    ProjectData p;
    ProjectSettings s;
    EXPECT_TRUE(OpenProject(folder + "p.tgp", p, s, kTable));
    return p;
  }
};

// Every member that several files carry, as the fixture's files give it.
struct Expected {
  int period_type, period_begin, period_end;  // TyphoonDb
  bool correlating, modify;
  int L;
  bool averaging;
  int station;
  double height;
  double z0;
  const char* roughness_class;
  double sigma_speed, sigma_ratio;
  int goi_yy, goi_mm, goi_dd;
  std::size_t grid_points;
  double site1_height;
  int site2_ratio_type;
};

// Files removed from the last read back to the first: each step shows the
// value of the file read before the removed one, so every row of the
// precedence table is seen ending with its last file.
TEST(CaseFolderLoading, TheFileReadLastWins) {
  struct Case {
    const char* name;
    std::vector<const char*> removed;
    Expected want;
  };
  const Case cases[] = {
      {"every file",
       {},
       {1, 1970, 2000, false, false, 2000, true, 104, 30.0, 0.7, "handcast", 1.9, 0.09, 2002, 6, 7,
        9, 12.5, -1}},
      {"without the file under Handcast",
       {"Handcast/SiteA_WindTraceField.tvi"},
       {1, 1970, 2000, false, false, 2000, true, 103, 20.0, 0.3, "wind field", 1.7, 0.07, 2001, 4,
        5, 15, 12.5, -1}},
      {"without the wind-field files",
       {"Handcast/SiteA_WindTraceField.tvi", "WindTraceField.tvi"},
       {1, 1970, 2000, false, false, 2000, true, 102, 11.0, 0.2, "Gale5", 1.5, 0.05, 2003, 3, 31, 0,
        12.5, -1}},
      {"without Gale5.tvi",
       {"Handcast/SiteA_WindTraceField.tvi", "WindTraceField.tvi", "Gale5.tvi"},
       {1, 1970, 2000, false, false, 2000, false, 102, 11.0, 0.05, "site list", 0.0, 0.1, 2003, 3,
        31, 0, 10.0, 1}},
      {"without Gale3.tvi",
       {"Handcast/SiteA_WindTraceField.tvi", "WindTraceField.tvi", "Gale5.tvi", "Gale3.tvi"},
       {1, 1970, 2000, true, true, 10000, false, 102, 11.0, 0.05, "site list", 0.0, 0.1, 2003, 3,
        31, 0, 10.0, 1}},
      {"without Gale2.tvi",
       {"Handcast/SiteA_WindTraceField.tvi", "WindTraceField.tvi", "Gale5.tvi", "Gale3.tvi",
        "Gale2.tvi"},
       {0, 1951, 1990, true, true, 10000, false, 101, 11.0, 0.05, "site list", 0.0, 0.1, 2003, 3,
        31, 0, 10.0, 1}},
      {"without the site list",
       {"Handcast/SiteA_WindTraceField.tvi", "WindTraceField.tvi", "Gale5.tvi", "Gale3.tvi",
        "Gale2.tvi", "sites.txt"},
       {0, 1951, 1990, true, true, 10000, false, 101, 11.0, 0.01, "case file", 0.0, 0.1, 2003, 3,
        31, 0, 0.0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    for (const char* name : c.removed) fs::remove(f.prec + name);
    // A list that the case file names must be there: without the list the
    // case file names none.
    if (!fs::exists(f.prec + "sites.txt")) {
      std::string text = tt::read_file(f.prec + "CaseData.tvi");
      const std::string key = "DesignSite_list_file = './sites.txt',\n";
      text.erase(text.find(key), key.size());
      tt::write_file(f.prec + "CaseData.tvi", text);
    }
    const ProjectData p = f.Open();
    ASSERT_EQ(p.TyphoonCases.size(), 1u);
    const CaseData& k = p.TyphoonCases[0];
    const Expected& w = c.want;
    EXPECT_EQ(k.TyphoonDb.Period_of_extract_type, w.period_type);
    EXPECT_EQ(k.TyphoonDb.Period_Beginning, w.period_begin);
    EXPECT_EQ(k.TyphoonDb.Period_End, w.period_end);
    EXPECT_EQ(k.Generation_that_considers_correlating, w.correlating);
    EXPECT_EQ(k.Modify, w.modify);
    EXPECT_EQ(k.L, w.L);
    EXPECT_EQ(k.Averaging_time_modification, w.averaging);
    EXPECT_EQ(k.station_id, w.station);
    EXPECT_EQ(k.Height, w.height);
    EXPECT_EQ(k.Z0, w.z0);
    EXPECT_EQ(k.RoughnessClassName, w.roughness_class);
    EXPECT_EQ(k.sigma_speed, w.sigma_speed);
    EXPECT_EQ(k.sigma_ratio, w.sigma_ratio);
    EXPECT_EQ(k.goi_yy, w.goi_yy);
    EXPECT_EQ(k.goi_mm, w.goi_mm);
    EXPECT_EQ(k.goi_dd, w.goi_dd);
    EXPECT_EQ(k.DumpGridPoints.size(), w.grid_points);
    if (w.site1_height > 0.0) {
      ASSERT_EQ(k.Sites.size(), 2u);
      EXPECT_EQ(k.Sites[0].Height, w.site1_height);
      EXPECT_EQ(k.Sites[1].ratio_file_type, w.site2_ratio_type);
    } else {
      EXPECT_TRUE(k.Sites.empty());
    }
    // The closest-approach list of station 101, even while station_id says 102-104.
    ASSERT_EQ(k.ClosestApproaches.size(), 2u);
    EXPECT_EQ(k.ClosestApproaches[1].dp(), 43.0);
  }
}

TEST(CaseFolderLoading, PathsMadeFullAgainstTheCaseFolder) {
  Fixture f;
  const ProjectData p = f.Open();
  const CaseData& k = p.TyphoonCases[0];
  EXPECT_EQ(k.DB_information_file, f.prec + "db.tgdb");
  EXPECT_EQ(k.DesignSite_list_file, f.prec + "sites.txt");
  EXPECT_EQ(k.TyphoonDb.Typhoon_DB_Path, f.folder + "Project/EtV/tdb/");
  EXPECT_EQ(k.Sites[0].ratio_file, f.prec + "SiteA_other_ratio.txt");  // Gale5.tvi's
  // Gale5.tvi's terrain comes whole: site B has no ratio file there, and the
  // list's SiteB.tpk is not joined to Gale5.tvi's type -1.
  EXPECT_EQ(k.Sites[1].roughness_file, f.prec + "SiteB_roughness.txt");
  EXPECT_EQ(k.Sites[1].ratio_file, "");
  // Empty in the case file and the list: they stay empty, never the folder.
  EXPECT_EQ(k.TALVEN_Works_Project_File, "");
  EXPECT_EQ(k.DivideTool_Ctrl_file, "");
}

// The offshore case reads its own wind-field file, never the one under
// Handcast/; typhoon cases are read first.
TEST(CaseFolderLoading, OffshoreCaseSkipsTheHandcastFile) {
  Fixture f;
  const ProjectData p = f.Open();
  ASSERT_EQ(p.OffshoreCases.size(), 1u);
  const CaseData& o = p.OffshoreCases[0];
  EXPECT_EQ(o.station_id, 105);
  EXPECT_EQ(o.Height, 40.0);
  EXPECT_EQ(o.goi_yy, 2003);
}

// Without CaseData.tvi the case cannot be read (a save must not write a case
// file of defaults); it keeps the defaults of the case-file keys and gets no
// database, sites or closest approaches, but the control files are still
// read.
TEST(CaseFolderLoading, DamagedClosestApproachListIsNotedAndNotRead) {
  Fixture f;
  tt::write_file(f.prec + "y2out/y2out101",
                 "yyid,mm,dd,hh,cn,ce,pc,dp,rm,cc,dir,dx_min,ddp,drm,dcc,1\n"
                 "0412,6,21,8.5,33,134,950,NaN,45,30,20,120,1,2,3,1\n");
  const ProjectData p = f.Open();
  const CaseData& k = p.TyphoonCases[0];
  EXPECT_TRUE(IsCaseReadable(k));  // a new run writes the list afresh
  EXPECT_TRUE(k.ClosestApproaches.empty());
  // The control files' notes follow the list's.
  const auto note = std::find_if(k.LoadNotes.begin(), k.LoadNotes.end(), [](const std::string& n) {
    return n.find("y2out101") != std::string::npos;
  });
  ASSERT_NE(note, k.LoadNotes.end());
  EXPECT_NE(note->find("line 2"), std::string::npos);
}

TEST(CaseFolderLoading, MissingCaseFileStillReadsTheControlFiles) {
  Fixture f;
  fs::remove(f.prec + "CaseData.tvi");
  const ProjectData p = f.Open();
  const CaseData& k = p.TyphoonCases[0];
  ASSERT_FALSE(IsCaseReadable(k));
  EXPECT_EQ(k.ReadError->code(), tg::kErrorNotFound);
  const CaseData fresh;
  EXPECT_EQ(k.Description, fresh.Description);
  EXPECT_TRUE(k.Sites.empty());
  EXPECT_TRUE(k.ClosestApproaches.empty());
  EXPECT_EQ(k.TyphoonDb.Period_Beginning, 1970);  // Gale2.tvi over the record's default
  EXPECT_EQ(k.L, 2000);
  EXPECT_EQ(k.station_id, 103);  // no label, so no file under Handcast/
}

// A case with an empty name (a label missing from the project file) has no
// folder: the control files of the case root or the current folder must not
// be read for it.
TEST(CaseFolderLoading, CaseWithoutNameReadsNothingOfTheCaseRoot) {
  Fixture f;
  for (const char* name : {"CaseData.tvi", "Gale2.tvi", "Gale3.tvi", "WindTraceField.tvi"})
    fs::copy(f.prec + name, f.folder + "Project/EtV/" + name);
  // The project file refuses a missing label; the case loader still guards
  // against a record without a name.
  ProjectData p;
  p.Folder = f.folder;
  p.FileName = "p.tgp";
  p.TyphoonCases.resize(2);
  p.TyphoonCases[0].CaseName = "Prec";
  const std::string before = tg::current_folder();
  ASSERT_TRUE(tg::change_folder(f.folder + "Project/EtV/"));
  ReadCaseFolders(p, kTable);
  tg::change_folder(before);
  ASSERT_EQ(p.TyphoonCases.size(), 2u);
  const CaseData fresh;
  const CaseData& unnamed = p.TyphoonCases[1];
  EXPECT_EQ(unnamed.CaseName, "");
  EXPECT_EQ(unnamed.Description, fresh.Description);
  EXPECT_EQ(unnamed.station_id, fresh.station_id);
  EXPECT_EQ(unnamed.L, fresh.L);
  EXPECT_EQ(p.TyphoonCases[0].station_id, 104);  // the named case still loads
}

// A label that is not a plain name would read a file outside Handcast/.
TEST(CaseFolderLoading, UnsafeSiteLabelReadsNoHandcastFile) {
  Fixture f;
  fs::create_directories(f.prec + "x");
  fs::copy(f.prec + "Handcast/SiteA_WindTraceField.tvi", f.prec + "x/_WindTraceField.tvi");
  std::string text = tt::read_file(f.prec + "CaseData.tvi");
  const std::string label = "YMax2_Site_Label = 'SiteA',";
  text.replace(text.find(label), label.size(), "YMax2_Site_Label = '../x/',");
  tt::write_file(f.prec + "CaseData.tvi", text);
  const ProjectData p = f.Open();
  EXPECT_EQ(p.TyphoonCases[0].station_id, 103);  // the case's own WindTraceField.tvi
}

// The records come straight from the project-file reader: a second open of
// the same project gives the same typhoon list, not one appended twice.
TEST(CaseFolderLoading, ReopeningGivesTheSameRecords) {
  Fixture f;
  tt::write_file(f.prec + "CaseData.tvi",
                 tt::read_file(f.prec + "CaseData.tvi")
                     .replace(tt::read_file(f.prec + "CaseData.tvi").find("&TDB_List\n/"), 11,
                              "&TDB_List\n1, 1, 6102, 1961, 09, 10, 00, 00, 1961, 09, 20, 00, "
                              "00, 1961, 09, 15, 12, 30, 12, 950.0, \"\"\n/"));
  ProjectData p = f.Open();
  ASSERT_EQ(p.TyphoonCases[0].TDB_List.size(), 1u);
  ProjectSettings s;
  ASSERT_TRUE(OpenProject(f.folder + "p.tgp", p, s, kTable));
  EXPECT_EQ(p.TyphoonCases[0].TDB_List.size(), 1u);
}

// The information file gives every year, Gale2.tvi 1970-2000: Gale2.tvi's
// period stays the case's (Gale2 extracted those years), and the load notes
// say so. Before a run the notes come again, and Gale3.tvi (1965-1999) and a
// Gale5.tvi whose sites are no longer the case's are written from the case.
TEST(CaseFolderLoading, ControlFilesAgainstTheCaseBeforeARun) {
  Fixture f;
  ProjectData p = f.Open();
  ASSERT_EQ(p.TyphoonCases.size(), 1u);
  CaseData& c = p.TyphoonCases[0];
  const std::string kept = f.prec + "Gale2.tvi: the typhoon database period 1970-2000 kept for "
                           "Gale2, Gale3 and GaleWsr; the information file " + f.prec +
                           "db.tgdb gives every year (save the case to extract the typhoons of "
                           "that period)";
  EXPECT_NE(std::find(c.LoadNotes.begin(), c.LoadNotes.end(), kept), c.LoadNotes.end());

  // A file the writers refuse is told by its coded error, and stays.
  std::vector<std::string> lines = ReconcileControlFiles(f.prec, c, p);
  const auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("error!! [" + f.prec + "Gale3.tvi: station_id = 104 (the case's station file "
                  "is 101)]"));
  c.station_id = 101;  // the fixture's 104 is one the writers refuse
  lines = ReconcileControlFiles(f.prec, c, p);
  EXPECT_TRUE(has(kept));
  EXPECT_TRUE(has(f.prec + "Gale3.tvi: written again from the case (typhoon database period "
                           "1970-2000; the file held 1965-1999)"));
  CaseData inFile;
  ASSERT_TRUE(ReadGale3Control(f.prec + "Gale3.tvi", inFile));
  EXPECT_EQ(inFile.db_period_begin, 1970);
  EXPECT_EQ(inFile.db_period_end, 2000);
  const std::string gale5 = tt::read_file(f.prec + "Gale5.tvi");

  lines = ReconcileControlFiles(f.prec, c, p);  // nothing left to write
  for (const std::string& line : lines) EXPECT_EQ(line.find("written again"), std::string::npos);
  EXPECT_EQ(tt::read_file(f.prec + "Gale5.tvi"), gale5);

  c.Sites.pop_back();  // the case now runs site A alone
  lines = ReconcileControlFiles(f.prec, c, p);
  EXPECT_TRUE(has(f.prec + "Gale5.tvi: written again from the case (design sites SiteA; the file "
                           "held SiteA, SiteB)"));
  EXPECT_EQ(ReadGale5SiteLabels(f.prec + "Gale5.tvi"), std::vector<std::string>{"SiteA"});
}

}  // namespace
}  // namespace tg::gui
