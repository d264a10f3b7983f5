// The case folder tree, CreateCaseFolders, CaseResultsExist and the
// typhoon-database information file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/chain/tests/sample_chain_case.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/typhoon_db_info_file.h"

namespace tg::gui {
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;

TEST(CaseFolderPaths, TreeBelowTheProjectFolder) {
  ProjectData p;
  p.Folder = "/srv/w/";  // the project file lies in /srv/w/
  p.OffshoreCases.resize(1);
  p.OffshoreCases[0].CaseName = "off1";
  CaseData c;
  c.CaseName = "case1";
  CaseData unnamed;
  // The copy has the same CaseName as the list's element but lives at another address. The rows
  // and checks below treat the two differently, so being an offshore case goes by the pointer, not
  // by the name.
  const CaseData offshoreCopy = p.OffshoreCases[0];

  // Folder already ends in a slash and so does each result, so callers append the next name
  // directly. Without a project the answer is an empty string, not a relative "Project/".
  EXPECT_EQ(AppendProjectFolder(&p), "/srv/w/Project/");
  EXPECT_EQ(AppendProjectFolder(nullptr), "");
  EXPECT_EQ(GetTyphoonCaseRoot(&p), "/srv/w/Project/EtV/");
  EXPECT_EQ(GetOffshoreCaseRoot(&p), "/srv/w/Project/Offshore/");
  EXPECT_EQ(GetTyphoonCaseRoot(nullptr), "");
  // A kind of 0 or 1 picks the root outright: c stands in neither list of p and still lands under
  // Offshore/ for 1. With -1 the root depends on whether the pointer is an element of
  // p.OffshoreCases.
  struct Row {
    const CaseData* c;
    const ProjectData* p;
    int kind;
    const char* folder;
  };
  // The rows keep pointers to c, p and an element of p.OffshoreCases, so that vector must not be
  // resized between here and the end of the loop.
  const Row rows[] = {
      {&c, &p, 0, "/srv/w/Project/EtV/case1/"},
      {&c, &p, 1, "/srv/w/Project/Offshore/case1/"},
      {&c, &p, 2, "/srv/w/Project/EtV/case1/"},  // any other kind: typhoon
      {&unnamed, &p, 0, ""},                     // never the root itself
      {&c, nullptr, 0, ""},
      {nullptr, &p, 0, ""},
      {&p.OffshoreCases[0], &p, -1, "/srv/w/Project/Offshore/off1/"},
      {&offshoreCopy, &p, -1, "/srv/w/Project/EtV/off1/"},  // a copy is no member
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.folder);
    EXPECT_EQ(GetCaseFolder(r.c, r.p, r.kind), r.folder);
  }
  EXPECT_TRUE(IsOffshoreCase(&p, &p.OffshoreCases[0]));
  EXPECT_FALSE(IsOffshoreCase(&p, &offshoreCopy));
}

// A project in a temporary folder with one sample typhoon case. The member folder must be the path
// that CreateCaseFolders derives from project.Folder and the case's name, because the tests look
// for the written files there.
struct CaseFixture {
  tt::TempDir dir;
  ProjectData project;
  CaseData c;
  std::string folder;
  CaseFixture() {
    project.Folder = dir.path();
    // Just the root of the typhoon cases is made. CreateCaseFolders adds case/ itself, but it
    // fails when this root is absent, as the first failure block below shows.
    fs::create_directories(dir / "Project/EtV");
    folder = dir / "Project/EtV/case/";
    // The database path is mere text for the control files here: no test with this fixture runs an
    // engine on it.
    c = testing::SampleChainCase(folder, "/db/tracks/");
  }
};

// Each request is a set of bits. A requested file must exist afterwards and any other name of the
// list must not, so both a forgotten write and an extra one are caught.
TEST(CreateCaseFolders, WritesTheRequestedFilesInOrder) {
  struct Row {
    int requests;
    std::vector<const char*> files;
  };
  // 0x16 is 0x02 + 0x04 + 0x10, three bits for the three files of its row. Against the full chain
  // request it leaves out the station file and GaleGround.tvi.
  const Row rows[] = {
      {kCreateChainControls,
       {"ObsFileT/101", "Gale2.tvi", "Gale3.tvi", "GaleGround.tvi", "Gale5.tvi"}},
      {0x16, {"Gale2.tvi", "Gale3.tvi", "Gale5.tvi"}},
      {kCreateWindTraceControl, {"WindTraceField.tvi"}},
  };
  // This list has to hold each name used in the rows above: a name that stands in a row alone
  // would never be looked for.
  const char* all[] = {"ObsFileT/101",   "Gale2.tvi", "Gale3.tvi",
                       "GaleGround.tvi", "Gale5.tvi", "WindTraceField.tvi"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.requests);
    // A fresh fixture for each row, since a file left by the row before would count as an unwanted
    // one.
    CaseFixture f;
    ScriptedUiService ui;
    ASSERT_TRUE(CreateCaseFolders(f.c, f.project, row.requests, ui));
    EXPECT_TRUE(ui.calls().empty());
    for (const char* name : all) {
      // The names are compared as std::string. Two const char pointers compared with == would
      // compare addresses, not text.
      const bool wanted = std::find_if(row.files.begin(), row.files.end(), [&](const char* n) {
                            return std::string(n) == name;
                          }) != row.files.end();
      EXPECT_EQ(tt::exists(f.folder + name), wanted) << name;
    }
  }
}

TEST(CreateCaseFolders, FailuresShowOneMessageAndStop) {
  {  // The case folder cannot be made: its root is missing.
    CaseFixture f;
    // The folder nowhere/ is never created, so the case root below it does not exist and the case
    // folder cannot be made.
    f.project.Folder = f.dir / "nowhere/";
    ScriptedUiService ui;
    // The one message box is announced beforehand; the size check after the call then shows that
    // exactly one dialog came up, not one for each file that could not be written.
    ui.ExpectMessage();
    EXPECT_FALSE(CreateCaseFolders(f.c, f.project, kCreateChainControls, ui));
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_EQ(ui.calls()[0].text, "Error. Access denied to case folders.\n[" + f.dir.path() +
                                      "nowhere/Project/EtV/case/]");
  }
  {  // Gale3.tvi cannot be written: Gale2.tvi stays, Gale5.tvi is not tried.
    CaseFixture f;
    // A directory that bears the control file's name makes opening the file for writing fail,
    // whatever rights the user has. The call also creates the case folder, so this block shows too
    // that an existing case folder is accepted.
    fs::create_directories(f.folder + "Gale3.tvi");
    ScriptedUiService ui;
    ui.ExpectMessage();
    EXPECT_FALSE(CreateCaseFolders(f.c, f.project, 0x16, ui));
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_NE(ui.calls()[0].text.find(f.folder + "Gale3.tvi"), std::string::npos);
    EXPECT_TRUE(tt::exists(f.folder + "Gale2.tvi"));
    EXPECT_FALSE(tt::exists(f.folder + "Gale5.tvi"));
  }
  {  // A writer's coded error is the message.
    CaseFixture f;
    // The sample case's station file is ObsFileT/101, so an id of 102 contradicts it and the
    // writer refuses. Requesting the station file alone makes sure that the message comes from
    // that writer.
    f.c.station_id = 102;
    ScriptedUiService ui;
    ui.ExpectMessage();
    EXPECT_FALSE(CreateCaseFolders(f.c, f.project, kCreateStationFile, ui));
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_NE(ui.calls()[0].text.find("station_id = 102"), std::string::npos) << ui.calls()[0].text;
  }
}

TEST(CaseResultsExist, ChecksByFile) {
  CaseFixture f;
  ScriptedUiService ui;
  // This writes ObsFileT/101, which the station-file row below relies on; the result files have to
  // be put in place by hand.
  ASSERT_TRUE(CreateCaseFolders(f.c, f.project, kCreateChainControls, ui));
  const std::string r3 = f.folder + "Result_Part3/";
  // Spelled as the engines write them, in another case than the checks'.
  for (const std::string& file : std::vector<std::string>{
           "#SiteData/VIEW-MAP.dat", r3 + "nonODMonly/101nonODMpara.txt",
           r3 + "X-Ck/Typh_Y_ID_101.txt", r3 + "step5/Oc101.txt", r3 + "step5/correl101.txt",
           r3 + "modified/drc-af101.txt", "SiteA_ratio.txt", "SiteB.tpk"})
    tt::write_file(file[0] == '/' ? file : f.folder + file, "x");
  struct Row {
    const char* name;
    int checks;
    bool expected;
  };
  // Checks are bits that can be joined, and one missing file makes the whole answer false. 0x078
  // is 0x08 + 0x10 + 0x20 + 0x40, so four checks must succeed together in that row.
  const Row before[] = {
      {"view map", kCheckViewMap, true},
      {"station file", kCheckStationFile, true},
      {"Gale3 results", 0x078, true},
      {"drc-af for modified data", kCheckSimulatedTyphoons, true},
      {"site C runs without ratios: no file to find", kCheckRatioFiles, true},
      {"annual maxima missing", kCheckAnnualMaxima, false},
      {"restart", kCheckRestart, false},
      {"wind classes missing", kCheckWindClasses, false},
      {"recurrence missing", kCheckRecurrence, false},
      {"composition missing", kCheckComposition, false},
      {"nothing asked", 0, true},
  };
  for (const Row& row : before) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CaseResultsExist(f.c, f.project, row.checks), row.expected);
  }
  // These per-site files are the sole addition between the table above and the two checks below,
  // so they are what turns restart and wind classes from false to true.
  for (const DesignSite& s : f.c.Sites) {
    tt::write_file(f.folder + s.SiteName + "_result_ymxV.txt", "x");
    tt::write_file(f.folder + s.SiteName + "_ws_class.dat", "x");
  }
  EXPECT_TRUE(CaseResultsExist(f.c, f.project, kCheckRestart));
  EXPECT_TRUE(CaseResultsExist(f.c, f.project, kCheckWindClasses));

  // Input kinds 2 and 3 look for dprma in modified/ and nonODMonly/.
  CaseData unmodified = f.c;
  // With these options the check no longer accepts modified/drc-af101.txt, which is there, and
  // wants modified/dprma101.txt, so it fails until that file is written.
  SetGenerationOptions(unmodified, true, false);
  EXPECT_FALSE(CaseResultsExist(unmodified, f.project, kCheckSimulatedTyphoons));
  tt::write_file(r3 + "modified/dprma101.txt", "x");
  EXPECT_TRUE(CaseResultsExist(unmodified, f.project, kCheckSimulatedTyphoons));
  CaseData independent = f.c;
  // Now the file is expected in nonODMonly/. The dprma101.txt just written to modified/ must not
  // satisfy the check.
  SetGenerationOptions(independent, false, false);
  EXPECT_FALSE(CaseResultsExist(independent, f.project, kCheckSimulatedTyphoons));
  tt::write_file(r3 + "nonODMonly/dprma101.txt", "x");
  EXPECT_TRUE(CaseResultsExist(independent, f.project, kCheckSimulatedTyphoons));

  // Ratio files: relative in the case folder, absolute as given; a drive
  // letter or a "\\server" path names nothing here.
  struct RatioRow {
    std::string path;
    bool expected;
  };
  // SiteB.tpk does lie in the case folder, so the three false rows that end in it show that the
  // check does not fall back to the bare file name. A backslash in a relative path, as in
  // ".\SiteB.tpk", is still taken as a separator.
  const RatioRow ratios[] = {
      {"SiteA_ratio.txt", true},      {".\\SiteB.tpk", true},  {f.folder + "SiteB.tpk", true},
      {"D:\\work\\SiteB.tpk", false}, {"d:/SiteB.tpk", false}, {"\\\\server\\SiteB.tpk", false},
      {"missing.txt", false},
  };
  for (const RatioRow& row : ratios) {
    SCOPED_TRACE(row.path);
    CaseData one = f.c;
    // Cut down to the first site, so that its path alone decides the answer.
    one.Sites.resize(1);
    one.Sites[0].ratio_file = row.path;
    EXPECT_EQ(CaseResultsExist(one, f.project, kCheckRatioFiles), row.expected);
  }

  // A loop over no sites finds nothing missing and would pass. The per-site checks have to answer
  // false here, otherwise a case without sites would count as finished.
  CaseData noSites = f.c;
  noSites.Sites.clear();
  for (const int check :
       {kCheckRatioFiles, kCheckAnnualMaxima, kCheckWindClasses, kCheckComposition, kCheckRestart})
    EXPECT_FALSE(CaseResultsExist(noSites, f.project, check)) << check;
}

// Why a check fails names the site and the file, so that a disabled view
// can say so.
TEST(CaseResultsExist, MissingCaseResultNamesTheSiteAndTheFile) {
  CaseFixture f;
  ScriptedUiService ui;
  ASSERT_TRUE(CreateCaseFolders(f.c, f.project, kCreateChainControls, ui));
  CaseData noRatioType = f.c;
  // Index 2 is site C. The change is made in a copy, because f.c has to keep the setting under
  // which site C needs no ratio file.
  noRatioType.Sites[2].ratio_file_type = 0;  // site C expects a file but names none
  struct Row {
    const char* name;
    const CaseData& c;
    int checks;
    std::string expected;
  };
  // The first missing file is the one reported: SiteA is named although the later sites lack their
  // annual maxima too. In the second row the station file is present, so the message passes on to
  // the annual maxima.
  const Row rows[] = {
      {"ratio file missing", f.c, kCheckRatioFiles,
       "design site 'SiteA': the ratio file does not exist [" + f.folder + "SiteA_ratio.txt]"},
      {"annual maxima missing", f.c, kCheckStationFile | kCheckAnnualMaxima,
       "design site 'SiteA': the file does not exist [" + f.folder + "SiteA_result_ymxV.txt]"},
      {"view map missing", f.c, kCheckViewMap,
       "the file does not exist [" + f.folder + "#SiteData/view-map.dat]"},
      {"station file there", f.c, kCheckStationFile, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MissingCaseResult(row.c, f.project, row.checks), row.expected);
    // The two functions must agree: an empty message means that the results exist, and any text
    // means that they do not.
    EXPECT_EQ(CaseResultsExist(row.c, f.project, row.checks), row.expected.empty());
  }
  // With the files of sites A and B in place the search gets as far as site C. There f.c passes,
  // while the copy with type 0 fails for want of a file name.
  tt::write_file(f.folder + "SiteA_ratio.txt", "x");
  tt::write_file(f.folder + "SiteB.tpk", "x");
  EXPECT_EQ(MissingCaseResult(f.c, f.project, kCheckRatioFiles), "");
  EXPECT_EQ(MissingCaseResult(noRatioType, f.project, kCheckRatioFiles),
            "design site 'SiteC' has no speed-up ratio file");
}

TEST(TyphoonDbInfoFile, GoldenFileAndReadBack) {
  tt::TempDir dir;
  TyphoonDbInfo info;
  info.Typhoon_DB_Path = "/srv/w/typhoon-db/";
  info.RDSCt_Path = "/srv/w/typhoon-db/tracks/";
  info.TDBKind = 2;
  info.Period_of_extract_type = 0;
  info.Period_Beginning = 1951;
  info.Period_End = 2010;
  ASSERT_TRUE(WriteTyphoonDbInfo(dir / "db.tgdb", info));
  // The whole text is compared, so tabs before the remarks, the single comma after TDBKind and the
  // line order are all fixed by this test.
  EXPECT_EQ(tt::read_file(dir / "db.tgdb"),
            "! Typhoon DB information file for TALVEN Gale\n"
            "\n"
            "&General\n"
            "Typhoon_DB_Path = '/srv/w/typhoon-db/'\t! Typhoon DB path\n"
            "RDSCt_Path = '/srv/w/typhoon-db/tracks/'\n"
            "TDBKind = 2,\n"
            "Period_of_extract_type = 0\t! 0:All period, 1:arbitrary period\n"
            "Period_Beginning = 1951\n"
            "Period_End = 2010\n"
            "/\n");
  // A new record starts with 1961 as Period_Beginning, as the next test shows, so the 1951 found
  // below can only have come from the file.
  TyphoonDbInfo r;
  ASSERT_TRUE(ReadTyphoonDbInfo(dir / "db.tgdb", r));
  EXPECT_EQ(r.Typhoon_DB_Path, info.Typhoon_DB_Path);
  EXPECT_EQ(r.RDSCt_Path, info.RDSCt_Path);
  EXPECT_EQ(r.TDBKind, 2);
  EXPECT_EQ(r.Period_of_extract_type, 0);
  EXPECT_EQ(r.Period_Beginning, 1951);
  EXPECT_EQ(r.Period_End, 2010);
}

TEST(TyphoonDbInfoFile, HandMadeFile) {
  tt::TempDir dir;
  tt::write_file(dir / "sub/db.tgdb",
                 "&General\r\nTyphoon_DB_Path = '..\\typhoon-db\\'\r\n"
                 "RDSCt_Path = './tracks/'\r\nPeriod_of_extract_type = 2\r\nTDBKind = \r\n/\r\n");
  TyphoonDbInfo r;
  // Set to a value that the file does not contain, so that the check below can tell an untouched
  // member from one reset to some default.
  r.TDBKind = 5;
  ASSERT_TRUE(ReadTyphoonDbInfo(dir / "sub/db.tgdb", r));
  // The file lies in sub/, so "..\typhoon-db\" leads to typhoon-db/ beside sub/. The backslashes
  // become slashes and the ".." is resolved.
  EXPECT_EQ(r.Typhoon_DB_Path, dir / "typhoon-db/");  // absolute against the file's folder
  EXPECT_EQ(r.RDSCt_Path, dir / "sub/tracks/");
  EXPECT_EQ(r.Period_of_extract_type, 0);  // only 1 means a period
  EXPECT_EQ(r.TDBKind, 5);                 // empty: unchanged
  EXPECT_EQ(r.Period_Beginning, 1961);     // absent: unchanged

  ASSERT_TRUE(WriteTyphoonDbInfo(dir / "out.tgdb", r));  // written back absolute
  // out.tgdb lies one folder above the file that was read. The relative text copied as it stood
  // would point somewhere else from there.
  EXPECT_NE(tt::read_file(dir / "out.tgdb").find("Typhoon_DB_Path = '" + dir / "typhoon-db/'"),
            std::string::npos);
  EXPECT_FALSE(ReadTyphoonDbInfo(dir / "missing.tgdb", r));
  // The writer does not create the folder missing/; it reports failure instead.
  EXPECT_FALSE(WriteTyphoonDbInfo(dir / "missing/x.tgdb", r));
}

}  // namespace
}  // namespace tg::gui
