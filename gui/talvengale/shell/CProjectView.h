// CProjectView: the project pane. Its tree shows each open project with its
// cases and their design sites; the pane tracks the selection and the
// expansion of project roots, renames a project in place, offers the project
// and case context menus, and serves the view and design-site commands with
// their enable rules. The case, option, run and tool commands of the other
// parts of the program come through the same pane. Its menus' commands go
// through the main window, which holds every enable rule. The pane keeps
// the node of each case it shows in a record of its own, under the case's
// identity in its project, so that no case takes another's node.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/cases/core/case_services.h"
#include "gui/talvengale/shell/CViewTree.h"
#include "gui/talvengale/shell/PaneCommandTarget.h"
#include "gui/talvengale/shell/core/app_settings.h"

class QMenu;

namespace tg::cases {
class CaseCommands;
}

namespace tg::docview {
class ViewRegistry;
struct DesignSiteDialogFactory;
}  // namespace tg::docview

namespace tg::shell {

class ProjectSession;
class ShellWindow;

// What the project pane works with; none may be null.
struct ProjectPaneServices {
  tg::gui::UiService* ui = nullptr;
  ProjectSession* session = nullptr;
  tg::docview::ViewRegistry* views = nullptr;
  // The design-site dialogs the Tool and View commands run.
  tg::docview::DesignSiteDialogFactory* designSiteDialogs = nullptr;
  // The roughness classes the case dialogs offer.
  const AppSettings* settings = nullptr;
  // The folders last used by the typhoon-database and design-site tools.
  UserFolders* folders = nullptr;
  // The main window: command routing, output pane, menu pruning.
  ShellWindow* window = nullptr;
  // Gale2 on a case folder, as the run queue runs it.
  std::function<bool(const std::string& caseFolder)> runGale2;
};

class CProjectView : public QWidget, public PaneCommandTarget, public ViewTreeOwner {
  Q_OBJECT

 public:
  explicit CProjectView(ProjectPaneServices services, QWidget* parent = nullptr);
  ~CProjectView() override;

  CViewTree* tree() const { return m_tree; }

  // --- The tree ---
  // Clears the tree and shows the bold, expanded placeholder "None[Project]".
  void ResetProjectTree();
  // Clears the tree and shows every open project; the root of the last one
  // becomes the current item and the tree takes the focus.
  void RebuildProjectTree();
  // Appends one project's branch (root, "[EtV]", its cases) and keeps the
  // item pointers (the project's in its record, the cases' in this pane's);
  // the root, or null.
  QTreeWidgetItem* InsertProjectNode(tg::gui::ProjectData& project);
  // Expands or collapses the project's root, its "[EtV]" node and its cases
  // after their flags.
  void RestoreTreeExpansion(tg::gui::ProjectData& project);
  // Appends the node of case `c` of `project` with its design sites under
  // `parent`, the case given its identity first (IdentifyCases); the case
  // item.
  QTreeWidgetItem* InsertCaseNode(tg::gui::ProjectData& project, tg::gui::CaseData& c,
                                  QTreeWidgetItem* parent);
  // The node of case `c`, or null when the tree shows none.
  QTreeWidgetItem* CaseItem(const tg::gui::CaseData& c) const;

  // --- Lookups (by item pointer) ---
  // The case of `project` whose node is the current item, or null.
  tg::gui::CaseData* GetSelectedCase(tg::gui::ProjectData* project) const;
  // When the current item is a design-site node of `project`: the site's
  // index in its case's list, with the case's index in `caseIndex`; else -1
  // for both.
  int GetSelectedSite(tg::gui::ProjectData* project, int& caseIndex) const;
  // True when the case's closest-approach result y2out/y2out101 exists in its
  // case folder of the current project.
  bool HasClosestApproachResult(const tg::gui::CaseData* c) const;

  // --- Context menus ---
  // The menus as they were last shown (built once, kept).
  QMenu* projectMenu() const { return m_projectMenu; }
  QMenu* caseMenu() const { return m_caseMenu; }
  // Shows a popup; tests replace it to see which menu came up.
  void SetMenuPresenter(std::function<void(QMenu*, const QPoint&)> show) {
    m_showMenu = std::move(show);
  }

  // --- PaneCommandTarget ---
  void OnPaneCommand(int id) override;
  bool IsPaneCommandEnabled(int id) const override;
  std::string PaneCommandDisabledReason(int id) const override;
  void ClearTree() override { ResetProjectTree(); }
  void RebuildTree() override { RebuildProjectTree(); }

  // The enable rule of the view commands.
  bool OnUpdateCaseView(int id) const;

  // --- Case and option commands ---
  // Served by the cases part (CaseCommands) over this pane's selection and
  // tree. The run services the case commands use (Gale2 on a case folder, deleting
  // a case's results); left empty, the pane's services serve. Tests fill them.
  struct CaseRunHooks {
    std::function<bool(const std::string& caseFolder)> runGale2;
    std::function<void(const std::string& caseFolder, const tg::gui::CaseData& c, bool withGale2)>
        deleteResults;
  };
  CaseRunHooks& caseRunHooks() { return m_caseRunHooks; }
  // The services of the case commands, over the pane's services and the hooks.
  tg::cases::CaseServices MakeCaseServices();

  // --- ViewTreeOwner ---
  int OnBeginLabelEdit(QTreeWidgetItem* item) override;
  QString LabelEditText(QTreeWidgetItem* item) override;
  int OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) override;
  void OnTreeContextMenu(const QPoint& globalPos, bool fromKeyboard) override;

 private:
  void OnSelectionChanged(QTreeWidgetItem* item);
  void OnItemExpanded(QTreeWidgetItem* item, bool expanded);
  tg::gui::ProjectData* ProjectOfRoot(QTreeWidgetItem* item) const;
  void BuildMenus();
  void UpdateMenu(QMenu* menu) const;
  bool IsMenuCommandEnabled(int id) const;
  void OnMenuCommand(int id);

  void OnViewCommand(int id);
  // The case of `project` whose node is `item`, or null.
  tg::gui::CaseData* CaseOfItem(tg::gui::ProjectData& project, const QTreeWidgetItem* item) const;
  // Drops every item pointer the records and this pane keep, before the
  // items go.
  void ForgetItems();
  // The case whose node is the tree's current item, searched in every
  // project, with its project; null when none.
  tg::gui::CaseData* FindCaretCase(tg::gui::ProjectData** project) const;
  // Replaces a case node's site children after the case's list.
  void RefreshCaseNode(tg::gui::CaseData& c);
  void OnToolTyphoonDatabase();
  void OnToolDesignSiteCreate();
  void OnToolDesignSiteEdit();
  void OnViewDesignSite();

  // The pane's record of a case it shows.
  struct CaseNode {
    QTreeWidgetItem* item = nullptr;
    bool expanded = true;
  };

  ProjectPaneServices m_services;
  tg::gui::UiService& m_ui;
  ProjectSession& m_session;
  tg::docview::ViewRegistry& m_views;
  ShellWindow& m_window;
  CViewTree* m_tree = nullptr;
  std::map<tg::gui::CaseId, CaseNode> m_caseNodes;  // by the case's identity
  QMenu* m_projectMenu = nullptr;
  QMenu* m_caseMenu = nullptr;
  std::function<void(QMenu*, const QPoint&)> m_showMenu;
  CaseRunHooks m_caseRunHooks;
  class CaseHost;
  std::unique_ptr<CaseHost> m_caseHost;
  std::unique_ptr<tg::cases::CaseCommands> m_caseCommands;
};

}  // namespace tg::shell
