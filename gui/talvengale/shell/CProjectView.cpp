/*
 * Shows the open projects as a tree (project root, an [EtV] node, cases, sites) and serves the
 * commands that depend on the selected node. Projects keep their nodes as handles, and cases find
 * theirs through a map keyed by case Id, so both must be reset whenever the tree is cleared. A
 * menu choice goes out to the main window, which can bring it back through OnPaneCommand; from
 * there it reaches a result view, the case commands or a tool dialog. Enable rules read the tree's
 * current item, so a node has to be current before its menu opens.
 */
#include "gui/talvengale/shell/CProjectView.h"

#include <QFont>
#include <QMenu>
#include <QVBoxLayout>
#include <memory>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/case_results_cleanup.h"
#include "gui/foundation/qt/CDlgProgress.h"
#include "gui/talvengale/cases/CaseCommands.h"
#include "gui/talvengale/docview/DesignSiteDialogFactory.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/shell/CDlgToolTyphoonDB.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/shell/ShellWindow.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework

namespace {

using tg::gui::CaseData;
using tg::gui::ProjectData;
using tg::gui::TreeHandle;

constexpr const char* kProjectSuffix = "[Project]";
constexpr const char* kDuplicateName = "ケース名が重複しています。";

// A view command, the view kind it opens and the results it needs.
struct ViewCommand {
  // The checks are bit masks joined with |, passed as they stand to the functions that look for a
  // case's results.
  int id;
  int kind;
  int checks;
};
// The mask 0x0F8 is 0x078 | 0x088, so the combined parameter view needs what both single parameter
// views need. The annual maximum has 0 because OnUpdateCaseView accepts it before the mask is
// used.
constexpr ViewCommand kViewCommands[] = {
    {ID_VIEW_BEST_TRACK, 1, tg::gui::kCheckStationFile},
    {ID_VIEW_PREDICTION_SITES, 2, tg::gui::kCheckViewMap},
    // The parameter graphs draw the conversion's files, not Gale3's: a run
    // that failed after Gale3 leaves the one without the other.
    {ID_VIEW_HIDDEN_1, 3, 0x078 | tg::gui::kCheckParameterDrawData},
    {ID_VIEW_HIDDEN_2, 4, 0x088 | tg::gui::kCheckParameterDrawData},
    {ID_VIEW_TC_PARAMETERS, 5, 0x0F8 | tg::gui::kCheckParameterDrawData},
    {ID_VIEW_TOPOGRAPHIC_MULTIPLIER, 6, tg::gui::kCheckRatioFiles | tg::gui::kCheckAnnualMaxima},
    {ID_VIEW_ANNUAL_MAXIMUM, 8, 0},
    {ID_VIEW_WIND_SPEED_CLASS, 14, tg::gui::kCheckWindClasses},
};

const ViewCommand* FindViewCommand(int id) {
  for (const ViewCommand& v : kViewCommands)
    if (v.id == id) return &v;
  return nullptr;
}

// The node's address serves as a plain handle in the project data, with 0 for no node. A handle is
// good only while its node lives, which is why ForgetItems runs before the tree is cleared.
TreeHandle Handle(const QTreeWidgetItem* item) { return reinterpret_cast<TreeHandle>(item); }
QTreeWidgetItem* ItemOf(TreeHandle handle) { return reinterpret_cast<QTreeWidgetItem*>(handle); }

// The suffix belongs to the label and never to the title: a project titled "Bay" shows as
// "Bay[Project]".
QString ProjectLabel(const std::string& name) {
  return QString::fromStdString(name) + QString::fromLatin1(kProjectSuffix);
}

void SetBold(QTreeWidgetItem* item) {
  QFont font = item->font(0);
  font.setBold(true);
  item->setFont(0, font);
}

}  // namespace

// --- Case and option commands ------------------------------------------------

// The pane as the case commands see it: its services, its selection and its
// tree.
class CProjectView::CaseHost : public tg::cases::CaseCommandHost {
 public:
  explicit CaseHost(CProjectView& pane) : m_pane(pane) {}

  tg::gui::UiService& Ui() override { return m_pane.m_ui; }
  QWidget* DialogParent() override { return &m_pane; }
  ProjectData* CurrentProject() override { return m_pane.m_session.GetCurrentProject(); }
  bool IsRunning() override { return m_pane.m_session.isRunning(); }
  CaseData* SelectedCase(ProjectData* project) override { return m_pane.GetSelectedCase(project); }
  CaseData* CaretCase(ProjectData** project) override { return m_pane.FindCaretCase(project); }
  tg::cases::CaseServices MakeCaseServices() override { return m_pane.MakeCaseServices(); }
  tg::cases::SiteListDialog SiteListChooser() override {
    return m_pane.m_services.designSiteDialogs->editSiteList;
  }
  void CloseCaseWindows(const std::string& caseName) override {
    m_pane.m_views.CloseResultDocuments(QString::fromStdString(caseName));
  }

  void ShowAddedCase(ProjectData& project, CaseData& c, bool select) override {
    // The node is appended under the project's [EtV] node, so that handle must already be set by
    // InsertProjectNode.
    QTreeWidgetItem* item = m_pane.InsertCaseNode(project, c, ItemOf(project.EtvItem));
    if (!select) {
      item->setExpanded(m_pane.m_caseNodes[c.Id].expanded);
      return;
    }
    // The flag is set first because RestoreTreeExpansion copies it to the root and the [EtV] node;
    // with the flag still false the new current node would sit in a closed branch.
    project.Expanded = true;
    m_pane.RestoreTreeExpansion(project);
    m_pane.m_tree->setCurrentItem(item);
    m_pane.m_tree->setFocus();
  }
  void RefreshCase(CaseData& c) override { m_pane.RefreshCaseNode(c); }
  void RemoveCaseNode(CaseData& c) override {
    // Deleting the node removes it, with its site nodes, from the tree.
    const auto node = m_pane.m_caseNodes.find(c.Id);
    // A case that has no node is passed over. The entry is found by Id, so the case must still
    // carry its Id when this is called.
    if (node == m_pane.m_caseNodes.end()) return;
    delete node->second.item;
    m_pane.m_caseNodes.erase(node);
  }

 private:
  CProjectView& m_pane;
};

// The four references are taken from m_services after the argument has been moved into it, so
// m_services has to be declared before them in the class. The ui, session, views and window
// pointers must not be null, as they are dereferenced here.
CProjectView::CProjectView(ProjectPaneServices services, QWidget* parent)
    : QWidget(parent),
      m_services(std::move(services)),
      m_ui(*m_services.ui),
      m_session(*m_services.session),
      m_views(*m_services.views),
      m_window(*m_services.window) {
  setObjectName("CProjectView");
  m_tree = new CViewTree(*this, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(m_tree);
  connect(m_tree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelectionChanged(current); });
  connect(m_tree, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { OnItemExpanded(item, true); });
  connect(m_tree, &QTreeWidget::itemCollapsed, this,
          [this](QTreeWidgetItem* item) { OnItemExpanded(item, false); });
  // The way a menu is shown is held as a function, so it can be replaced; this default returns at
  // once while the menu stays open.
  m_showMenu = [](QMenu* menu, const QPoint& at) { menu->popup(at); };
  // The host comes before the commands, which are given a reference to it and reach the pane
  // through it.
  m_caseHost = std::make_unique<CaseHost>(*this);
  m_caseCommands = std::make_unique<tg::cases::CaseCommands>(*m_caseHost);
  BuildMenus();
  // Runs after the signals are connected and gives the tree its placeholder root, so the pane is
  // not blank before a project is opened.
  ResetProjectTree();
  setFocusProxy(m_tree);
}

CProjectView::~CProjectView() {
  // The tree goes after this object; its last signals must not reach it.
  m_tree->disconnect(this);
}

// --- The tree ---------------------------------------------------------------

void CProjectView::ForgetItems() {
  // The expansion flags of the case nodes go with the map entries, while each project's own
  // Expanded flag is left alone and survives a rebuild.
  for (ProjectData& p : m_session.projects()) {
    p.TreeItem = 0;
    p.EtvItem = 0;
    p.SelectedItem = 0;
    p.SelectedIndex = -1;
  }
  m_caseNodes.clear();
}

void CProjectView::ResetProjectTree() {
  ForgetItems();
  m_tree->clear();
  // No project holds a handle to this placeholder, so ProjectOfRoot returns null for it and its
  // label cannot be edited as a project title.
  auto* root = new QTreeWidgetItem(QStringList(QStringLiteral("None") + kProjectSuffix));
  m_tree->addTopLevelItem(root);
  SetBold(root);
  root->setExpanded(true);
}

void CProjectView::RebuildProjectTree() {
  std::vector<ProjectData>& projects = m_session.projects();
  ForgetItems();
  m_tree->clear();
  for (ProjectData& project : projects) {
    QTreeWidgetItem* root = InsertProjectNode(project);
    RestoreTreeExpansion(project);
    // Each root becomes current in turn, so with several projects the last one ends up selected.
    if (root) m_tree->setCurrentItem(root);
  }
  m_tree->setFocus();
}

QTreeWidgetItem* CProjectView::InsertProjectNode(ProjectData& project) {
  auto* root = new QTreeWidgetItem(QStringList(ProjectLabel(project.Title)));
  root->setFlags(root->flags() | Qt::ItemIsEditable);  // only project roots take a new name
  m_tree->addTopLevelItem(root);
  // The handles are written into the project itself, so the argument must be the element of the
  // session's list and not a copy; otherwise later lookups would not find the node.
  project.TreeItem = Handle(root);
  SetBold(root);
  auto* etv = new QTreeWidgetItem(root, QStringList(QStringLiteral("[EtV]")));
  project.EtvItem = Handle(etv);
  for (CaseData& c : project.TyphoonCases) InsertCaseNode(project, c, etv);
  return root;
}

void CProjectView::RestoreTreeExpansion(ProjectData& project) {
  // Expanding a node signals OnItemExpanded, which writes Expanded again during this method. The
  // value written is the one being applied, so the flag does not change.
  const bool expand = project.Expanded;
  QTreeWidgetItem* root = nullptr;
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
    if (Handle(m_tree->topLevelItem(i)) == project.TreeItem) root = m_tree->topLevelItem(i);
  if (!root) return;
  root->setExpanded(expand);
  for (int i = 0; i < root->childCount(); ++i) {
    QTreeWidgetItem* etv = root->child(i);
    if (Handle(etv) != project.EtvItem) continue;
    // The [EtV] node has no flag of its own and follows the project's; the case nodes below take
    // theirs from the map.
    etv->setExpanded(expand);
    for (int k = 0; k < etv->childCount(); ++k) {
      QTreeWidgetItem* caseItem = etv->child(k);
      for (const auto& [id, node] : m_caseNodes)
        if (node.item == caseItem) caseItem->setExpanded(node.expanded);
    }
  }
}

namespace {

// A case that could not be read shows so: its name marked, greyed, and the
// reason as the node's tip.
void MarkCaseNode(QTreeWidgetItem* item, const CaseData& c) {
  if (tg::gui::IsCaseReadable(c)) {
    item->setText(0, QString::fromStdString(c.CaseName));
    return;
  }
  // Only the label is marked. CaseName stays as it was, and lookups compare node addresses, so the
  // suffix cannot disturb them.
  item->setText(0, QString::fromStdString(c.CaseName) + QObject::tr(" (unreadable)"));
  item->setForeground(0, QBrush(Qt::gray));
  item->setToolTip(0, QString::fromStdString(c.ReadError->what()));
}

}  // namespace

QTreeWidgetItem* CProjectView::InsertCaseNode(ProjectData& project, CaseData& c,
                                              QTreeWidgetItem* parent) {
  // Cases need their Ids before the map is used: CaseItem treats Id 0 as having no node, so an
  // unnumbered case would be shown but never found again.
  tg::gui::IdentifyCases(project);
  auto* item = new QTreeWidgetItem(parent, QStringList(QString::fromStdString(c.CaseName)));
  MarkCaseNode(item, c);
  // Only the item is assigned, so an entry that already exists for this Id keeps its expansion
  // flag.
  m_caseNodes[c.Id].item = item;
  // Sites are the case node's children in list order; a site's index is its
  // node's position under the case.
  for (const tg::gui::DesignSite& site : c.Sites)
    new QTreeWidgetItem(item, QStringList(QString::fromStdString(site.SiteName)));
  return item;
}

// Only a case node counts as a selection here. A project root, an [EtV] node, a site node or null
// matches no case, and then every project is left with handle 0 and index -1.
void CProjectView::OnSelectionChanged(QTreeWidgetItem* item) {
  for (ProjectData& project : m_session.projects()) {
    project.SelectedItem = 0;
    project.SelectedIndex = -1;
    for (std::size_t i = 0; i < project.TyphoonCases.size(); ++i) {
      if (item && CaseItem(project.TyphoonCases[i]) == item) {
        project.SelectedItem = Handle(item);
        project.SelectedIndex = static_cast<int>(i);
        return;
      }
    }
  }
}

void CProjectView::OnItemExpanded(QTreeWidgetItem* item, bool expanded) {
  // Only project roots are recorded; for other nodes ProjectOfRoot gives null and the signal is
  // ignored.
  if (ProjectData* project = ProjectOfRoot(item)) project->Expanded = expanded;
}

ProjectData* CProjectView::ProjectOfRoot(QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  for (ProjectData& project : m_session.projects())
    if (project.TreeItem != 0 && project.TreeItem == Handle(item)) return &project;
  return nullptr;
}

// --- Lookups ----------------------------------------------------------------

QTreeWidgetItem* CProjectView::CaseItem(const CaseData& c) const {
  // The lookup never adds an entry, so asking about a case that is not in the tree has no effect
  // on the map.
  const auto node = m_caseNodes.find(c.Id);
  return c.Id == 0 || node == m_caseNodes.end() ? nullptr : node->second.item;
}

CaseData* CProjectView::CaseOfItem(ProjectData& project, const QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  for (CaseData& c : project.TyphoonCases)
    if (CaseItem(c) == item) return &c;
  return nullptr;
}

// Reads the tree's current item directly, not the project's SelectedIndex. The case node itself
// has to be current: with one of its sites selected the result is null, and the result views are
// disabled.
CaseData* CProjectView::GetSelectedCase(ProjectData* project) const {
  QTreeWidgetItem* caret = m_tree->currentItem();
  return project ? CaseOfItem(*project, caret) : nullptr;
}

int CProjectView::GetSelectedSite(ProjectData* project, int& caseIndex) const {
  // The index is preset to -1 and set only on success, so callers can test either value. If the
  // third site of the second case is current, caseIndex becomes 1 and 2 is returned.
  caseIndex = -1;
  QTreeWidgetItem* caret = m_tree->currentItem();
  if (!project || !caret || !caret->parent()) return -1;
  QTreeWidgetItem* parent = caret->parent();
  for (std::size_t i = 0; i < project->TyphoonCases.size(); ++i) {
    const CaseData& c = project->TyphoonCases[i];
    if (CaseItem(c) != parent) continue;
    const int site = parent->indexOfChild(caret);
    // Guards against nodes that no longer match the list, for example when sites were removed and
    // the case node has not been refreshed yet.
    if (site < 0 || site >= static_cast<int>(c.Sites.size())) return -1;
    caseIndex = static_cast<int>(i);
    return site;
  }
  return -1;
}

bool CProjectView::HasClosestApproachResult(const CaseData* c) const {
  const ProjectData* project = m_session.GetCurrentProject();
  if (!project || !c) return false;
  const std::string folder = tg::gui::GetCaseFolder(c, project, tg::gui::kTyphoonCaseKind);
  // An empty folder is refused first, because the path would otherwise be looked up relative to
  // the working directory. The parts are joined without a separator, so the folder must end with a
  // slash. Only the file's existence is tested, not its content.
  return !folder.empty() && tg::file_exists(folder + "y2out/y2out101");
}

// --- Label editing ------------------------------------------------------------

int CProjectView::OnBeginLabelEdit(QTreeWidgetItem* item) { return ProjectOfRoot(item) ? 0 : 1; }

QString CProjectView::LabelEditText(QTreeWidgetItem* item) {
  const ProjectData* project = ProjectOfRoot(item);
  // Editing starts from the bare title, since text taken from the label would carry the suffix
  // into the new name.
  return project ? QString::fromStdString(project->Title) : QString();
}

int CProjectView::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) {
  // Returns 0 when the name is taken over, 1 when the node is not a project and 2 for a name that
  // is blank or in use. Blank text is tested first, so it gives 2 on any node.
  if (text.isEmpty() || text.trimmed().isEmpty()) return 2;
  ProjectData* project = ProjectOfRoot(item);
  if (!project) return 1;
  const std::string name = text.toStdString();
  for (const ProjectData& other : m_session.projects()) {
    // The project is not compared with itself, so changing only the case of its name, such as
    // "bay" to "Bay", is accepted, while another project called "BAY" blocks it.
    if (&other != project && tg::iequals(other.Title, name)) {
      m_ui.ShowMessage(kDuplicateName);
      return 2;
    }
  }
  // Kept as typed, leading blanks included; renaming does not mark the
  // project modified.
  project->Title = name;
  item->setText(0, ProjectLabel(name));
  return 0;
}

// --- Context menus ------------------------------------------------------------

void CProjectView::BuildMenus() {
  // The object name carries the command id, and UpdateMenu reads it back to find the entry's
  // state. Text after a tab is only displayed in the shortcut column; it registers no shortcut
  // here.
  const auto add = [this](QMenu* menu, int id, const char* text) {
    QAction* act = menu->addAction(QString::fromUtf8(text));
    act->setObjectName(QString::number(id));
    if (id != ID_PROJECT_EDIT)
      connect(act, &QAction::triggered, this, [this, id] { OnMenuCommand(id); });
  };
  const auto popup = [this](QMenu* parent, const char* title) {
    QMenu* menu = parent->addMenu(QString::fromUtf8(title));
    // Each submenu refreshes its own entries just before it opens, so their state follows the
    // selection at that moment. The two top menus are not made by this helper and are connected
    // separately.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    return menu;
  };

  m_projectMenu = new QMenu(this);
  m_projectMenu->setObjectName(QString::number(kTreeProjectMenuId));
  connect(m_projectMenu, &QMenu::aboutToShow, this, [this] { UpdateMenu(m_projectMenu); });
  QMenu* project = popup(m_projectMenu, "&Project");
  add(project, ID_FILE_NEW_PROJECT, "Create &New...\tCtrl+N");
  add(project, ID_FILE_OPEN_PROJECT, "&Open...\tCtrl+O");
  project->addSeparator();
  add(project, ID_PROJECT_EDIT, "&Edit...");
  project->addSeparator();
  add(project, ID_FILE_CLOSE_PROJECT, "&Close");
  m_projectMenu->addSeparator();
  add(m_projectMenu, ID_CASE_NEW, "&Create New Case...");
  QMenu* tool = popup(m_projectMenu, "&Tool");
  add(tool, ID_TOOL_TYPHOON_DB, "Typhoon &database...");
  // The doubled ampersand shows as one literal "&", while the single one marks the access key.
  add(tool, ID_TOOL_DESIGN_SITE_CREATE, "Design &site && Speed up ratio");
  m_projectMenu->addSeparator();
  QMenu* runAll = popup(m_projectMenu, "&Run All");
  add(runAll, ID_RUN_ALL_START, "&Start");
  add(runAll, ID_RUN_ALL_RESTART, "&Restart");

  m_caseMenu = new QMenu(this);
  m_caseMenu->setObjectName(QString::number(kTreeCaseMenuId));
  connect(m_caseMenu, &QMenu::aboutToShow, this, [this] { UpdateMenu(m_caseMenu); });
  QMenu* edit = popup(m_caseMenu, "Edit");
  add(edit, ID_CASE_EDIT, "&Edit...");
  QMenu* option = popup(edit, "&Option");
  add(option, ID_OPTION_CONDITION,
      "&Condition for the estimation of tropical cyclone parameters...");
  add(option, ID_OPTION_LIMITATION, "&Limiting value of the tropical cyclone parameters...");
  add(option, ID_OPTION_ROUGHNESS, "&Reference roughness...");
  add(option, ID_OPTION_AVERAGING, "Correction of &Averaging time...");
  add(option, ID_OPTION_UNCERTAINTY, "Consideration of the &uncertainty...");
  add(option, ID_OPTION_DESIGN_DIRECTION, "&Design target direction of the wind");
  edit->addSeparator();
  add(edit, ID_CASE_COPY, "&Copy...");
  add(edit, ID_CASE_DELETE, "&Delete");
  QMenu* run = popup(m_caseMenu, "&Run");
  add(run, ID_RUN_START, "&Start");
  add(run, ID_RUN_RESTART, "&Restart");
  // OnTreeContextMenu finds this submenu by its exact text, ampersand included. If the title is
  // changed here alone, the View menu is no longer pruned.
  QMenu* view = popup(m_caseMenu, "&View");
  add(view, ID_VIEW_BEST_TRACK, "JMA &Best track data...");
  add(view, ID_VIEW_PREDICTION_SITES, "Prediction &sites...");
  add(view, ID_VIEW_HIDDEN_1,
      "&Estimated probability distribution of tropical cyclone parameters...");
  add(view, ID_VIEW_HIDDEN_2, "&Probability distribution of generated tropical cyclones...");
  add(view, ID_VIEW_TC_PARAMETERS,
      "&Estimated probability distribution of tropical cyclone parameters...");
  add(view, ID_VIEW_TOPOGRAPHIC_MULTIPLIER, "Estimated &topographic multiplier...");
  view->addSeparator();
  add(view, ID_VIEW_ANNUAL_MAXIMUM,
      "Estimated probability distribution of the &annual maximam wind speed of tropical "
      "cyclone...");
  add(view, ID_VIEW_WIND_SPEED_CLASS, "Wind speed &class...");
}

void CProjectView::UpdateMenu(QMenu* menu) const {
  // Menus do not show the tips of their entries by default, and without this the reason for a
  // disabled command would stay hidden.
  menu->setToolTipsVisible(true);
  for (QAction* act : menu->actions()) {
    bool ok = false;
    const int id = act->objectName().toInt(&ok);
    // Separators and submenu entries have no numeric object name and are skipped. The state comes
    // from the main window but the reason from this pane, which explains its view commands only.
    if (ok) ShowCommandState(act, IsMenuCommandEnabled(id), PaneCommandDisabledReason(id));
  }
}

bool CProjectView::IsMenuCommandEnabled(int id) const {
  if (id == ID_PROJECT_EDIT) return false;  // no handler
  // The main window knows which part serves each command (the run control,
  // the application, this pane).
  return m_window.IsCommandEnabled(id);
}

void CProjectView::OnMenuCommand(int id) {
  // Through the main window, so that the project commands reach the
  // application's handlers and every enable rule holds.
  m_window.OnCommand(id);
}

void CProjectView::OnTreeContextMenu(const QPoint& globalPos, bool fromKeyboard) {
  QTreeWidgetItem* hit = nullptr;
  if (!fromKeyboard) {
    hit = m_tree->itemAt(m_tree->viewport()->mapFromGlobal(globalPos));
    // The node under the pointer becomes current before the menu opens, because the enable rules
    // and the commands work on the current item.
    if (hit) m_tree->setCurrentItem(hit);
  }
  m_tree->setFocus();
  if (!hit) return;
  std::vector<ProjectData>& projects = m_session.projects();
  // Without a project the placeholder is the node that was hit, and the project menu is still
  // offered so that one can be created or opened.
  if (projects.empty()) {
    m_showMenu(m_projectMenu, globalPos);
    return;
  }
  for (const ProjectData& project : projects) {
    if (project.TreeItem == Handle(hit)) {
      m_showMenu(m_projectMenu, globalPos);
      return;
    }
    // An [EtV] node or a site node matches neither a root nor a case, so no menu opens for it.
    for (const CaseData& c : project.TyphoonCases) {
      if (CaseItem(c) == hit) {
        // The registered case menu itself is pruned, from the last entry up.
        const QList<QAction*> entries = m_caseMenu->actions();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
          if ((*it)->menu() && (*it)->text().compare("&View", Qt::CaseInsensitive) == 0) {
            m_window.PruneMainMenu((*it)->menu());
            break;
          }
        }
        m_showMenu(m_caseMenu, globalPos);
        return;
      }
    }
  }
}

// --- Commands -------------------------------------------------------------------

bool CProjectView::IsPaneCommandEnabled(int id) const {
  // The order matches OnPaneCommand: view commands, case commands, then the tools. Keep both in
  // step when a command is added, or it may be enabled without being carried out.
  if (FindViewCommand(id)) return OnUpdateCaseView(id);
  if (tg::cases::CaseCommands::Handles(id)) return m_caseCommands->IsEnabled(id);
  switch (id) {
    case ID_TOOL_TYPHOON_DB:
    case ID_TOOL_DESIGN_SITE_CREATE:
    case ID_TOOL_DESIGN_SITE_EDIT:
    case ID_VIEW_DESIGN_SITE:
      // These are enabled even without a project or a selected site; their handlers check what
      // they need and return quietly.
      return true;
    default:
      return false;  // commands whose handlers this pane does not hold
  }
}

std::string CProjectView::PaneCommandDisabledReason(int id) const {
  const ViewCommand* command = FindViewCommand(id);
  // Repeats the tests of OnUpdateCaseView one by one to name the first that fails, so a rule added
  // there needs its text here. An enabled command, or one that opens no view, gets an empty
  // reason.
  if (!command || OnUpdateCaseView(id)) return {};
  ProjectData* project = m_session.GetCurrentProject();
  const CaseData* c = GetSelectedCase(project);
  // A null project also gives a null case, so past this point the project can be dereferenced.
  if (!c) return "Select a case in the project tree.";
  if (!tg::gui::IsCaseReadable(*c))
    return fmt::format("The case [{}] cannot be read.", c->CaseName);
  if (m_session.isRunning()) return "A calculation is running.";
  if (!HasClosestApproachResult(c))
    return fmt::format(
        "The case [{}] has no closest-approach result (y2out/y2out101): save the "
        "case to extract the typhoons.",
        c->CaseName);
  if (id == ID_VIEW_WIND_SPEED_CLASS && !m_session.projectSettings().IsCalcWCD)
    return "The wind speed classes are not calculated (project settings).";
  const std::string why = tg::gui::MissingCaseResult(*c, *project, command->checks);
  return why.empty() ? std::string() : fmt::format("Case [{}]: {}.", c->CaseName, why);
}

bool CProjectView::OnUpdateCaseView(int id) const {
  const ViewCommand* command = FindViewCommand(id);
  if (!command) return false;
  ProjectData* project = m_session.GetCurrentProject();
  const CaseData* c = GetSelectedCase(project);
  if (!c || !tg::gui::IsCaseReadable(*c) || !HasClosestApproachResult(c) || m_session.isRunning())
    return false;
  if (id == ID_VIEW_WIND_SPEED_CLASS && !m_session.projectSettings().IsCalcWCD) return false;
  // The closest-approach file tested above is the only result file required for this view.
  if (id == ID_VIEW_ANNUAL_MAXIMUM) return true;
  return tg::gui::CaseResultsExist(*c, *project, command->checks);
}

void CProjectView::OnPaneCommand(int id) {
  // Does not ask IsPaneCommandEnabled again; each handler guards its own preconditions, and an id
  // that nobody here knows is ignored.
  if (FindViewCommand(id)) {
    OnViewCommand(id);
    return;
  }
  if (tg::cases::CaseCommands::Handles(id)) {
    m_caseCommands->Execute(id);
    return;
  }
  switch (id) {
    case ID_TOOL_TYPHOON_DB:
      OnToolTyphoonDatabase();
      break;
    case ID_TOOL_DESIGN_SITE_CREATE:
      OnToolDesignSiteCreate();
      break;
    case ID_TOOL_DESIGN_SITE_EDIT:
      OnToolDesignSiteEdit();
      break;
    case ID_VIEW_DESIGN_SITE:
      OnViewDesignSite();
      break;
    default:
      break;
  }
}

void CProjectView::OnViewCommand(int id) {
  const ViewCommand* command = FindViewCommand(id);
  const CaseData* c = GetSelectedCase(m_session.GetCurrentProject());
  // The selection is read afresh and may have changed since the menu was drawn. Result files and a
  // running calculation are left to the enable rule.
  if (!command || !c || !tg::gui::IsCaseReadable(*c)) return;
  if (id == ID_VIEW_WIND_SPEED_CLASS && !m_session.projectSettings().IsCalcWCD) return;
  // A view kind without a registered template opens nothing.
  if (!m_views.GetDocTemplate(command->kind)) return;
  m_views.OpenCaseView(command->kind, QString::fromStdString(c->CaseName));
}

void CProjectView::OnToolTyphoonDatabase() {
  // A new record: the folder last used, its defaults otherwise.
  tg::gui::TyphoonDbInfo record;
  UserFolders& folders = *m_services.folders;
  record.Typhoon_DB_Path = folders.typhoonDb;
  const ProjectData* project = m_session.GetCurrentProject();
  // Without a project the dialog gets an empty project folder. The remembered folder changes only
  // when the dialog is accepted, so cancelling keeps the old one.
  CDlgToolTyphoonDB dialog(m_ui, record, folders.typhoonDb,
                           project ? project->Folder : std::string(), this);
  if (dialog.exec() == QDialog::Accepted)
    folders.typhoonDb = dialog.GetTyphoonDbResult().Typhoon_DB_Path;
}

void CProjectView::OnToolDesignSiteCreate() {
  const auto& create = m_services.designSiteDialogs->createSiteList;
  if (!create) return;
  UserFolders& folders = *m_services.folders;
  // The folder is remembered only if the dialog returns a path. The dialog entry may be unset,
  // which is why it is tested before the call.
  if (const auto path = create(this, folders.designSite)) folders.designSite = *path;
}

void CProjectView::OnToolDesignSiteEdit() {
  const auto& edit = m_services.designSiteDialogs->editSiteList;
  const ProjectData* project = m_session.GetCurrentProject();
  if (!edit || !project) return;
  DesignSiteEditRequest request;
  // The project folder must end with a slash, as the parts are simply joined.
  request.folder = project->Folder + "Library/WS_Ratio/";
  edit(this, request);
}

void CProjectView::OnViewDesignSite() {
  ProjectData* project = m_session.GetCurrentProject();
  int caseIndex = -1;
  const int site = GetSelectedSite(project, caseIndex);
  if (site < 0 || caseIndex < 0) return;
  const auto& view = m_services.designSiteDialogs->viewSite;
  if (!view) return;
  // Reloaded only once a site is selected and a dialog exists, so an ignored command does not read
  // the settings again.
  m_session.ReloadProjectSettings();
  const CaseData& c = project->TyphoonCases[static_cast<std::size_t>(caseIndex)];
  if (!tg::gui::IsCaseReadable(c)) return;
  DesignSiteViewRequest request;
  request.caseFolder = tg::gui::GetCaseFolder(&c, project, tg::gui::kTyphoonCaseKind);
  request.ratioFile = tg::to_slash(c.Sites[static_cast<std::size_t>(site)].ratio_file);
  // A relative ratio file is taken from the case folder: "ratio\a.dat" first becomes "ratio/a.dat"
  // and then gets the folder in front. An absolute path is kept.
  if (!tg::gui::IsAbsolutePath(request.ratioFile))
    request.ratioFile = request.caseFolder + request.ratioFile;
  request.zoneRecordFile = request.caseFolder + "#SiteData/view-map.dat";
  // The whole list goes along because selectedSite is an index into it.
  request.sites = c.Sites;
  request.selectedSite = site;
  request.flag = 1;
  view(this, request);
}

// --- Case and option commands ------------------------------------------------

tg::cases::CaseServices CProjectView::MakeCaseServices() {
  tg::cases::CaseServices services(m_ui);
  services.roughnessTable = m_services.settings->roughnessClasses;
  // A hook set for case runs takes precedence over the service given at construction; the same
  // holds for deleting results, where a built-in cleanup is the fallback.
  services.runGale2 = m_caseRunHooks.runGale2 ? m_caseRunHooks.runGale2 : m_services.runGale2;
  services.deleteResults = m_caseRunHooks.deleteResults;
  if (!services.deleteResults)
    services.deleteResults = [](const std::string& caseFolder, const CaseData& c, bool withGale2) {
      tg::gui::CaseResultsCleanup what;
      what.gale2Outputs = withGale2;
      tg::gui::DeleteCaseResults(caseFolder, c, what);
    };
  // This and the following callbacks capture the pane, so the returned services must not be used
  // after it is gone.
  services.clearOutput = [this] { m_window.ClearOutput(); };
  services.appendOutput = [this](const std::string& line) {
    m_window.AppendOutput(QString::fromStdString(line));
  };
  // The progress window lives while Gale2 runs; an empty text ends it.
  auto progress = std::make_shared<std::unique_ptr<tg::gui::CDlgProgress>>();
  // A std::function must be copyable and a unique_ptr is not, hence the shared holder around it.
  // All copies of the callback share one window, so an empty text given to any of them closes it,
  // and a new text replaces it.
  services.showProgress = [this, progress](const std::string& text) {
    if (text.empty()) {
      progress->reset();
      return;
    }
    *progress = std::make_unique<tg::gui::CDlgProgress>();
    (*progress)->m_strMessage1 = QString::fromStdString(text);
    (*progress)->CreateProgressDialog(window());
  };
  return services;
}

CaseData* CProjectView::FindCaretCase(ProjectData** owner) const {
  QTreeWidgetItem* caret = m_tree->currentItem();
  if (!caret) return nullptr;
  // Searches every open project, unlike GetSelectedCase, which looks in the one it is given. The
  // owner is optional and is written only when a case is found.
  for (ProjectData& project : m_session.projects())
    if (CaseData* c = CaseOfItem(project, caret)) {
      if (owner) *owner = &project;
      return c;
    }
  return nullptr;
}

void CProjectView::RefreshCaseNode(CaseData& c) {
  QTreeWidgetItem* item = CaseItem(c);
  if (!item) return;
  // takeChildren() hands over the site nodes, so they must be deleted here. The case node itself
  // is kept, so its address in the map stays valid, and the sites are added again in list order
  // because GetSelectedSite relies on their positions.
  qDeleteAll(item->takeChildren());
  MarkCaseNode(item, c);
  for (const tg::gui::DesignSite& site : c.Sites)
    new QTreeWidgetItem(item, QStringList(QString::fromStdString(site.SiteName)));
  item->setExpanded(m_caseNodes[c.Id].expanded);
}

}  // namespace tg::shell
