/*
 * Builds the main window and routes its numbered commands. Menus, toolbar and shortcuts share one
 * action per id; triggering one runs OnCommand, which tries the registered command targets, then
 * the project pane, then the looks and the frame's own commands. IsCommandEnabled asks in the same
 * order, and UpdateCommandUi copies its answers to the actions on every timer tick, after each
 * command and when a menu opens or the active window changes. The menu bar has one form with a
 * project and one without, and is rebuilt when that changes. Closing and dropped files go through
 * the session and the hooks.
 */
#include "gui/talvengale/shell/CMainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPalette>
#include <QSettings>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/talvengale/docview/ResultFrame.h"
#include "gui/talvengale/docview/ResultView.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/shell/COutputList.h"
#include "gui/talvengale/shell/COutputWnd.h"
#include "gui/talvengale/shell/CommandTarget.h"
#include "gui/talvengale/shell/PaneCommandTarget.h"
#include "gui/talvengale/shell/ProjectHooks.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/shell/core/shell_texts.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework

namespace {

// Command states are polled at this period, so a change that announces itself in no other way
// shows within about half a second.
constexpr int kTimerMs = 500;
constexpr int kTimerId = 1000;

// The menu texts of the commands, by id.
struct CommandText {
  int id;
  const char* text;
};
// BuildActions makes one action per row. An id placed in a menu or the toolbar must have a row
// here or be a look, since action() finds nothing for it otherwise. The part after the tab is not
// shown; a new shortcut must also be set in BuildActions.
constexpr CommandText kCommandTexts[] = {
    {ID_FILE_NEW_PROJECT, "Create &New Project...\tCtrl+N"},
    {ID_FILE_OPEN_PROJECT, "&Open Project...\tCtrl+O"},
    {ID_FILE_SAVE_PROJECT, "&Save Project\tCtrl+S"},
    {ID_FILE_CLOSE_PROJECT, "&Close Project"},
    {ID_FILE_PRINT, "&Print...\tCtrl+P"},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
    {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
    {ID_APP_EXIT, "E&xit"},
    {ID_CASE_NEW, "Create &New Case..."},
    {ID_CASE_EDIT, "&Edit Case..."},
    {ID_CASE_COPY, "&Copy Case..."},
    {ID_CASE_DELETE, "&Delete Case"},
    {ID_OPTION_CONDITION, "&Condition for the estimation of tropical cyclone parameters..."},
    {ID_OPTION_LIMITATION, "&Limiting value of the tropical cyclone parameters..."},
    {ID_OPTION_ROUGHNESS, "&Reference roughness..."},
    {ID_OPTION_AVERAGING, "Correction of &Averaging time..."},
    {ID_OPTION_UNCERTAINTY, "Consideration of the &uncertainty..."},
    {ID_OPTION_DESIGN_DIRECTION, "&Design target direction of the wind"},
    {ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {ID_EXPORT_CSV, "Export CSV file"},
    {ID_RUN_START, "&Start"},
    {ID_RUN_RESTART, "&Restart"},
    {ID_RUN_ALL_START, "&Start"},
    {ID_RUN_ALL_RESTART, "&Restart"},
    {ID_RUN_STOP, "S&top"},
    {ID_VIEW_BEST_TRACK, "JMA &Best track data..."},
    {ID_VIEW_PREDICTION_SITES, "Prediction &sites..."},
    {ID_VIEW_HIDDEN_1, "&Estimated probability distribution of tropical cyclone parameters..."},
    {ID_VIEW_HIDDEN_2, "&Probability distribution of generated tropical cyclones..."},
    {ID_VIEW_TC_PARAMETERS,
     "&Estimated probability distribution of tropical cyclone parameters..."},
    {ID_VIEW_TOPOGRAPHIC_MULTIPLIER, "Estimated &topographic multiplier..."},
    {ID_VIEW_HIDDEN_3, "&Composition of the tropical wind and the seasonal wind..."},
    {ID_VIEW_ANNUAL_MAXIMUM,
     "Estimated probability distribution of the &annual maximam wind speed of tropical "
     "cyclone..."},
    {ID_VIEW_WIND_SPEED_CLASS, "Wind speed &class..."},
    {ID_TOOL_TYPHOON_DB, "Typhoon &database..."},
    {ID_TOOL_DESIGN_SITE_CREATE, "&Create..."},
    {ID_TOOL_DESIGN_SITE_EDIT, "&Edit..."},
    {ID_TOOL_COMPARE_TPD, "Create wind speed &ratio..."},
    {ID_TOOL_TS_REMAP_DESK, "Convert &time series data..."},
    {ID_TOOL_OBS_TO_SERIES, "&AMeDAS data converter..."},
    {ID_TOOL_BLEND_DESK_1, "Divide the wind &velocity according to the origin..."},
    {ID_TOOL_BLEND_DESK_3, "&Composition of the tropical wind and the seasonal wind..."},
    {ID_WINDOW_CASCADE, "&Cascade"},
    {ID_WINDOW_TILE_HORZ, "&Tile Horizontal"},
    {ID_WINDOW_ARRANGE, "&Arrange Icons"},
    {ID_HELP_MANUAL, "Users &Manual..."},
    {ID_HELP_WEBSITE, "TALVEN &Website..."},
    {ID_APP_ABOUT, "&About TALVEN Gale..."},
    {ID_VIEW_STATUS_BAR, "&Status Bar"},
    {ID_VIEW_PROJECTWND, "Project View"},
    {ID_VIEW_OUTPUTWND, "Output"},
};

// Each look is a Qt style with a palette tinted like the look it is named
// after; an invalid colour keeps the style's own palette. In the order of
// kLookIds.
struct LookStyle {
  const char* style;
  QColor window;
};
const LookStyle kLookStyles[] = {
    {"Windows", QColor()},
    {"Fusion", QColor(0xEE, 0xED, 0xE5)},
    {"Fusion", QColor(0xEC, 0xE9, 0xD8)},
    {"Fusion", QColor(0xC3, 0xDA, 0xF9)},
    {"Fusion", QColor(0xEE, 0xED, 0xE5)},
    {"Fusion", QColor(0xBC, 0xC7, 0xD8)},
    {"Fusion", QColor(0xBF, 0xDB, 0xFF)},
    {"Fusion", QColor(0x53, 0x53, 0x53)},
    {"Fusion", QColor(0xD0, 0xD4, 0xDD)},
    {"Fusion", QColor(0xC4, 0xD6, 0xDE)},
    {"Fusion", QColor()},
};
// Guards only the number of rows. OnApplicationLook pairs the two tables by index, so a look
// inserted or moved in one must be moved in the other as well.
static_assert(std::size(kLookStyles) == std::size(kLookIds));

// The option commands and the case's view commands, in menu order; 0 is a
// separator.
constexpr std::initializer_list<int> kOptionCommands = {
    ID_OPTION_CONDITION, ID_OPTION_LIMITATION,  ID_OPTION_ROUGHNESS,
    ID_OPTION_AVERAGING, ID_OPTION_UNCERTAINTY, ID_OPTION_DESIGN_DIRECTION};
// Used by both the View menu of the main window and the case menu of the output list, so a change
// here alters the two together.
constexpr std::initializer_list<int> kViewMenuCommands = {ID_VIEW_BEST_TRACK,
                                                          ID_VIEW_PREDICTION_SITES,
                                                          ID_VIEW_HIDDEN_1,
                                                          ID_VIEW_HIDDEN_2,
                                                          ID_VIEW_TC_PARAMETERS,
                                                          ID_VIEW_TOPOGRAPHIC_MULTIPLIER,
                                                          0,
                                                          ID_VIEW_ANNUAL_MAXIMUM,
                                                          ID_VIEW_WIND_SPEED_CLASS};

}  // namespace

CMainFrame::CMainFrame(tg::gui::UiService& ui, ProjectSession& session,
                       tg::docview::ViewRegistry& views, ProjectHooks& hooks, QWidget* parent)
    : QMainWindow(parent), m_ui(ui), m_session(session), m_views(views), m_hooks(hooks) {
  setObjectName(QString::number(kMainFrameId));
  QSettings settings("QUORVEL", "TALVEN");
  bool ok = false;
  const int look = settings.value("ApplicationLook", kDefaultLook).toInt(&ok);
  // A stored value that is no number, or that has no menu text and so names no known look, falls
  // back to the default.
  m_applicationLook = ok && *LookMenuText(look) ? look : kDefaultLook;

  m_mdiArea = new QMdiArea(this);
  m_mdiArea->setViewMode(QMdiArea::SubWindowView);  // no tabs
  setCentralWidget(m_mdiArea);

  // The actions come first, because applying the look checks its action, and the toolbar and the
  // menus look theirs up by id.
  BuildActions();
  OnApplicationLook(m_applicationLook);

  auto* toolbar = addToolBar(tr("Standard"));
  toolbar->setObjectName(QString::number(kStandardToolBarId));
  for (int id : {ID_FILE_NEW_PROJECT, ID_FILE_OPEN_PROJECT, ID_FILE_SAVE_PROJECT})
    toolbar->addAction(action(id));
  toolbar->addSeparator();
  toolbar->addAction(action(ID_EDIT_COPY));
  toolbar->addAction(action(ID_FILE_PRINT));
  toolbar->addSeparator();
  toolbar->addAction(action(ID_APP_ABOUT));

  statusBar()->setObjectName(QString::number(ID_VIEW_STATUS_BAR));
  statusBar()->showMessage(tr("Ready"));

  m_projectDock = new QDockWidget(tr("Project View"), this);
  m_projectDock->setObjectName(QString::number(ID_VIEW_PROJECTWND));
  // An empty widget fills the dock until SetProjectPane supplies the real pane.
  m_projectDock->setWidget(new QWidget(m_projectDock));
  addDockWidget(Qt::LeftDockWidgetArea, m_projectDock);
  m_output = new COutputWnd(m_ui, this);
  // The list gets its context menu from the frame, so the items run through the same OnCommand and
  // the same enabling rules as the main menu.
  m_output->list()->SetContextMenuFactory([this](QWidget* p) { return MakeCaseMenu(p); });
  addDockWidget(Qt::BottomDockWidgetArea, m_output);
  resizeDocks({m_projectDock}, {200}, Qt::Horizontal);
  resizeDocks({m_output}, {100}, Qt::Vertical);

  // Marks that no menu has been built yet, so that BuildMenus does not take the bar for current.
  // The call comes after the toolbar and the docks, since the View menu lists those that exist at
  // that moment.
  m_menuId = 0;
  BuildMenus();

  m_timer = new QTimer(this);
  m_timer->setObjectName(QString::number(kTimerId));
  connect(m_timer, &QTimer::timeout, this, &CMainFrame::OnTimer);
  m_timer->start(kTimerMs);
  // Copy, Print and Export follow the active result window at once, not at
  // the next tick.
  connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateCommandUi(); });
}

CMainFrame::~CMainFrame() {
  // The MDI area outlives this class's members (it goes with the widget's
  // children) and announces the last deactivation as its windows go: no
  // update may reach a frame that is half gone.
  disconnect(m_mdiArea, nullptr, this, nullptr);
}

// Creates the only action the frame registers for this id. Entries in m_actions get their state
// from UpdateCommandUi, and the id as object name is what PruneMainMenu reads back.
QAction* CMainFrame::AddAction(int id, const QString& text) {
  auto* act = new QAction(text, this);
  act->setObjectName(QString::number(id));
  connect(act, &QAction::triggered, this, [this, id] { OnCommand(id); });
  addAction(act);  // shortcuts work whichever menu the bar shows
  m_actions[id] = act;
  return act;
}

void CMainFrame::BuildActions() {
  for (const auto& [id, text] : kCommandTexts) {
    QString label = QString::fromUtf8(text);
    // "&Save Project\tCtrl+S" becomes "&Save Project". If the tail stayed, the key would be
    // written in two places that could disagree.
    label = label.section('\t', 0, 0);  // the shortcut comes from setShortcuts
    AddAction(id, label);
  }
  action(ID_FILE_NEW_PROJECT)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  action(ID_FILE_OPEN_PROJECT)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  // Ctrl+S saves the project as its menu item says; the project document
  // itself has nothing to write.
  action(ID_FILE_SAVE_PROJECT)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  action(ID_EDIT_COPY)
      ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
  action(ID_FILE_PRINT)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

  action(ID_VIEW_STATUS_BAR)->setCheckable(true);
  action(ID_VIEW_STATUS_BAR)->setChecked(true);
  // In an exclusive group, checking one look unchecks the others, so the code only ever sets the
  // mark of the current one.
  m_looks = new QActionGroup(this);
  m_looks->setExclusive(true);
  for (int id : kLookIds) {
    QAction* act = AddAction(id, QString::fromUtf8(LookMenuText(id)));
    act->setCheckable(true);
    m_looks->addAction(act);
  }
}

// Returns null for an unknown id. Several callers use the result without a test, which holds only
// for ids that BuildActions has registered.
QAction* CMainFrame::action(int id) const {
  const auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

QMenu* CMainFrame::AddPopup(QMenu* parent, const QString& title) {
  QMenu* menu = parent->addMenu(title);
  // Qt hides tooltips in menus unless asked. They are needed here because a disabled command
  // explains itself in its tooltip.
  menu->setToolTipsVisible(true);
  // Visibility and enabling are worked out just before the menu opens, so it does not show the
  // state of the last tick.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    PruneMainMenu(menu);
    UpdateCommandUi();
  });
  return menu;
}

QMenu* CMainFrame::AddPopup(const QString& title) {
  QMenu* menu = menuBar()->addMenu(title);
  menu->setToolTipsVisible(true);
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    PruneMainMenu(menu);
    UpdateCommandUi();
  });
  return menu;
}

// Appends the shared actions in the order given, with 0 standing for a separator. The menu does
// not own them; they belong to the frame and survive when the menu is deleted.
void CMainFrame::AddItems(QMenu* menu, std::initializer_list<int> ids) {
  for (int id : ids) {
    if (id == 0)
      menu->addSeparator();
    else
      menu->addAction(action(id));
  }
}

void CMainFrame::AddViewBarItems(QMenu* view) {
  QMenu* bars = AddPopup(view, tr("&Toolbars and Docking Windows"));
  // createPopupMenu supplies Qt's show and hide actions of the toolbars and docks, which follow
  // their visibility by themselves. It returns null for a window that has none, so they must exist
  // before this runs.
  for (QAction* bar : createPopupMenu()->actions()) bars->addAction(bar);
  AddItems(view, {ID_VIEW_STATUS_BAR});
  QMenu* looks = AddPopup(view, tr("&Application Look"));
  QMenu* office = nullptr;
  for (int id : kLookIds) {
    // Looks outside the submenu range go straight into the list. The submenu is made at the first
    // id inside the range, so it takes that look's place in the order.
    if (id < kFirstSubmenuLook || id > kLastSubmenuLook) {
      AddItems(looks, {id});
      continue;
    }
    if (!office) office = AddPopup(looks, tr("Office 200&7"));
    AddItems(office, {id});
  }
}

void CMainFrame::AddHelpMenu() {
  AddItems(AddPopup(tr("&Help")), {ID_HELP_MANUAL, ID_HELP_WEBSITE, 0, ID_APP_ABOUT});
}

void CMainFrame::BuildMenus() {
  const int wanted = m_session.projectDocument() ? kMenuProject : kMenuNoProject;
  // Nothing is rebuilt while the right form is up, so callers may ask freely.
  if (wanted == m_menuId) return;
  m_menuId = wanted;
  // Only the top menus are deleted, and their submenus go with them as children. Deletion is
  // deferred to the event loop, because one of them may still be handling an event.
  for (QMenu* old : menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    old->deleteLater();
  menuBar()->clear();
  if (m_menuId == kMenuNoProject) {
    AddItems(AddPopup(tr("&File")),
             {ID_FILE_NEW_PROJECT, ID_FILE_OPEN_PROJECT, 0, ID_FILE_PRINT_SETUP, 0, ID_APP_EXIT});
    AddViewBarItems(AddPopup(tr("&View")));
    AddHelpMenu();
    return;
  }
  AddItems(AddPopup(tr("&File")),
           {ID_FILE_NEW_PROJECT, ID_FILE_OPEN_PROJECT, ID_FILE_SAVE_PROJECT, ID_FILE_CLOSE_PROJECT,
            0, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, 0, ID_APP_EXIT});
  QMenu* edit = AddPopup(tr("&Edit"));
  AddItems(edit, {ID_CASE_NEW, ID_CASE_EDIT, ID_CASE_COPY, ID_CASE_DELETE});
  AddItems(AddPopup(edit, tr("&Option")), kOptionCommands);
  AddItems(edit, {0, ID_EDIT_COPY, ID_EXPORT_CSV});
  QMenu* run = AddPopup(tr("&Run"));
  AddItems(run, {ID_RUN_START, ID_RUN_RESTART});
  AddItems(AddPopup(run, tr("&All")), {ID_RUN_ALL_START, ID_RUN_ALL_RESTART});
  AddItems(run, {0, ID_RUN_STOP});
  QMenu* view = AddPopup(tr("&View"));
  AddItems(view, kViewMenuCommands);
  AddItems(view, {0});
  AddViewBarItems(view);
  QMenu* tool = AddPopup(tr("&Tool"));
  AddItems(tool, {ID_TOOL_TYPHOON_DB});
  AddItems(AddPopup(tool, tr("Design &site && Speed up ratio")),
           {ID_TOOL_DESIGN_SITE_CREATE, ID_TOOL_DESIGN_SITE_EDIT});
  AddItems(tool, {0, ID_TOOL_COMPARE_TPD, ID_TOOL_TS_REMAP_DESK, 0, ID_TOOL_OBS_TO_SERIES,
                  ID_TOOL_BLEND_DESK_1, ID_TOOL_BLEND_DESK_3});
  AddItems(AddPopup(tr("&Window")), {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE});
  AddHelpMenu();
}

// Builds a new menu owned by the parent. Its actions are not in m_actions, so UpdateCommandUi
// never reaches them; each popup sets their state itself when it is about to show.
QMenu* CMainFrame::MakeCaseMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QString::number(kOutputCaseMenuId));
  // The case menu has texts of its own, so its items are its own actions.
  auto add = [this](QMenu* to, int id, const QString& text) {
    QAction* act = to->addAction(text);
    act->setObjectName(QString::number(id));
    connect(act, &QAction::triggered, this, [this, id] { OnCommand(id); });
  };
  auto addMain = [&](QMenu* to, std::initializer_list<int> ids) {
    for (int id : ids) {
      if (id == 0)
        to->addSeparator();
      else
        add(to, id, action(id)->text());
    }
  };
  QMenu* edit = menu->addMenu(tr("Edit"));
  add(edit, ID_CASE_EDIT, tr("&Edit..."));
  addMain(edit->addMenu(tr("&Option")), kOptionCommands);
  edit->addSeparator();
  add(edit, ID_CASE_COPY, tr("&Copy..."));
  add(edit, ID_CASE_DELETE, tr("&Delete"));
  menu->addSeparator();
  addMain(menu->addMenu(tr("&Run")), {ID_RUN_START, ID_RUN_RESTART});
  menu->addSeparator();
  QMenu* view = menu->addMenu(tr("&View"));
  addMain(view, kViewMenuCommands);
  // findChildren also returns the nested submenus but not the menu itself, hence the prepend.
  // Every level needs the handler, as each sets up only its own items.
  QList<QMenu*> popups = menu->findChildren<QMenu*>();
  popups.prepend(menu);
  for (QMenu* popup : popups) {
    connect(popup, &QMenu::aboutToShow, this, [this, popup] {
      PruneMainMenu(popup);
      for (QAction* act : popup->actions()) {
        bool ok = false;
        const int id = act->objectName().toInt(&ok);
        if (ok) ShowCommandState(act, IsCommandEnabled(id), CommandDisabledReason(id));
      }
    });
    popup->setToolTipsVisible(true);
  }
  return menu;
}

// Hides items instead of removing them, so they come back when the project's IsCalcWCD setting
// changes. It runs each time a menu opens and so follows the setting without a rebuild.
void CMainFrame::PruneMainMenu(QMenu* popup) const {
  const bool wcd = m_session.projectSettings().IsCalcWCD;
  for (QAction* act : popup->actions()) {
    bool ok = false;
    const int id = act->objectName().toInt(&ok);
    // Separators and submenu entries carry no number as object name, so the conversion fails and
    // they are left alone.
    if (ok) act->setVisible(!IsPrunedMenuCommand(id, wcd));
  }
}

// Merges repeated requests: three calls while one event is handled lead to a single BuildMenus.
// The wait also keeps a command that opens or closes a project from replacing the menu it was
// started from.
void CMainFrame::refreshMenus() {
  if (m_menuRefreshQueued) return;
  m_menuRefreshQueued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before building, so a request made during the build queues another one. The
        // project state is read here, not when the refresh was asked for.
        m_menuRefreshQueued = false;
        BuildMenus();
      },
      Qt::QueuedConnection);
}

// A null pane leaves the dock's widget in place, and a null target disables the pane commands. The
// target is kept as a plain pointer and asked at every update, so it must stay alive while it is
// set.
void CMainFrame::SetProjectPane(QWidget* pane, PaneCommandTarget* target) {
  if (pane) m_projectDock->setWidget(pane);
  m_pane = target;
  UpdateCommandUi();
}

// The order of registration matters, because TargetOf gives a command to the first target that
// claims it. A target must not be null and must outlive its use here.
void CMainFrame::AddCommandTarget(CommandTarget* target) {
  m_targets.push_back(target);
  UpdateCommandUi();
}

CommandTarget* CMainFrame::TargetOf(int id) const {
  for (CommandTarget* target : m_targets)
    if (target->HandlesCommand(id)) return target;
  return nullptr;
}

// Must test in the same order as OnCommand; otherwise one handler would decide on a command that
// another one runs.
bool CMainFrame::IsCommandEnabled(int id) const {
  if (const CommandTarget* target = TargetOf(id)) return target->IsCommandEnabled(id);
  if (IsPaneCommand(id)) return m_pane && m_pane->IsPaneCommandEnabled(id);
  switch (id) {
    case ID_FILE_PRINT:  // the active result view prints, copies and exports
    case ID_EDIT_COPY:
    case ID_EXPORT_CSV:
    case ID_FILE_PRINT_PREVIEW: {
      QMdiSubWindow* active = m_mdiArea->activeSubWindow();
      // The cast gives null when no window is active or the active one is not a result frame, and
      // the four commands are then disabled.
      auto* frame = qobject_cast<ResultFrame*>(active);
      return frame && frame->view() && frame->view()->IsCommandEnabled(id);
    }
    case ID_APP_EXIT:
      return !m_session.isRunning();
    default:
      // Commands that nobody claims count as enabled, the looks and window commands among them.
      // Choosing one that OnCommand does not know either does nothing.
      return true;
  }
}

std::string CMainFrame::CommandDisabledReason(int id) const {
  if (const CommandTarget* target = TargetOf(id)) return target->CommandDisabledReason(id);
  return IsPaneCommand(id) && m_pane ? m_pane->PaneCommandDisabledReason(id) : std::string();
}

// The reason appears as tooltip and status text only while the command is disabled. Clearing the
// tooltip makes Qt fall back to the action's own text.
void ShowCommandState(QAction* act, bool enabled, const std::string& reason) {
  act->setEnabled(enabled);
  const QString tip = enabled ? QString() : QString::fromStdString(reason);
  act->setToolTip(tip);
  act->setStatusTip(tip);
}

void CMainFrame::UpdateCommandUi() {
  for (const auto& [id, act] : m_actions)
    ShowCommandState(act, IsCommandEnabled(id), CommandDisabledReason(id));
  // Triggering a checkable action has already flipped its mark, so the marks are set again from
  // the real state. setChecked does not emit triggered, so this cannot start a command.
  if (QAction* look = action(m_applicationLook)) look->setChecked(true);
  action(ID_VIEW_STATUS_BAR)->setChecked(statusBar()->isVisible());
}

void CMainFrame::OnCommand(int id) {
  // Asked again because the action may still show the state of the last update. It also guarantees
  // what the branches below rely on: a pane for pane commands and a view for the result commands.
  if (IsCommandEnabled(id)) {
    if (CommandTarget* target = TargetOf(id)) {
      target->OnCommand(id);
    } else if (IsPaneCommand(id)) {
      m_pane->OnPaneCommand(id);
    } else if (id >= kFirstLook && id <= kLastLook) {
      OnApplicationLook(id);
    } else {
      switch (id) {
        case ID_APP_EXIT:
          close();
          break;
        case ID_VIEW_STATUS_BAR:
          statusBar()->setVisible(!statusBar()->isVisible());
          break;
        case ID_WINDOW_CASCADE:
          m_mdiArea->cascadeSubWindows();
          break;
        case ID_WINDOW_TILE_HORZ:
          m_mdiArea->tileSubWindows();
          break;
        case ID_WINDOW_ARRANGE:
          break;  // the MDI area keeps minimised windows arranged itself
        case ID_FILE_PRINT:
        case ID_EDIT_COPY:
        case ID_EXPORT_CSV:
        case ID_FILE_PRINT_PREVIEW:
          if (auto* frame = qobject_cast<ResultFrame*>(m_mdiArea->activeSubWindow()))
            frame->view()->OnCommand(id);
          break;
        default:
          break;
      }
    }
  }
  UpdateCommandUi();
}

// Called at start with the stored look and again for each choice in the menu. An id without a menu
// text is ignored and not stored.
void CMainFrame::OnApplicationLook(int id) {
  if (!*LookMenuText(id)) return;
  tg::gui::WaitCursor wait(m_ui);
  m_applicationLook = id;
  for (std::size_t i = 0; i < std::size(kLookIds); ++i) {
    if (kLookIds[i] != id) continue;
    const LookStyle& look = kLookStyles[i];
    // The factory returns null for a style this Qt installation lacks; the style in use then stays
    // and only the palette changes.
    if (QStyle* style = QStyleFactory::create(look.style)) QApplication::setStyle(style);
    // Starts from the style's own palette each time, so the tint of the look before does not
    // linger.
    QPalette palette = QApplication::style()->standardPalette();
    if (look.window.isValid()) {
      palette.setColor(QPalette::Window, look.window);
      palette.setColor(QPalette::Button, look.window);
      // Dark tints need light text. The grey 0x53, 0x53, 0x53 has lightness 83 and gets white,
      // while 0xC3, 0xDA, 0xF9 has 222 and keeps the style's text colours.
      if (look.window.lightness() < 128) {
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::ButtonText, Qt::white);
      }
    }
    QApplication::setPalette(palette);
  }
  if (QAction* act = action(id)) act->setChecked(true);
  QSettings("QUORVEL", "TALVEN").setValue("ApplicationLook", id);
}

// When the last result document of an open project has gone, the menus are checked again. The
// check is queued, so it runs after the frame's destruction has finished.
void CMainFrame::OnResultFrameDestroyed() {
  if (!m_session.projectDocument()) return;
  if (m_views.ResultDocumentCount() == 0) refreshMenus();
}

void CMainFrame::ClearProjectTree() {
  if (m_pane) m_pane->ClearTree();
}

void CMainFrame::RebuildProjectTree() {
  if (m_pane) m_pane->RebuildTree();
}

void CMainFrame::ClearOutput() { m_output->Clear(); }

void CMainFrame::AppendOutput(const QString& text) { m_output->AddLine(text); }

void CMainFrame::OnTimer() {
  // Listeners and the callback run before the update, so whatever they change shows in the same
  // tick.
  Q_EMIT timerTick();
  if (m_onTimer) m_onTimer();
  UpdateCommandUi();
}

namespace {

// The first local file of a drag, or an empty text.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  // Web addresses and other non-local entries are passed over, and with several files dropped only
  // the first local one is used.
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return {};
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Left unaccepted, the drag shows as not allowed and no drop follows. The drop handler tests
  // again, since the command may have been disabled in between.
  if (!DroppedFile(event->mimeData()).isEmpty() && IsCommandEnabled(ID_FILE_OPEN_PROJECT))
    event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (file.isEmpty() || !IsCommandEnabled(ID_FILE_OPEN_PROJECT)) return;
  event->acceptProposedAction();
  // Opened after the drop has ended, so that the drag source is not held
  // while a question or a message waits for the person.
  QMetaObject::invokeMethod(
      this,
      [this, path = file.toStdString()] {
        if (const auto& open = m_hooks.openDroppedFile) open(path);
      },
      Qt::QueuedConnection);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Disabling the Exit command is not enough, because the window's own close button and the system
  // come straight here. A running calculation therefore refuses the close before any question
  // about saving.
  if (m_session.isRunning()) {
    m_ui.ShowMessage(tr("%1 are calculating. Please wait a few minutes or terminate processing.")
                         .arg(tr("TALVEN Gale"))
                         .toStdString());
    event->ignore();
    return;
  }
  // The hook returns false to keep the window open. If no hook is set, the window closes without
  // asking.
  const auto& save = m_hooks.saveModifiedProject;
  if (save && !save()) {
    event->ignore();
    return;
  }
  // Stopped only once the close is certain; after a refused close the window still needs its ticks
  // to keep the commands up to date.
  m_timer->stop();
  event->accept();
}

}  // namespace tg::shell
