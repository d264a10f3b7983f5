// The case and option commands of the project pane on a small project:
// enable rules, new, copy, delete and an option group, each dialog driven by
// its controls while it runs modally.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "common/testkit/testkit.h"
#include "gui/talvengale/cases/CDlgEditCaseCopy.h"
#include "gui/talvengale/cases/CDlgEditCasefile.h"
#include "gui/talvengale/cases/CDlgEditOptionCondition.h"
#include "gui/talvengale/cases/core/case_edit.h"
#include "gui/talvengale/cases/core/tests/case_fixture.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/docview/tests/dummy_views.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/tests/project_fixture.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework
namespace {

namespace fs = std::filesystem;
using tg::gui::MessageAnswer;

// Runs `drive` on the modal dialog of type T once it is up; the dialog is
// never left open.
template <typename T>
void WhenModal(std::function<void(T&)> drive) {
  // A zero-delay timer fires only when an event loop runs, and here that is the modal loop of the
  // dialog. WhenModal must therefore be called before the command that opens the dialog, because
  // that command blocks until the dialog closes. The lambda holds a copy of `drive`, since
  // WhenModal has returned by the time it fires.
  QTimer::singleShot(0, [drive] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    drive(*dialog);
    // A drive that pressed an accepting or cancelling button has already closed the dialog.
    // Otherwise reject() ends the modal loop, and without it the blocked command would not return
    // to the test.
    if (dialog->isVisible()) dialog->reject();
  });
}

// Controls carry their decimal id as object name, so id 1000 finds the line edit named "1000". The
// id must exist in the dialog as a line edit, because the result of findChild is used directly.
void Type(QWidget& dialog, int id, const char* text) {
  dialog.findChild<QLineEdit*>(QString::number(id))->setText(QString::fromUtf8(text));
}
// click() runs the connected slots before it returns, so any answer such a slot will ask of m_ui
// has to be queued beforehand.
void Click(QWidget& dialog, int id) {
  dialog.findChild<QPushButton*>(QString::number(id))->click();
}

// Drives the real pane and dialogs but replaces the outside work with recorders, so that a test
// can check which case folders were calculated or cleared.
class CasePaneCommands : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    StartProgram();
    // Takes the place of a Gale2 run: it notes the folder, leaves one result file there and
    // reports success. The path is joined by plain concatenation, so the folder has to end with a
    // slash.
    pane().caseRunHooks().runGale2 = [this](const std::string& folder) {
      m_gale2Runs.push_back(folder);
      tg::testing::write_file(folder + "y2out/y2out101", tg::cases::testing::kOneTyphoon);
      return true;
    };
    // Nothing is removed from disk here. The suffix keeps the flag in the record, so clearing case
    // A including its Gale2 results is noted as its folder followed by "|1".
    pane().caseRunHooks().deleteResults = [this](const std::string& folder,
                                                 const tg::gui::CaseData&, bool withGale2) {
      m_deleted.push_back(folder + (withGale2 ? "|1" : "|0"));
    };
    // Answers the site list choice at once with the fixture's list, so no second modal dialog
    // opens on top of the case dialog.
    m_app->designSiteDialogs().editSiteList = [this](QWidget*, const DesignSiteEditRequest&) {
      return std::optional<std::string>(m_files.siteList);
    };
  }
  // The fixture's project, open, with one saved case "A" selected.
  tg::gui::ProjectData& ShowWithCase() {
    // The case is saved before the project is shown, so its folder exists on disk for the copy and
    // delete tests. Tests must change the returned project, not this local copy, for the pane to
    // see it.
    tg::gui::ProjectData project = m_files.project;
    tg::gui::CaseData a = m_files.NewCase("A");
    EXPECT_TRUE(tg::cases::SaveCase(m_files.services, project, a).accepted);
    project.TyphoonCases = {a};
    tg::gui::ProjectData& shown = ShowProject(project);
    tree().setCurrentItem(Item(shown.TyphoonCases[0]));
    return shown;
  }

  // A different class from the base of the same name: this one supplies the case files, while the
  // base supplies the running program and its tree.
  tg::cases::testing::ProjectFixture m_files;
  std::vector<std::string> m_gale2Runs;
  std::vector<std::string> m_deleted;
};

TEST_F(CasePaneCommands, EnableRules) {
  tg::gui::ProjectData& project = ShowWithCase();
  for (int id = 32840; id <= 32849; ++id) EXPECT_TRUE(pane().IsPaneCommandEnabled(id)) << id;
  // Both flags are cleared before either command is checked, so the test shows that the pair goes
  // off, not which flag belongs to which command.
  project.TyphoonCases[0].Averaging_time_modification = false;
  project.TyphoonCases[0].Consideration_of_the_uncertainty = false;
  EXPECT_FALSE(pane().IsPaneCommandEnabled(32847));
  EXPECT_FALSE(pane().IsPaneCommandEnabled(32848));
  project.TyphoonCases[0].DB_information_file = "/gone.tgdb";  // copy and options need it
  for (int id : {32842, 32844, 32845, 32846, 32849}) EXPECT_FALSE(pane().IsPaneCommandEnabled(id));
  // This command needs a selected case but not its database file, so it stays on when the file is
  // gone.
  EXPECT_TRUE(pane().IsPaneCommandEnabled(32841));
  // A running calculation overrides everything else: even the commands that were still enabled go
  // off.
  m_app->session().SetRunning(true);
  for (int id = 32840; id <= 32849; ++id) EXPECT_FALSE(pane().IsPaneCommandEnabled(id)) << id;
  m_app->session().SetRunning(false);
  tree().setCurrentItem(Item(project.TreeItem));  // no case selected
  EXPECT_TRUE(pane().IsPaneCommandEnabled(32840));
  EXPECT_FALSE(pane().IsPaneCommandEnabled(32841));
}

TEST_F(CasePaneCommands, NewCaseIsAppendedSelectedAndSaved) {
  tg::gui::ProjectData& project = ShowProject(m_files.project);
  // Starts collapsed, so that the later check proves the command itself expanded the project.
  project.Expanded = false;
  WhenModal<tg::cases::CDlgEditCasefile>([this](tg::cases::CDlgEditCasefile& dialog) {
    // The answer is queued before the click that opens the file dialog. The site list click needs
    // none, because the editSiteList hook answers it.
    m_ui.ExpectFileDialog(m_files.dbInfo);
    Click(dialog, tg::cases::IDC_DB_REFERENCE);
    Click(dialog, tg::cases::IDC_SITE_LIST_SELECT);
    Type(dialog, tg::cases::IDC_CASE_NAME, "North");
    Type(dialog, tg::cases::IDC_SIMULATION_LENGTH, "300");
    Click(dialog, tg::cases::IDC_SAVE);
  });
  // Returns only after the dialog has closed, so the checks below see the finished case.
  pane().OnPaneCommand(32840);
  ASSERT_EQ(project.TyphoonCases.size(), 1u);
  const tg::gui::CaseData& c = project.TyphoonCases[0];
  EXPECT_EQ(c.CaseName, "North");
  EXPECT_EQ(tree().currentItem(), Item(c));
  EXPECT_EQ(Item(c)->childCount(), 2);  // its sites
  EXPECT_TRUE(project.Expanded);
  EXPECT_EQ(project.modified, 1);
  // Saving a new case starts exactly one calculation, on the folder of that case.
  EXPECT_EQ(m_gale2Runs, std::vector<std::string>{m_files.CaseFolder("North")});
}

TEST_F(CasePaneCommands, CopyAppendsAndKeepsTheSelection) {
  tg::gui::ProjectData& project = ShowWithCase();
  WhenModal<tg::cases::CDlgEditCaseCopy>([](tg::cases::CDlgEditCaseCopy& dialog) {
    Type(dialog, tg::cases::IDC_COPY_DESTINATION, "B");
    Click(dialog, 1009);
  });
  pane().OnPaneCommand(32842);
  ASSERT_EQ(project.TyphoonCases.size(), 2u);
  EXPECT_EQ(project.TyphoonCases[1].CaseName, "B");
  EXPECT_TRUE(fs::exists(m_files.CaseFolder("B") + "CaseData.tvi"));
  // The element is fetched again after the command, because growing the vector from one case to
  // two may move its elements and leave earlier references dangling.
  EXPECT_EQ(tree().currentItem(), Item(project.TyphoonCases[0]));
  EXPECT_EQ(project.modified, 1);
}

TEST_F(CasePaneCommands, DeleteAsksAndRemovesOnlyTheCaseFolder) {
  tg::gui::ProjectData& project = ShowWithCase();
  const std::string folder = m_files.CaseFolder("A");
  m_ui.ExpectMessage(MessageAnswer::No);
  pane().OnPaneCommand(32843);
  // No is answered first: the question names the case, and both the entry and the folder must
  // survive it.
  EXPECT_EQ(m_ui.calls().back().text, "The case [A] is deleted. Are you all right?");
  EXPECT_EQ(project.TyphoonCases.size(), 1u);
  EXPECT_TRUE(fs::exists(folder));

  m_ui.ExpectMessage(MessageAnswer::Yes);
  pane().OnPaneCommand(32843);
  EXPECT_TRUE(project.TyphoonCases.empty());
  EXPECT_FALSE(fs::exists(folder));
  // The parent folder that holds all cases has to outlive the deletion of its last case.
  EXPECT_TRUE(fs::exists(m_files.project.Folder + "Project/EtV"));
  EXPECT_EQ(project.modified, 1);
}

// Unlike the design it follows, Delete closes the case's result windows, so
// that a later case of the same name does not find them.
TEST_F(CasePaneCommands, DeleteClosesTheCasesResultDocuments) {
  ShowWithCase();
  // The title carries the case name, so the documents of "A" and "Other" can be told apart.
  m_app->views().RegisterTemplate(DummyTemplate(3, /*titleCarriesCase=*/true));
  ASSERT_TRUE(m_app->views().OpenCaseView(3, "A"));
  ASSERT_TRUE(m_app->views().OpenCaseView(3, "Other"));
  m_ui.ExpectMessage(MessageAnswer::Yes);
  // Brings the frame's actions up to date with the selection first, because the command goes
  // through the frame here and not straight to the pane.
  m_app->mainFrame()->UpdateCommandUi();
  m_app->mainFrame()->OnCommand(32843);  // the main menu's "&Delete Case"
  Flush();
  EXPECT_EQ(m_app->views().FindCaseDocument(3, QString("A")), nullptr);
  // The document of the other case stays open, so the deletion closes windows by case name and not
  // by view type.
  EXPECT_NE(m_app->views().FindCaseDocument(3, QString("Other")), nullptr);
}

TEST_F(CasePaneCommands, DeleteRefusesACaseThatNamesNoFolderOfItsOwn) {
  tg::gui::ProjectData& project = ShowWithCase();
  project.TyphoonCases[0].CaseName = "";  // its folder would be the whole case root
  m_ui.ExpectMessage();
  pane().OnPaneCommand(32843);
  EXPECT_EQ(project.TyphoonCases.size(), 1u);
  // Only the name in memory was blanked, so the folder of "A" is still on disk and would have gone
  // with the case root.
  EXPECT_TRUE(fs::exists(m_files.CaseFolder("A")));
  // A box with just an OK button shows that the command refused outright instead of asking for
  // confirmation.
  EXPECT_EQ(m_ui.calls().back().buttons, tg::gui::MessageButtons::Ok);
}

TEST_F(CasePaneCommands, ConditionRunsGale2AfterYes) {
  tg::gui::ProjectData& project = ShowWithCase();
  WhenModal<tg::cases::CDlgEditOptionCondition>([this](tg::cases::CDlgEditOptionCondition& d) {
    Type(d, 1000, "300");
    // The Yes has to be queued before the click, since the question comes up while the click is
    // being handled.
    m_ui.ExpectMessage(MessageAnswer::Yes);
    Click(d, 1009);
  });
  pane().OnPaneCommand(32844);
  EXPECT_EQ(project.TyphoonCases[0].rsim, 300.0);
  // Only rsim was typed, yet ds_min takes the same 300: changing one moves the other.
  EXPECT_EQ(project.TyphoonCases[0].ds_min, 300.0);
  // The old results go together with the Gale2 output, and the calculation then runs once. The two
  // lists are separate, so the order between them is not checked.
  EXPECT_EQ(m_deleted, std::vector<std::string>{m_files.CaseFolder("A") + "|1"});
  EXPECT_EQ(m_gale2Runs, std::vector<std::string>{m_files.CaseFolder("A")});

  // Cancel changes nothing and deletes nothing.
  WhenModal<tg::cases::CDlgEditOptionCondition>([](auto& d) { Click(d, 1010); });
  pane().OnPaneCommand(32844);
  // The one entry left from the Yes pass is still the only one, so Cancel added none.
  EXPECT_EQ(m_deleted.size(), 1u);
}

}  // namespace
}  // namespace tg::shell
