// The case edit dialog's rules: the texts of the position fields, Save's
// checks in order, and Save on a small project with a stand-in Gale2.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/text.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/talvengale/cases/core/case_edit.h"
#include "gui/talvengale/cases/core/tests/case_fixture.h"

namespace tg::cases {
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;
using testing::ProjectFixture;

// A form that passes the checks together with NewCase: the same base position, 300 years, and a
// recurrence of 50 that lies within them. The tests spoil or change single fields of it, and the
// switches keep their defaults.
CaseEditForm FormOf(const std::string& name) {
  CaseEditForm form;
  form.name = name;
  const std::string pos[6] = {"35", "39", "29.1572", "139", "44", "28.8869"};
  for (int i = 0; i < 6; ++i) form.position[i] = pos[i];
  form.simulationLength = "300";
  form.recurrence = "50";
  return form;
}

TEST(PositionFields, HiddenLatitudeAndTheirFormats) {
  tg::gui::GeoPoint p;
  p.LonDeg = 139;
  p.LonMin = 44.5;
  p.LonSec = 28;
  // A latitude whose three parts are 0 gives three empty texts. Degrees and minutes show decimals
  // only when they have them, while seconds keep at least one, so 28 becomes "28.0".
  EXPECT_EQ(PositionFieldTexts(p), (std::vector<std::string>{"", "", "", "139", "44.5", "28.0"}));
  // One part other than 0 is enough to show the latitude again.
  p.LatSec = 29.1572;  // three decimals shown
  EXPECT_EQ(PositionFieldTexts(p)[2], "29.157");
  EXPECT_EQ(PositionFieldTexts(tg::gui::GeoPoint())[3], "");  // nothing shown at all
}

// Each row breaks one field of a good form; the first failing check counts.
TEST(CaseFormChecks, RefusalsInOrderWithTheirFocus) {
  // One fixture serves all rows, because the spoilers change only the form and the case, and both
  // are built anew for each row.
  ProjectFixture f;
  struct Row {
    const char* what;
    std::function<void(CaseEditForm&, tg::gui::CaseData&)> spoil;
    std::string message;
    int focus;
  };
  // The rows sit on the edges of the accepted ranges. Against a length of 300 a recurrence of 301
  // is just too long, and 1 is excluded because the yearly non-exceedance probability 1 - 1/1 is
  // 0, which has no finite quantile. NaN needs its own row since it compares false with both
  // limits, so a test for "below -90 or above 90" would let it through.
  const std::vector<Row> rows = {
      {"blank name", [](auto& form, auto&) { form.name = "  "; }, "Please input the case name.",
       IDC_CASE_NAME},
      {"separator", [](auto& form, auto&) { form.name = "a/b"; },
       "The following character cannot be used for the case name.\n\t\\/:,;*?\"<>|", IDC_CASE_NAME},
      {"dot-dot", [](auto& form, auto&) { form.name = ".."; },
       "The following character cannot be used for the case name.\n\t\\/:,;*?\"<>|", IDC_CASE_NAME},
      {"duplicate ignoring case", [](auto& form, auto&) { form.name = "OTHER"; },
       "This case name already exists.", IDC_CASE_NAME},
      {"no database file", [](auto&, auto& c) { c.DB_information_file = ""; },
       "Please select the \"Typhoon database information file\".", IDC_DB_REFERENCE},
      {"missing database file", [](auto&, auto& c) { c.DB_information_file = "/nope.tgdb"; },
       "The file does not exist.\n[/nope.tgdb]", IDC_DB_REFERENCE},
      {"no site list", [](auto&, auto& c) { c.DesignSite_list_file = " "; },
       "Please select the \"Site list file\".", IDC_SITE_LIST_SELECT},
      {"missing site list", [](auto&, auto& c) { c.DesignSite_list_file = "/nope.txt"; },
       "The file does not exist.\n[/nope.txt]", IDC_SITE_LIST_SELECT},
      {"0 years", [](auto& form, auto&) { form.simulationLength = "0"; },
       "The parameter [Simulation length] is invalid.", IDC_SIMULATION_LENGTH},
      {"100000 years", [](auto& form, auto&) { form.simulationLength = "100000"; },
       "The parameter [Simulation length] is invalid.", IDC_SIMULATION_LENGTH},
      {"no number", [](auto& form, auto&) { form.simulationLength = "abc"; },
       "The parameter [Simulation length] is invalid.", IDC_SIMULATION_LENGTH},
      {"recurrence above the length", [](auto& form, auto&) { form.recurrence = "301"; },
       "The parameter [Recurrence period] is invalid.\n(1 < [Recurrence period] <= "
       "[Generation period])",
       IDC_RECURRENCE},
      {"recurrence 1: no finite quantile", [](auto& form, auto&) { form.recurrence = "1"; },
       "The parameter [Recurrence period] is invalid.\n(1 < [Recurrence period] <= "
       "[Generation period])",
       IDC_RECURRENCE},
      {"latitude NaN", [](auto& form, auto&) { form.position[0] = "NaN"; },
       "The parameter [Latitude] is invalid.\n(-90 <= [Latitude] <= 90)", IDC_LAT_DEG},
      {"latitude beyond the pole", [](auto& form, auto&) { form.position[0] = "91"; },
       "The parameter [Latitude] is invalid.\n(-90 <= [Latitude] <= 90)", IDC_LAT_DEG},
      {"longitude infinite", [](auto& form, auto&) { form.position[3] = "inf"; },
       "The parameter [Longitude] is invalid.\n(-360 <= [Longitude] <= 360)", IDC_LON_DEG},
      {"recurrence 0", [](auto& form, auto&) { form.recurrence = "0"; },
       "The parameter [Recurrence period] is invalid.\n(1 < [Recurrence period] <= "
       "[Generation period])",
       IDC_RECURRENCE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CaseEditForm form = FormOf("New");
    // The case has no name yet, as the name comes from the form.
    tg::gui::CaseData c = f.NewCase("");
    row.spoil(form, c);
    // "other" is in lower case so that the row with "OTHER" matches it only when case is ignored.
    const auto refusal = CheckCaseForm(form, c, {"Sample", "other"}, true);
    // Stops here if nothing was refused, because the next lines read through the optional.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, row.message);
    EXPECT_EQ(refusal->focus, row.focus);
  }
}

TEST(CaseFormChecks, TakesTheValues) {
  ProjectFixture f;
  // The spaces around the name have to be gone in the case, which is checked below as "New".
  CaseEditForm form = FormOf(" New ");
  form.position[1] = "75";  // 35° 75′ 90″ is 36° 16′ 30″
  form.position[2] = "90";
  form.recurrence = "300";  // equal to the length: accepted
  form.correlation = false;
  form.modify = true;  // counts only with the correlation
  form.averaging = false;
  tg::gui::CaseData c = f.NewCase("");
  // No refusal means that the form was accepted and its values were stored in c.
  ASSERT_FALSE(CheckCaseForm(form, c, {"Other"}, true));
  EXPECT_EQ(c.CaseName, "New");
  // The overflow is carried upwards: 90 seconds are 1 minute 30, 75 + 1 minutes are 1 degree 16,
  // and 35 + 1 gives 36. Seconds are compared with a tolerance because they come out of
  // floating-point arithmetic.
  EXPECT_EQ(c.BaseSite.LatDeg, 36);
  EXPECT_EQ(c.BaseSite.LatMin, 16);
  EXPECT_NEAR(c.BaseSite.LatSec, 30, 1e-9);
  EXPECT_NEAR(c.BaseSite.Latitude, 36.275, 1e-12);  // 35 + 75/60 + 90/3600
  EXPECT_EQ(c.L, 300);
  EXPECT_EQ(c.Recurrence_period, 300);
  // Without the correlation the type is 3, and the modify switch set above is dropped rather than
  // stored.
  EXPECT_EQ(c.input_file_type, 3);
  EXPECT_FALSE(c.Modify);
  // With averaging off both sigmas are stored as 0.0, which is the state the second half of the
  // test starts from.
  EXPECT_EQ(c.sigma_ratio, 0.0);
  EXPECT_EQ(c.sigma_speed, 0.0);

  form.correlation = true;  // with the correlation and the modification: type 1
  form.averaging = true;    // both sigmas 0.0: the ratio becomes 0.1
  // Uses the same case again, so the zero sigmas of the first check are still in it. Averaging
  // with both at 0.0 would have no effect, hence the default ratio.
  ASSERT_FALSE(CheckCaseForm(form, c, {}, true));
  EXPECT_EQ(c.input_file_type, 1);
  EXPECT_EQ(c.sigma_ratio, 0.1);
}

// --- Save ---------------------------------------------------------------------

TEST(CaseSave, WritesTheCaseRunsGale2AndAccepts) {
  ProjectFixture f;
  tg::gui::CaseData c = f.NewCase("New");
  // Save changes the case it is given: its list and site paths move to the copies in the case
  // folder, which the checks below read from c.
  const SaveResult r = SaveCase(f.services, f.project, c);
  EXPECT_TRUE(r.accepted);
  EXPECT_TRUE(r.caseFileWritten);
  EXPECT_TRUE(f.ui.calls().empty());
  const std::string folder = f.CaseFolder("New");
  // The list and its sites' files were copied under the site labels.
  EXPECT_EQ(c.DesignSite_list_file, folder + "#SiteData/List.txt");
  // The copies take their names from the site label and not from the source file, so the library's
  // SiteB.tpk arrives as SiteB_result.tpk. view-map.dat comes from the List/ folder beside
  // List.txt.
  for (const char* name : {"List.txt", "SiteA_roughness.txt", "SiteA_ratio.txt",
                           "SiteB_roughness.txt", "SiteB_result.tpk", "view-map.dat"})
    EXPECT_TRUE(fs::exists(folder + "#SiteData/" + name)) << name;
  EXPECT_EQ(c.Sites[0].ratio_file, folder + "#SiteData/SiteA_ratio.txt");
  EXPECT_EQ(c.Sites[0].ratio_file_type, 0);
  EXPECT_EQ(c.Sites[1].ratio_file_type, 1);  // .tpk
  EXPECT_EQ(c.Height, 10.0);                 // the first site's
  EXPECT_EQ(c.db_period_begin, 1971);        // the Gale3 period follows the database's
  EXPECT_EQ(c.db_period_end, 2000);
  for (const char* name :
       {"CaseData.tvi", "Gale2.tvi", "Gale3.tvi", "GaleGround.tvi", "Gale5.tvi", "ObsFileT/101"})
    EXPECT_TRUE(fs::exists(folder + name)) << name;
  EXPECT_FALSE(fs::exists(folder + "WindTraceField.tvi"));
  // Base 35 39 29.1572 / 139 44 28.8869 and the first site's 10 m.
  const auto lines = tg::split_lines(tt::read_file(folder + "ObsFileT/101"));
  // The fifth line is read next, so a shorter file has to stop the test here.
  ASSERT_GE(lines.size(), 5u);
  // Minutes and seconds are merged into decimal minutes with at most four decimals: 39 +
  // 29.1572/60 = 39.48595 is written as 39.486, and 44 + 28.8869/60 = 44.48145 as 44.4814.
  EXPECT_EQ(lines[4], "1951,01,01,35,39.486,139,44.4814,10.0");
  // The "1" says that Gale2's own results go as well, since Save runs Gale2 again and an old
  // closest-approach list must not be taken for the new one.
  EXPECT_EQ(f.deletions, std::vector<std::string>{folder + "|1"});
  EXPECT_EQ(f.gale2Runs, std::vector<std::string>{folder});
  EXPECT_EQ(f.clears, 1);
  EXPECT_EQ(f.log, std::vector<std::string>{"[New] Gale2 succeeded."});

  // The case file reads back as saved.
  tg::gui::CaseData back;
  ASSERT_TRUE(tg::gui::ReadCaseFile(folder + "CaseData.tvi", back, {}));
  EXPECT_EQ(back.DesignSite_list_file, c.DesignSite_list_file);
  EXPECT_EQ(back.DB_information_file, f.dbInfo);
}

TEST(CaseSave, ListAlreadyInSiteDataIsNotCopiedAgain) {
  ProjectFixture f;
  tg::gui::CaseData c = f.NewCase("New");
  ASSERT_TRUE(SaveCase(f.services, f.project, c).accepted);
  const std::string siteData = f.CaseFolder("New") + "#SiteData/";
  // The extra newline marks the copy as edited by the user; a second copy from the library would
  // lose it.
  tt::write_file(siteData + "SiteA_ratio.txt", tt::read_file(siteData + "SiteA_ratio.txt") + "\n");
  const std::string edited = tt::read_file(siteData + "SiteA_ratio.txt");
  // With the library folder removed, an attempt to copy from it would also fail outright.
  fs::remove_all(f.project.Folder + "Library/WS_Ratio");  // the first list is gone

  // Without local topography no ratio file applies, so the second save sets the type of every site
  // to -1.
  c.Effect_of_local_topography = false;
  // c still holds the list path the first save gave it, which lies in #SiteData, and this is how
  // Save knows that there is nothing to copy.
  ASSERT_TRUE(SaveCase(f.services, f.project, c).accepted);
  EXPECT_EQ(tt::read_file(siteData + "SiteA_ratio.txt"), edited);
  EXPECT_EQ(c.DesignSite_list_file, siteData + "List.txt");
  for (const auto& site : c.Sites) EXPECT_EQ(site.ratio_file_type, -1) << site.SiteName;
}

// Each row spoils one thing before a save and names the single message that must appear.
// caseFileWritten splits the rows in two: faults in the database, list or site files stop Save
// before CaseData.tvi is written, while faults in the Gale2 step come after it, so the case file
// is there although the save is not accepted.
TEST(CaseSave, FailuresShowTheirMessageAndStayOpen) {
  struct Row {
    const char* what;
    std::function<void(ProjectFixture&, tg::gui::CaseData&)> spoil;
    std::string message;  // with {list} for the source list path
    bool caseFileWritten;
  };
  const std::vector<Row> rows = {
      {"database folder gone", [](auto& f, auto&) { fs::remove_all(f.dir / "db"); },
       "The \"Typhoon database\" does not exist.\n[{db}]", false},
      {"site labels repeat",
       [](auto& f, auto&) {
         tt::write_file(f.siteList,
                        "&General\nSiteNum = 2\nSite(1).SiteName = 'Tokyo'\n"
                        "Site(1).Latitude = 35\nSite(1).Longitude = 139\nSite(1).Height = 10\n"
                        "Site(2).SiteName = 'TOKYO'\n"
                        "Site(2).Latitude = 35\nSite(2).Longitude = 139\nSite(2).Height = 10\n/\n");
       },
       // The list reader refuses it, naming the line.
       "file read error!! [{list}: Site(2).SiteName = 'TOKYO' repeats the name of Site(1) (names "
       "compare without regard to case), line 7]",
       false},
      {"site label is a path",
       [](auto& f, auto&) {
         // Used in a file name, this label would lead out of #SiteData into the folder above it.
         tt::write_file(f.siteList,
                        "&General\nSiteNum = 1\nSite(1).SiteName = '../x'\nSite(1).Latitude = 35\n"
                        "Site(1).Longitude = 139\nSite(1).Height = 10\n/\n");
       },
       "The site label cannot be used.\n[{list}]\n[../x]", false},
      {"site list damaged",
       [](auto& f, auto&) { tt::write_file(f.siteList, "&General\nSiteNum = 1\n/\n"); },
       "file read error!! [{list}: &General has no Site(1).SiteName, line 1]", false},
      {"ratio file missing",
       [](auto& f, auto&) { fs::remove(f.project.Folder + "Library/WS_Ratio/SiteB.tpk"); },
       "Error. The file does not exist.\n[{lib}SiteB.tpk]\nThe speed-up ratio file of design "
       "site [SiteB] in the site list [{list}].",
       false},
      {"site without a ratio file",
       [](auto& f, auto&) {
         // Here the file exists but the list names none, which has its own message. The 13
         // characters replaced are the 11 of ./SiteB.tpk and its two quotes, so the entry stays in
         // the list with an empty value.
         std::string list = tt::read_file(f.siteList);
         list.replace(list.find("'./SiteB.tpk'"), 13, "''");
         tt::write_file(f.siteList, list);
       },
       "Error. The file does not exist.\nDesign site [SiteB] has no speed-up ratio file in "
       "the site list.\n[{list}]",
       false},
      {"Gale2 fails", [](auto& f, auto&) { f.SetGale2(false, ""); },
       "Error. The module does not start.", true},
      {"no best track", [](auto& f, auto&) { f.SetGale2(true, "header\n"); },
       "The best track is none.", true},
      {"no valid typhoon", [](auto& f, auto&) { f.SetGale2(true, testing::kNoValidTyphoon); },
       "The typhoon cannot be identified.", true},
      {"damaged closest-approach list",
       [](auto& f, auto&) {
         f.SetGale2(true, "header\n0412,6,21,8.5,33,134,950,NaN,45,30,20,120,1,2,3\n");
       },
       "file read error!! [{case}y2out/y2out101: field 8 'NaN' is not a number, line 2]", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new fixture for each row, because the spoilers delete or rewrite files on disk.
    ProjectFixture f;
    tg::gui::CaseData c = f.NewCase("New");
    // The same string is put in for {db} below, so the path in the message can be compared
    // exactly.
    c.TyphoonDb.Typhoon_DB_Path = f.dir / "db/";
    row.spoil(f, c);
    // Announced before the save; any further message would fail the test through the fixture's
    // handler.
    f.ui.ExpectMessage();
    const SaveResult r = SaveCase(f.services, f.project, c);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.caseFileWritten, row.caseFileWritten);
    ASSERT_EQ(f.ui.calls().size(), 1u);
    std::string expected = row.message;
    // Fills in the paths known only at run time. It replaces the first occurrence of a key and
    // leaves a text without it alone, so a row's message may use each key once at most.
    const auto put = [&](const std::string& key, const std::string& value) {
      if (auto at = expected.find(key); at != std::string::npos)
        expected.replace(at, key.size(), value);
    };
    put("{db}", f.dir / "db/");
    put("{list}", f.siteList);
    put("{case}", f.CaseFolder("New"));
    put("{lib}", f.project.Folder + "Library/WS_Ratio/");
    EXPECT_EQ(f.ui.calls()[0].text, expected);
    // Picks the two label rows by the word in their name, so renaming one of them drops this
    // check. Labels are checked before the first file is copied, which keeps a refused list from
    // leaving a half-filled #SiteData.
    if (std::string(row.what).find("label") != std::string::npos)  // nothing copied
      EXPECT_FALSE(fs::exists(f.CaseFolder("New") + "#SiteData/List.txt"));
  }
}

TEST(CaseSave, Gale2FailureLogsBothLines) {
  ProjectFixture f;
  f.SetGale2(false, "");
  f.ui.ExpectMessage();
  tg::gui::CaseData c = f.NewCase("");
  c.CaseName = "Kanto";
  SaveCase(f.services, f.project, c);
  // The log names the case in both lines and is worded differently from the message box, whose
  // text the failure rows check.
  EXPECT_EQ(f.log, (std::vector<std::string>{"[Kanto] Gale2 Error !",
                                             "[Kanto] The \"Gale2\" module does not started."}));
}

}  // namespace
}  // namespace tg::cases
