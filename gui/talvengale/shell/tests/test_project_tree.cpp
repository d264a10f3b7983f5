// The project pane: the tree of projects, cases and design sites, its
// selection and expansion tracking, renaming a project in place and the
// context menus, driven through the real tree.
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/tests/project_fixture.h"

namespace tg::shell {
namespace {

class ProjectTree : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    StartProgram();
    pane().SetMenuPresenter(
        [this](QMenu* menu, const QPoint&) { m_menus.push_back(menu->objectName()); });
  }

  void RightClick(QTreeWidgetItem* item) {
    tree().scrollToItem(item);
    const QPoint at = tree().visualItemRect(item).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree().viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree().viewport(), &event);
  }
  void KeyboardMenu() {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            tree().viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(tree().viewport(), &event);
  }
  // F2 on `item`; the editor, or null when none opened.
  QLineEdit* StartRename(QTreeWidgetItem* item) {
    tree().setCurrentItem(item);
    QTest::keyClick(&tree(), Qt::Key_F2);
    return tree().editControl();
  }
  // Types `text` into the open editor and presses Return, then lets the
  // event loop run (a refused name reopens the editor from a zero timer).
  void Finish(QLineEdit* editor, const QString& text) {
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    Flush();
    // Waits for a reopened editor, if the name was refused; none is fine too.
    static_cast<void>(QTest::qWaitFor([this] { return tree().editControl() != nullptr; }, 100));
  }

  std::vector<QString> m_menus;
};

TEST_F(ProjectTree, WithoutProjectOnlyTheBoldExpandedPlaceholder) {
  ASSERT_EQ(tree().topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree().topLevelItem(0);
  EXPECT_EQ(root->text(0), "None[Project]");
  EXPECT_TRUE(root->font(0).bold());
  EXPECT_TRUE(root->isExpanded());

  EXPECT_EQ(StartRename(root), nullptr);  // F2 starts no edit
  RightClick(root);
  EXPECT_EQ(m_menus, std::vector<QString>{"313"});
}

TEST_F(ProjectTree, ShowsCasesAndSitesAndKeepsTheirItems) {
  tg::gui::ProjectData& project = ShowProject(TwoCaseProject());
  ASSERT_EQ(tree().topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree().topLevelItem(0);
  EXPECT_EQ(Item(project.TreeItem), root);
  EXPECT_EQ(root->text(0), "Bay[Project]");
  EXPECT_TRUE(root->font(0).bold());
  ASSERT_EQ(root->childCount(), 1);
  QTreeWidgetItem* etv = root->child(0);
  EXPECT_EQ(Item(project.EtvItem), etv);
  EXPECT_EQ(etv->text(0), "[EtV]");
  ASSERT_EQ(etv->childCount(), 2);
  EXPECT_EQ(Item(project.TyphoonCases[0]), etv->child(0));
  EXPECT_EQ(etv->child(0)->text(0), "North");
  ASSERT_EQ(etv->child(0)->childCount(), 2);
  EXPECT_EQ(etv->child(0)->child(1)->text(0), "Tower");
  EXPECT_EQ(etv->child(1)->childCount(), 0);

  // After a rebuild the root is current: no case is selected.
  EXPECT_EQ(tree().currentItem(), root);
  EXPECT_EQ(pane().GetSelectedCase(&project), nullptr);

  // A site node: no case, but the site and its case.
  tree().setCurrentItem(etv->child(0)->child(1));
  int caseIndex = -9;
  EXPECT_EQ(pane().GetSelectedCase(&project), nullptr);
  EXPECT_EQ(pane().GetSelectedSite(&project, caseIndex), 1);
  EXPECT_EQ(caseIndex, 0);
  EXPECT_EQ(project.SelectedIndex, -1);

  tree().setCurrentItem(etv->child(1));
  EXPECT_EQ(pane().GetSelectedCase(&project), &project.TyphoonCases[1]);
  EXPECT_EQ(pane().GetSelectedSite(&project, caseIndex), -1);
  EXPECT_EQ(caseIndex, -1);
  EXPECT_EQ(project.SelectedIndex, 1);
  EXPECT_EQ(Item(project.SelectedItem), etv->child(1));
}

// The tree finds a case by its identity, not by its place in the list or its
// name: once North goes, its old node names no case (not South, which moved
// into its place), and after a rebuild a new case under North's name has a
// node of its own, without North's sites.
TEST_F(ProjectTree, CaseNodesFollowTheirCasesWhenOneIsRemoved) {
  tg::gui::ProjectData& project = ShowProject(TwoCaseProject());
  QTreeWidgetItem* north = Item(project.TyphoonCases[0]);
  QTreeWidgetItem* south = Item(project.TyphoonCases[1]);
  ASSERT_TRUE(north && south);
  project.TyphoonCases.erase(project.TyphoonCases.begin());
  tree().setCurrentItem(north);
  EXPECT_EQ(pane().GetSelectedCase(&project), nullptr);
  tree().setCurrentItem(north->child(1));
  int caseIndex = -9;
  EXPECT_EQ(pane().GetSelectedSite(&project, caseIndex), -1);
  EXPECT_EQ(caseIndex, -1);
  tree().setCurrentItem(south);
  EXPECT_EQ(pane().GetSelectedCase(&project), &project.TyphoonCases[0]);
  EXPECT_EQ(project.SelectedIndex, 0);

  tg::gui::CaseData again;
  again.CaseName = "North";
  project.TyphoonCases.push_back(again);
  pane().RebuildProjectTree();
  QTreeWidgetItem* etv = Item(project.EtvItem);
  ASSERT_EQ(etv->childCount(), 2);
  EXPECT_EQ(Item(project.TyphoonCases[0]), etv->child(0));
  EXPECT_EQ(etv->child(0)->text(0), "South");
  EXPECT_EQ(Item(project.TyphoonCases[1]), etv->child(1));
  EXPECT_EQ(etv->child(1)->text(0), "North");
  EXPECT_EQ(etv->child(1)->childCount(), 0);
  tree().setCurrentItem(etv->child(1));
  EXPECT_EQ(pane().GetSelectedCase(&project), &project.TyphoonCases[1]);
}

TEST_F(ProjectTree, ProjectWithoutCasesShowsRootAndEtvOnly) {
  tg::gui::ProjectData empty = TwoCaseProject();
  empty.TyphoonCases.clear();
  ShowProject(empty);
  QTreeWidgetItem* root = tree().topLevelItem(0);
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(root->child(0)->childCount(), 0);
}

TEST_F(ProjectTree, RootExpansionFollowsTheUserAndSurvivesRebuilds) {
  tg::gui::ProjectData& project = ShowProject(TwoCaseProject());
  QTreeWidgetItem* etv = Item(project.EtvItem);
  etv->setExpanded(false);  // the [EtV] node alone changes no flag
  EXPECT_TRUE(project.Expanded);
  Item(project.TreeItem)->setExpanded(false);
  EXPECT_FALSE(project.Expanded);

  pane().RebuildProjectTree();
  EXPECT_FALSE(Item(project.TreeItem)->isExpanded());
  EXPECT_FALSE(Item(project.EtvItem)->isExpanded());
  Item(project.TreeItem)->setExpanded(true);
  pane().RebuildProjectTree();
  EXPECT_TRUE(Item(project.EtvItem)->isExpanded());  // follows its root again
}

TEST_F(ProjectTree, RenamesTheProjectAsTyped) {
  tg::gui::ProjectData& project = ShowProject(TwoCaseProject());
  QLineEdit* editor = StartRename(Item(project.TreeItem));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "Bay");  // the name without "[Project]"
  EXPECT_EQ(editor->maxLength(), 200);
  Finish(editor, "  Harbour");  // leading blanks are kept
  EXPECT_EQ(project.Title, "  Harbour");
  EXPECT_EQ(Item(project.TreeItem)->text(0), "  Harbour[Project]");
  EXPECT_EQ(project.modified, 0);
  EXPECT_EQ(tree().editControl(), nullptr);
}

TEST_F(ProjectTree, BlankOrDuplicateNameReopensTheEditor) {
  tg::gui::ProjectData& project = ShowProject(TwoCaseProject());
  // A second project in the list, as the tree would show it.
  tg::gui::ProjectData other = TwoCaseProject();
  other.Title = "harbour";
  m_app->session().projects().push_back(other);
  pane().RebuildProjectTree();
  Flush();
  tg::gui::ProjectData& first = m_app->session().projects()[0];
  QTreeWidgetItem* root = Item(first.TreeItem);

  QLineEdit* editor = StartRename(root);
  ASSERT_NE(editor, nullptr);
  Finish(editor, "   ");  // blanks: no message, the editor again
  editor = tree().editControl();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "Bay");

  m_ui.ExpectMessage();
  Finish(editor, "HARBOUR");  // another project's name in other letter case
  ASSERT_EQ(m_ui.calls().size(), 1u);
  EXPECT_EQ(m_ui.calls()[0].text, "ケース名が重複しています。");
  ASSERT_NE(tree().editControl(), nullptr);
  EXPECT_EQ(first.Title, "Bay");
  EXPECT_EQ(root->text(0), "Bay[Project]");
  (void)project;
}

TEST_F(ProjectTree, EscapeKeepsTheOldName) {
  tg::gui::ProjectData& project = ShowProject(TwoCaseProject());
  QLineEdit* editor = StartRename(Item(project.TreeItem));
  ASSERT_NE(editor, nullptr);
  editor->setText("Changed");
  QTest::keyClick(editor, Qt::Key_Escape);
  Flush();
  EXPECT_EQ(tree().editControl(), nullptr);
  EXPECT_EQ(project.Title, "Bay");
  EXPECT_EQ(Item(project.TreeItem)->text(0), "Bay[Project]");
}

TEST_F(ProjectTree, OnlyProjectRootsCanBeRenamed) {
  tg::gui::ProjectData& project = ShowProject(TwoCaseProject());
  for (QTreeWidgetItem* item : {Item(project.EtvItem), Item(project.TyphoonCases[0]),
                                Item(project.TyphoonCases[0])->child(0)})
    EXPECT_EQ(StartRename(item), nullptr) << item->text(0).toStdString();
}

TEST_F(ProjectTree, ContextMenusByNode) {
  tg::gui::ProjectData& project = ShowProject(TwoCaseProject());
  QTreeWidgetItem* caseItem = Item(project.TyphoonCases[1]);

  RightClick(Item(project.EtvItem));  // moves the selection, shows nothing
  EXPECT_EQ(tree().currentItem(), Item(project.EtvItem));
  RightClick(Item(project.TyphoonCases[0])->child(0));
  EXPECT_TRUE(m_menus.empty());

  tree().setCurrentItem(caseItem);
  KeyboardMenu();  // the context-menu key shows nothing at all
  EXPECT_TRUE(m_menus.empty());

  RightClick(Item(project.TreeItem));
  RightClick(caseItem);
  EXPECT_EQ(m_menus, (std::vector<QString>{"313", "309"}));
  EXPECT_EQ(tree().currentItem(), caseItem);
}

TEST_F(ProjectTree, CaseMenuIsPrunedBeforeItShows) {
  tg::gui::ProjectData& project = ShowProject(TwoCaseProject());
  QMenu* view = nullptr;
  for (QAction* entry : pane().caseMenu()->actions())
    if (entry->text() == "&View") view = entry->menu();
  ASSERT_NE(view, nullptr);
  const auto visible = [view](int id) {
    return view->findChild<QAction*>(QString::number(id)) == nullptr
               ? false
               : view->findChild<QAction*>(QString::number(id))->isVisible();
  };
  m_app->session().projectSettings().IsCalcWCD = false;
  RightClick(Item(project.TyphoonCases[0]));
  EXPECT_TRUE(visible(32870));
  EXPECT_FALSE(visible(32874));
  EXPECT_FALSE(visible(32875));
  EXPECT_FALSE(visible(32882));
  m_app->session().projectSettings().IsCalcWCD = true;
  RightClick(Item(project.TyphoonCases[0]));
  EXPECT_TRUE(visible(32882));
}

TEST_F(ProjectTree, ProjectMenuCommandsReachTheApplication) {
  const std::string folder = Folder("bay");
  std::filesystem::create_directories(folder + "Project/EtV");
  ShowProject(TwoCaseProject(folder));
  QMenu* menu = pane().projectMenu();
  QAction* edit = menu->findChild<QAction*>("32805");
  QAction* close = menu->findChild<QAction*>("32803");
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(close, nullptr);
  Q_EMIT menu->aboutToShow();
  for (QMenu* sub : menu->findChildren<QMenu*>()) Q_EMIT sub->aboutToShow();
  EXPECT_FALSE(edit->isEnabled());  // offered without a handler
  EXPECT_TRUE(close->isEnabled());
  close->trigger();  // the application's handler: saves (unmodified, no prompt) and closes
  Flush();
  EXPECT_EQ(m_app->session().GetCurrentProject(), nullptr);
  EXPECT_EQ(tree().topLevelItem(0)->text(0), "None[Project]");
}

}  // namespace
}  // namespace tg::shell
