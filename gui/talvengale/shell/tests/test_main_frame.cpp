// The main window: menus by project state, refusal to close during a run,
// pruned popups, shortcuts, forwarding to the project pane, the output pane.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/docview/tests/dummy_views.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/COutputList.h"
#include "gui/talvengale/shell/COutputWnd.h"
#include "gui/talvengale/shell/PaneCommandTarget.h"
#include "gui/talvengale/shell/tests/shell_fixture.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework
namespace {

// Notes what the frame forwards, so forwarding can be tested without a real project tree.
class RecordingPane : public PaneCommandTarget {
 public:
  void OnPaneCommand(int id) override { m_commands.push_back(id); }
  // Enables every command except one. OnPaneCommand does not check this itself, so a disabled id
  // missing from m_commands proves that the frame asked first.
  bool IsPaneCommandEnabled(int id) const override { return id != m_disabled; }
  void ClearTree() override { ++m_clears; }
  void RebuildTree() override { ++m_rebuilds; }
  std::vector<int> m_commands;
  // Zero is none of the ids used in these tests, so by default nothing is disabled.
  int m_disabled = 0;
  int m_clears = 0;
  int m_rebuilds = 0;
};

using MainFrameTest = ShellFixture;

// Sets only a folder and a file name and creates nothing on disk. Pending events are processed
// before returning, so that the caller sees the frame after it has reacted to the new project.
void OpenProject(CTalvenGaleApp& app) {
  tg::gui::ProjectData project;
  project.Folder = "/p/";
  project.FileName = "a.tgp";
  app.session().SetCurrentProject(project);
  QCoreApplication::processEvents();
}

// Every popup reachable from the menu bar, opened as the person would.
std::vector<QMenu*> OpenPopups(QMenu* root) {
  // The signal goes out before the actions are read, because its handlers may hide entries just
  // before a popup opens. A parent comes ahead of its submenus in the result for the same reason.
  std::vector<QMenu*> out;
  Q_EMIT root->aboutToShow();
  out.push_back(root);
  for (QAction* act : root->actions())
    if (act->menu())
      for (QMenu* sub : OpenPopups(act->menu())) out.push_back(sub);
  return out;
}

// Each entry of the menu bar must carry a popup, since its menu is passed on unchecked.
std::vector<QMenu*> MenuBarPopups(CMainFrame& frame) {
  std::vector<QMenu*> out;
  for (QAction* top : frame.menuBar()->actions())
    for (QMenu* popup : OpenPopups(top->menu())) out.push_back(popup);
  return out;
}

// Looks for an action whose object name is the decimal id. isVisible() on an action tells whether
// it is hidden from its menu, so the popup need not be on screen, and one visible match in any
// popup is enough.
bool Shows(const std::vector<QMenu*>& popups, int id) {
  for (QMenu* popup : popups)
    for (QAction* act : popup->actions())
      if (act->objectName() == QString::number(id) && act->isVisible()) return true;
  return false;
}

TEST_F(MainFrameTest, MenuFollowsTheProject) {
  CMainFrame& frame = *Start().mainFrame();
  EXPECT_EQ(frame.currentMenuId(), 128);
  EXPECT_EQ(frame.menuBar()->actions().size(), 3);  // File, View, Help
  OpenProject(*m_app);
  EXPECT_EQ(frame.currentMenuId(), 130);
  EXPECT_EQ(frame.menuBar()->actions().size(), 7);  // File Edit Run View Tool Window Help
  // An open project alone does not enable printing; that takes a result window.
  EXPECT_FALSE(frame.action(ID_FILE_PRINT)->isEnabled());
  m_app->session().CloseCurrentProject();
  Flush();
  EXPECT_EQ(frame.currentMenuId(), 128);
}

TEST_F(MainFrameTest, CloseIsRefusedWhileCalculating) {
  CMainFrame& frame = *Start().mainFrame();
  int saveAsked = 0;
  // Counts how often the save question is reached, which shows the order of the checks made on
  // closing.
  m_app->projectHooks().saveModifiedProject = [&] {
    ++saveAsked;
    return true;
  };
  m_app->session().SetRunning(true);
  m_ui.ExpectMessage();
  EXPECT_FALSE(frame.close());
  EXPECT_EQ(m_ui.calls().back().text,
            "TALVEN Gale are calculating. Please wait a few minutes or terminate processing.");
  EXPECT_TRUE(frame.isVisible());
  // The running check comes before the save question, so a refused close does not bother the user
  // about saving.
  EXPECT_EQ(saveAsked, 0);
  // Actions do not follow the running state by themselves; their enabled state is refreshed here.
  frame.UpdateCommandUi();  // as the next timer tick does
  EXPECT_FALSE(frame.action(ID_APP_EXIT)->isEnabled());

  m_app->session().SetRunning(false);
  m_app->projectHooks().saveModifiedProject = [&] {
    ++saveAsked;
    // With no calculation running, the hook decides: false keeps the window open, and the true set
    // further down lets it close.
    return false;  // Cancel
  };
  EXPECT_FALSE(frame.close());
  EXPECT_EQ(saveAsked, 1);
  m_app->projectHooks().saveModifiedProject = [] { return true; };
  EXPECT_TRUE(frame.close());
}

TEST_F(MainFrameTest, PopupsHideViewsThatNeverShowAndWindSpeedClassWithoutIt) {
  CMainFrame& frame = *Start().mainFrame();
  OpenProject(*m_app);
  for (bool wcd : {false, true}) {
    m_app->session().projectSettings().IsCalcWCD = wcd;
    std::vector<QMenu*> popups = MenuBarPopups(frame);
    // This popup is not part of the menu bar, so it is built separately. It has no parent, so the
    // unique_ptr owns it and deletes it at the end of each pass, after which the pointers
    // collected from it are invalid.
    std::unique_ptr<QMenu> caseMenu(frame.MakeCaseMenu(nullptr));
    for (QMenu* popup : OpenPopups(caseMenu.get())) popups.push_back(popup);
    for (int id : {32874, 32875, 32877, 126}) EXPECT_FALSE(Shows(popups, id)) << id;
    EXPECT_EQ(Shows(popups, 32882), wcd);
    // This entry is visible in both passes, which also guards against an empty popup list making
    // the checks for hidden entries pass.
    EXPECT_TRUE(Shows(popups, 32878));
  }
}

TEST_F(MainFrameTest, ShortcutsReachTheirCommands) {
  CMainFrame& frame = *Start().mainFrame();
  OpenProject(*m_app);
  m_app->views().RegisterTemplate(DummyTemplate(3, true));
  m_app->views().OpenCaseView(3, "Case1");
  auto* active = qobject_cast<ResultFrame*>(frame.mdiArea()->activeSubWindow());
  ASSERT_NE(active, nullptr);
  // Shortcuts are matched against the active window, so the frame must really be active before
  // keys are sent.
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
  QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
  // Ctrl+N, Ctrl+O and Ctrl+S arrive in the order they were pressed, each exactly once.
  EXPECT_EQ(m_projectCommands, (std::vector<int>{32801, 32802, 32804}));
  QTest::keyClick(&frame, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(&frame, Qt::Key_Insert, Qt::ControlModifier);
  // Both key combinations give the same copy command, and it goes to the view of the active result
  // window, not to the project commands.
  EXPECT_EQ(ViewOf(active)->m_commands, (std::vector<int>{57634, 57634}));
}

TEST_F(MainFrameTest, PaneCommandsGoToTheProjectPane) {
  CMainFrame& frame = *Start().mainFrame();
  OpenProject(*m_app);
  frame.OnCommand(32841);  // no pane yet: disabled, nothing happens
  RecordingPane pane;
  pane.m_disabled = 32843;
  frame.SetProjectPane(nullptr, &pane);
  // A disabled action ignores trigger(), so 32841 has to be enabled by the time the pane is set,
  // without a call to UpdateCommandUi.
  frame.action(32841)->trigger();
  frame.OnCommand(32843);
  // One entry covers three attempts: the call before the pane was set and the disabled 32843 both
  // left no trace.
  EXPECT_EQ(pane.m_commands, std::vector<int>{32841});
  EXPECT_FALSE(frame.action(32843)->isEnabled());
  frame.RebuildProjectTree();
  frame.ClearProjectTree();
  EXPECT_EQ(pane.m_rebuilds, 1);
  EXPECT_EQ(pane.m_clears, 1);
}

TEST_F(MainFrameTest, OutputLinesAreSplitAndTrimmed) {
  CMainFrame& frame = *Start().mainFrame();
  COutputList* list = frame.outputPane()->list();
  // Three lines result: the break is dropped together with the carriage return, and blanks go at
  // both ends, so "two  \r" becomes "two".
  frame.AppendOutput("  [Case1] one \r\ntwo  \r\n three");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "[Case1] one");
  EXPECT_EQ(list->item(1)->text(), "two");
  EXPECT_EQ(list->item(2)->text(), "three");
  frame.AppendOutput("");
  // An empty text still adds one blank line, so the count goes from 3 to 4.
  EXPECT_EQ(list->count(), 4);
  frame.ClearOutput();
  EXPECT_EQ(list->count(), 0);
}

TEST_F(MainFrameTest, OutputScrollsOneLinePerAddedLine) {
  CMainFrame& frame = *Start().mainFrame();
  frame.resize(800, 600);
  COutputWnd* pane = frame.outputPane();
  COutputList* list = pane->list();
  Flush();
  frame.AppendOutput("line 0");
  // The number of whole rows that fit, rounded down: 100 pixels at 18 per row would give 5. One
  // line has to be in the list first, because an empty list has no row height to report.
  const int room = list->viewport()->height() / list->sizeHintForRow(0);
  ASSERT_GT(room, 1);
  for (int i = 1; i < room; ++i) frame.AppendOutput(QString("line %1").arg(i));
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);  // full, nothing hidden yet
  frame.AppendOutput("one more");
  // The scroll bar counts in rows, so a value of 1 means that one line is hidden above.
  EXPECT_EQ(list->verticalScrollBar()->value(), 1);
  frame.AppendOutput("and another");
  EXPECT_EQ(list->verticalScrollBar()->value(), 2);
  // Scrolled up by hand: the next line moves the list by one line only.
  list->verticalScrollBar()->setValue(0);
  frame.AppendOutput("after scrolling up");
  // The list now holds three lines more than fit, so a jump to the end would give 3; moving by a
  // single line gives 1.
  EXPECT_EQ(list->verticalScrollBar()->value(), 1);
}

TEST_F(MainFrameTest, OutputListCommandsOnlyTell) {
  CMainFrame& frame = *Start().mainFrame();
  COutputList* list = frame.outputPane()->list();
  frame.AppendOutput("kept");
  // Two answers are queued up front, one for each of the two commands below, which just show a
  // message.
  m_ui.ExpectMessage();
  m_ui.ExpectMessage();
  list->OnEditCopy();
  list->OnEditClear();
  EXPECT_EQ(m_ui.calls()[0].text, "Copy output");
  EXPECT_EQ(m_ui.calls()[1].text, "Clear output");
  EXPECT_EQ(list->count(), 1);
  list->OnViewOutput();
  // Unlike the other two commands this one acts: it hides the visible pane and shows no message.
  EXPECT_FALSE(frame.outputPane()->isVisible());
}

// The result window's commands follow it as it comes and goes, before any
// timer tick; the last one closing brings back the project menu.
TEST_F(MainFrameTest, LastResultWindowClosingBringsBackTheProjectMenu) {
  CMainFrame& frame = *Start().mainFrame();
  OpenProject(*m_app);
  m_app->views().RegisterTemplate(DummyTemplate(3, true));
  frame.UpdateCommandUi();
  EXPECT_FALSE(frame.action(ID_EDIT_COPY)->isEnabled());
  ResultDocument* document = m_app->views().OpenCaseView(3, "Case1");
  ASSERT_NE(document, nullptr);
  // UpdateCommandUi is deliberately not called after opening the view, so the actions must have
  // followed the new window on their own.
  for (int id : {ID_EDIT_COPY, ID_FILE_PRINT, ID_EXPORT_CSV})
    EXPECT_TRUE(frame.action(id)->isEnabled()) << id;
  document->frames().front()->close();
  Flush();
  EXPECT_TRUE(m_app->views().Documents(3).empty());
  // Menu 130 and not 128, because the project is still open after its last result window has gone.
  EXPECT_EQ(frame.currentMenuId(), 130);
  EXPECT_FALSE(frame.action(ID_EDIT_COPY)->isEnabled());
  // A window still open when the program ends goes after the frame's own parts.
  m_app->views().OpenCaseView(3, "Case2");
}

TEST_F(MainFrameTest, LookIsAppliedAndStored) {
  CMainFrame& frame = *Start().mainFrame();
  EXPECT_EQ(m_app->mainFrame()->applicationLook(), 219);
  EXPECT_TRUE(frame.action(219)->isChecked());
  frame.action(216)->trigger();
  EXPECT_EQ(m_app->mainFrame()->applicationLook(), 216);
  EXPECT_TRUE(frame.action(216)->isChecked());
  // The looks exclude each other: checking 216 unchecks 219.
  EXPECT_FALSE(frame.action(219)->isChecked());
  // The choice is stored at once, not only when the program ends.
  EXPECT_EQ(Profile().value("ApplicationLook").toInt(), 216);
  // Goes back to the look the test started with.
  frame.OnApplicationLook(219);
}

}  // namespace
}  // namespace tg::shell
