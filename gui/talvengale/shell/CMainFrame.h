// The main window of TalvenGale: the menus (one set without a project, one
// with), toolbar, status bar, the project pane docked left and the output
// pane docked bottom, the MDI area of the result windows, the application
// looks and the half-second timer that drives the run monitor. Its commands
// go to the command targets it is given (the run control, the application),
// to the project pane, or to the window itself; it knows the open project
// through the session and the project lifecycle through its hooks.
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
#include <vector>

#include "gui/talvengale/shell/ShellWindow.h"

class QAction;
class QActionGroup;
class QMdiArea;
class QMenu;
class QTimer;

namespace tg::gui {
class UiService;
}

namespace tg::docview {
class ViewRegistry;
}

namespace tg::shell {

class COutputWnd;
class CommandTarget;
class PaneCommandTarget;
class ProjectSession;
struct ProjectHooks;

class CMainFrame : public QMainWindow, public ShellWindow {
  Q_OBJECT

 public:
  // `views` holds the result windows shown in the MDI area; `hooks` are the
  // project lifecycle's (closing asks to save, a dropped file opens).
  CMainFrame(tg::gui::UiService& ui, ProjectSession& session, tg::docview::ViewRegistry& views,
             ProjectHooks& hooks, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Adds a handler of commands, asked after those added before it and
  // before the project pane.
  void AddCommandTarget(CommandTarget* target);
  // Forgets every command target (before they go, at shut-down).
  void ClearCommandTargets() { m_targets.clear(); }

  // The command's action (object name = the id); null for an unknown id.
  QAction* action(int id) const;
  // Runs a command as its menu item, shortcut or toolbar button would.
  void OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;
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

  // A result window went away.
  void OnResultFrameDestroyed();

  // --- ShellWindow ---
  QWidget* DialogParent() override { return this; }
  void ClearProjectTree() override;
  void RebuildProjectTree() override;
  void ClearOutput() override;
  void AppendOutput(const QString& text) override;
  void SetCaption(const QString& caption) override { setWindowTitle(caption); }
  void PruneMainMenu(QMenu* popup) const override;
  // The case menu, for the output list's context menu.
  QMenu* MakeCaseMenu(QWidget* parent);

  // Applies an application look (one of kLookIds) and stores it.
  void OnApplicationLook(int id);
  // The look in use (read from the per-user settings at construction).
  int applicationLook() const { return m_applicationLook; }

  // Called on each timer tick, after the tick's listeners (the run monitor).
  void SetTimerHandler(std::function<void()> handler) { m_onTimer = std::move(handler); }

 Q_SIGNALS:
  // The half-second timer ticked; the command states are updated after it.
  void timerTick();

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
  CommandTarget* TargetOf(int id) const;
  std::string CommandDisabledReason(int id) const;
  void OnTimer();

  tg::gui::UiService& m_ui;
  ProjectSession& m_session;
  tg::docview::ViewRegistry& m_views;
  ProjectHooks& m_hooks;
  std::vector<CommandTarget*> m_targets;
  QMdiArea* m_mdiArea = nullptr;
  QDockWidget* m_projectDock = nullptr;
  COutputWnd* m_output = nullptr;
  QTimer* m_timer = nullptr;
  QActionGroup* m_looks = nullptr;
  std::map<int, QAction*> m_actions;
  PaneCommandTarget* m_pane = nullptr;
  std::function<void()> m_onTimer;
  int m_applicationLook = 0;
  int m_menuId = 0;
  bool m_menuRefreshQueued = false;
};

}  // namespace tg::shell
