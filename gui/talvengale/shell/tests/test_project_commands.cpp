// The view and design-site commands of the project pane: the enable rule of
// each view command by the results its case holds, opening views through
// the registry, and the design-site dialogs through their factory.
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/docview/tests/dummy_views.h"
#include "gui/talvengale/shell/CDlgToolTyphoonDB.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/tests/project_fixture.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework
namespace {

namespace fs = std::filesystem;

// The view commands and the result groups (bits) each needs; 32878 needs
// only the closest-approach result, which every view command needs.
struct ViewCase {
  int id;
  // Bits as in kGroupFiles. A view is available only when every group in its mask is complete.
  int mask;
};
// For example, 0x1078 is 0x1000 + 0x040 + 0x020 + 0x010 + 0x008, so 32874 needs five groups. 32881
// adds 0x080 to these, while 32876 with 0x102 needs the two per-site text files of each site.
constexpr ViewCase kViews[] = {
    {32870, 0x004},  {32873, 0x001}, {32874, 0x1078}, {32875, 0x1088},
    {32881, 0x10F8}, {32876, 0x102}, {32878, 0x000},  {32882, 0x200},
};

// The files of each result group for case "North" with sites Pier and Tower.
const std::vector<std::pair<int, std::vector<std::string>>> kGroupFiles = {
    {0x001, {"#SiteData/view-map.dat"}},
    {0x002, {"Pier_ratio.txt", "Tower_ratio.txt"}},
    {0x004, {"ObsFileT/101"}},
    {0x008, {"Result_Part3/nonODMonly/101nonODMpara.txt"}},
    {0x010, {"Result_Part3/X-Ck/Typh_Y_ID_101.txt"}},
    {0x020, {"Result_Part3/step5/Oc101.txt"}},
    {0x040, {"Result_Part3/step5/correl101.txt"}},
    {0x080, {"Result_Part3/modified/drc-af101.txt"}},
    {0x100, {"Pier_result_ymxV.txt", "Tower_result_ymxV.txt"}},
    {0x200, {"Pier_ws_class.dat", "Tower_ws_class.dat"}},
    // What the parameter graphs draw: the conversion's files.
    {0x1000,
     {"DrawData_ODM.dat", "DrawData_Incidence.dat", "DrawData_AnMax.dat", "DrawData_SimuPeriod.dat",
      "DrawData_Correl_E_OBS.dat", "DrawData_Correl_OBS.dat", "DrawData_Correl_E_MOD.dat",
      "DrawData_Correl_MOD.dat", "DrawData_Expect.dat"}},
};

// Puts bare result files into the folder of case "North" and asks the pane which views it offers.
// Expected() computes the same list from the masks, so a new view or group is added in the tables
// and not in the tests.
class ProjectCommands : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    StartProgram();
    m_folder = Folder("bay");
    // No case is saved in this fixture, so the path is built by hand and has to match the folder
    // the pane derives for "North".
    m_caseFolder = m_folder + "Project/EtV/North/";
  }
  // The content is a single dummy line, so the enable rules can depend on the files being there
  // but not on valid data in them.
  static void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x\n";
  }
  void WriteAllResults() {
    // The closest-approach result belongs to no group because every view needs it, so it is
    // written separately.
    Touch(m_caseFolder + "y2out/y2out101");
    for (const auto& [bit, files] : kGroupFiles)
      for (const auto& f : files) Touch(m_caseFolder + f);
  }
  tg::gui::ProjectData& ShowAndSelectNorth() {
    tg::gui::ProjectData& project = ShowProject(TwoCaseProject(m_folder));
    tree().setCurrentItem(Item(project.TyphoonCases[0]));
    return project;
  }
  // Collects the ids in table order, as Expected() does, so that the two lists can be compared
  // directly.
  std::vector<int> Enabled() {
    std::vector<int> ids;
    for (const auto& v : kViews)
      if (pane().IsPaneCommandEnabled(v.id)) ids.push_back(v.id);
    return ids;
  }
  static std::vector<int> Expected(int missingBits) {
    std::vector<int> ids;
    for (const auto& v : kViews)
      if ((v.mask & missingBits) == 0) ids.push_back(v.id);
    return ids;
  }

  std::string m_folder;
  std::string m_caseFolder;
};

TEST_F(ProjectCommands, EachViewCommandNeedsItsResultGroups) {
  // Must be on for this test, since 32882 is otherwise disabled even when its files are present.
  m_app->session().projectSettings().IsCalcWCD = true;
  WriteAllResults();
  ShowAndSelectNorth();
  EXPECT_EQ(Enabled(), Expected(0));
  for (const auto& [bit, files] : kGroupFiles) {
    // The first and the last file of each group: any missing file counts.
    for (const std::string& file : {files.front(), files.back()}) {
      // Just one file is moved away at a time and put back afterwards, so each check starts from a
      // complete set. The project is not shown again in between, so the pane has to look at the
      // disk on every query.
      fs::rename(m_caseFolder + file, m_caseFolder + file + ".away");
      EXPECT_EQ(Enabled(), Expected(bit)) << "group " << bit << " " << file;
      fs::rename(m_caseFolder + file + ".away", m_caseFolder + file);
    }
  }
}

TEST_F(ProjectCommands, WithoutTheClosestApproachResultEveryViewIsOff) {
  m_app->session().projectSettings().IsCalcWCD = true;
  WriteAllResults();
  // All groups stay complete, so only the missing closest-approach file can switch the views off.
  fs::remove(m_caseFolder + "y2out/y2out101");
  ShowAndSelectNorth();
  EXPECT_TRUE(Enabled().empty());
}

TEST_F(ProjectCommands, AnnualMaximumNeedsOnlyTheClosestApproachResult) {
  Touch(m_caseFolder + "y2out/y2out101");
  ShowAndSelectNorth();
  // The mask of 32878 is zero, so it is the one view left when no group has any file.
  EXPECT_EQ(Enabled(), std::vector<int>{32878});
}

TEST_F(ProjectCommands, ViewsAreOffWhileRunningWithoutCaseOrWithoutClasses) {
  WriteAllResults();
  tg::gui::ProjectData& project = ShowAndSelectNorth();
  // All result files exist, so 32882 is off here because of the setting alone.
  m_app->session().projectSettings().IsCalcWCD = false;
  EXPECT_FALSE(pane().IsPaneCommandEnabled(32882));
  m_app->session().projectSettings().IsCalcWCD = true;
  m_app->session().SetRunning(true);
  EXPECT_TRUE(Enabled().empty());
  m_app->session().SetRunning(false);
  // The project node is selected instead of a case, so there is no result folder to look in.
  tree().setCurrentItem(Item(project.TreeItem));
  EXPECT_TRUE(Enabled().empty());
  // A case without design sites: the per-site groups cannot be met.
  Touch(m_folder + "Project/EtV/South/y2out/y2out101");
  tree().setCurrentItem(Item(project.TyphoonCases[1]));
  // An empty site list does not count as "all site files present". The class setting is still on
  // at this point, so 32882 is off for want of sites as well.
  EXPECT_FALSE(pane().IsPaneCommandEnabled(32876));
  EXPECT_FALSE(pane().IsPaneCommandEnabled(32882));
  EXPECT_TRUE(pane().IsPaneCommandEnabled(32878));
}

TEST_F(ProjectCommands, ViewCommandOpensTheCaseDocumentOnce) {
  m_app->views().RegisterTemplate(DummyTemplate(8, true));
  Touch(m_caseFolder + "y2out/y2out101");
  ShowAndSelectNorth();
  // The command is sent twice on purpose: the second one must reuse the open document instead of
  // creating another.
  m_app->mainFrame()->OnCommand(32878);
  m_app->mainFrame()->OnCommand(32878);
  Flush();
  const auto documents = m_app->views().Documents(8);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0]->title(), "View 8 - [North]");
  // After the two commands the single document has two frames.
  EXPECT_EQ(documents[0]->frames().size(), 2u);
}

TEST_F(ProjectCommands, DesignSiteCommandsDoNothingUntilTheFactoryIsFilled) {
  tg::gui::ProjectData& project = ShowAndSelectNorth();
  for (int id : {32891, 32892, 32879}) {
    // The commands stay enabled although the factory is empty; they check for the missing entry
    // when run and then return without a message.
    EXPECT_TRUE(pane().IsPaneCommandEnabled(id));
    pane().OnPaneCommand(id);
  }
  EXPECT_TRUE(m_ui.calls().empty());
  (void)project;
}

TEST_F(ProjectCommands, DesignSiteCommandsOpenTheirDialogs) {
  DesignSiteDialogFactory& dialogs = m_app->designSiteDialogs();
  std::vector<std::string> created;
  std::vector<DesignSiteEditRequest> edited;
  std::vector<DesignSiteViewRequest> viewed;
  dialogs.createSiteList = [&](QWidget*, const std::string& path) -> std::optional<std::string> {
    // Recorded before the size is tested, so the first call sees a size of 1 and returns a path,
    // while the second sees 2 and returns nothing, as Cancel would.
    created.push_back(path);
    return created.size() == 1 ? std::optional<std::string>("/sites/a.txt") : std::nullopt;
  };
  dialogs.editSiteList = [&](QWidget*, const DesignSiteEditRequest& r) {
    edited.push_back(r);
    return std::optional<std::string>("/ignored");
  };
  dialogs.viewSite = [&](QWidget*, const DesignSiteViewRequest& r) { viewed.push_back(r); };

  m_app->folders().designSite = "/sites/start/";
  pane().OnPaneCommand(32891);  // OK: the remembered path follows
  pane().OnPaneCommand(32891);  // Cancel: it stays
  // The second call starts from the path the first one returned, so the folder is updated between
  // the two commands.
  EXPECT_EQ(created, (std::vector<std::string>{"/sites/start/", "/sites/a.txt"}));
  EXPECT_EQ(m_app->folders().designSite, "/sites/a.txt");

  pane().OnPaneCommand(32892);  // without a project: nothing
  EXPECT_TRUE(edited.empty());
  tg::gui::ProjectData& project = ShowProject(TwoCaseProject(m_folder));
  // Only the first site gets an absolute path; the second keeps its relative one, so both ways of
  // resolving it are covered below.
  project.TyphoonCases[0].Sites[0].ratio_file = "/abs/Pier_ratio.txt";
  pane().OnPaneCommand(32892);
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0].folder, m_folder + "Library/WS_Ratio/");
  EXPECT_EQ(edited[0].siteListPath, "");

  pane().OnPaneCommand(32879);  // no site selected: nothing
  EXPECT_TRUE(viewed.empty());
  for (int site : {0, 1}) {
    // Sites are the children of the case item in list order, so the child index is also the
    // selectedSite expected in the request.
    tree().setCurrentItem(Item(project.TyphoonCases[0])->child(site));
    pane().OnPaneCommand(32879);
  }
  ASSERT_EQ(viewed.size(), 2u);
  EXPECT_EQ(viewed[0].ratioFile, "/abs/Pier_ratio.txt");             // absolute: kept
  EXPECT_EQ(viewed[1].ratioFile, m_caseFolder + "Tower_ratio.txt");  // relative: in the case folder
  EXPECT_EQ(viewed[1].zoneRecordFile, m_caseFolder + "#SiteData/view-map.dat");
  EXPECT_EQ(viewed[1].selectedSite, 1);
  // The request carries all sites of the case, not just the selected one, so the dialog can offer
  // the others.
  EXPECT_EQ(viewed[1].sites.size(), 2u);
  EXPECT_EQ(viewed[1].flag, 1);
}

TEST_F(ProjectCommands, TyphoonDatabaseCommandRemembersTheFolderOnlyAfterSave) {
  const std::string db = Folder("db");
  fs::create_directories(db + "RDSCt");
  // A small database folder with a two-line list, the input from which the dialog builds the file
  // when saving.
  std::ofstream(db + "RDSCt/typ_list.txt") << "5101\n1025\n";
  m_app->folders().typhoonDb = "/old/db/";
  // Runs the dialog as the person would: choose the folder and the file, then
  // press `button`.
  const auto run = [&](const char* button) {
    // `button` is captured by value and the rest by reference; the locals stay alive because the
    // command below blocks until the dialog closes.
    QTimer::singleShot(0, [&, button] {
      auto* dialog = qobject_cast<CDlgToolTyphoonDB*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // Each answer is queued right before the click that uses it, so the folder choice and the
      // file choice cannot be mixed up.
      m_ui.ExpectBrowseForFolder(db);
      dialog->findChild<QPushButton*>("1019")->click();
      m_ui.ExpectFileDialog(m_folder + "db.tgdb");
      dialog->findChild<QPushButton*>("1022")->click();
      dialog->findChild<QPushButton*>(button)->click();
      if (dialog->isVisible()) dialog->reject();  // never left open
    });
    pane().OnPaneCommand(32890);
  };
  run("1010");  // Cancel
  // A folder was chosen in this run too, but Cancel drops it, so the remembered one is unchanged.
  EXPECT_EQ(m_app->folders().typhoonDb, "/old/db/");
  // The first recorded call is the folder choice of the cancelled run, which opened at the
  // remembered folder.
  EXPECT_EQ(m_ui.calls().front().initial_folder, "/old/db/");
  run("1009");  // Save
  EXPECT_EQ(m_app->folders().typhoonDb, db);
  // Besides remembering the folder, Save has really written the database file.
  EXPECT_TRUE(fs::exists(m_folder + "db.tgdb"));
}

}  // namespace
}  // namespace tg::shell
