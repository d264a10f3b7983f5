// The main window of TalvenGale: the menus (one set without a project, one
// with), toolbar, status bar, the project pane docked left and the output
// pane docked bottom, the MDI area of the result windows, the application
// looks and the half-second timer that drives the run monitor.
//
// Left out from the desktop framework this window copies: toolbar and menu
// customisation (command 126 and the stored menu state: the menus are always
// built from the program's own lists), and the hidden frame of the project
// document with its "Edit" and "Explorer" menus (the project document has no
// window here; its menu is the project menu).
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QMdiArea;
class QMenu;
class QTimer;

namespace tg::shell {

class CTalvenGaleApp;
class COutputWnd;
class PaneCommandTarget;
class RunControl;

// Enables or disables a command's action; a disabled one says why (`reason`,
// when there is one) in its tooltip and status tip.
void ShowCommandState(QAction* act, bool enabled, const std::string& reason);

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(CTalvenGaleApp& app, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // The command's action (object name = the id); null for an unknown id.
  QAction* action(int id) const;
  // Runs a command as its menu item, shortcut or toolbar button would.
  void OnCommand(int id);
  // Re-evaluates every command's enable rule.
  void UpdateCommandUi();
  // Which menu the bar shows: 128 without a project, 130 with one.
  int currentMenuId() const { return m_menuId; }
  // Shows the menu that the project state asks for, after the current event.
  void refreshMenus();

  // The project pane shown in the left dock and the target of the pane's
  // commands.
  void SetProjectPane(QWidget* pane, PaneCommandTarget* target);
  QDockWidget* projectDock() const { return m_projectDock; }
  COutputWnd* outputPane() const { return m_output; }
  QMdiArea* mdiArea() const { return m_mdiArea; }

  // Notifications of the other parts of the program.
  void OnResultFrameDestroyed();           // a result window went away
  void ClearProjectTree();                 // the project was closed
  void RebuildProjectTree();               // a project was opened or made
  void ClearOutput();                      // a run or a project load begins
  void AppendOutput(const QString& text);  // one more log text

  // Hides the items that a popup never shows (see IsPrunedMenuCommand).
  void PruneMainMenu(QMenu* popup) const;
  // The case menu, for the output list's context menu.
  QMenu* MakeCaseMenu(QWidget* parent);

  // Applies an application look (one of kLookIds) and stores it.
  void OnApplicationLook(int id);

  // The Run and Tool commands and the run monitor.
  RunControl& runControl() const { return *m_runControl; }

  // Called on each timer tick, after the run monitor's work.
  void SetTimerHandler(std::function<void()> handler) { m_onTimer = std::move(handler); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A file dropped on the window goes to the project lifecycle, while the
  // Open Project command is enabled; the first file of several.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* AddAction(int id, const QString& text);
  void BuildActions();
  void BuildMenus();
  QMenu* AddPopup(QMenu* parent, const QString& title);
  QMenu* AddPopup(const QString& title);
  void AddItems(QMenu* menu, std::initializer_list<int> ids);
  void AddViewBarItems(QMenu* view);
  void AddHelpMenu();
  bool IsCommandEnabled(int id) const;
  std::string CommandDisabledReason(int id) const;
  void OnTimer();

  CTalvenGaleApp& m_app;
  QMdiArea* m_mdiArea = nullptr;
  QDockWidget* m_projectDock = nullptr;
  COutputWnd* m_output = nullptr;
  QTimer* m_timer = nullptr;
  QActionGroup* m_looks = nullptr;
  std::map<int, QAction*> m_actions;
  PaneCommandTarget* m_pane = nullptr;
  std::function<void()> m_onTimer;
  std::unique_ptr<RunControl> m_runControl;
  int m_menuId = 0;
  bool m_menuRefreshQueued = false;
};

}  // namespace tg::shell
