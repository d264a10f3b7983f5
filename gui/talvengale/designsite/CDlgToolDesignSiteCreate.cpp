/*
 * Edits a design-site list held in m_caseData and keeps the widgets in step with it. Reading a
 * sibling project fills m_environment, from which the project tree is built; taking over a case,
 * adding, editing and deleting then change m_caseData.Sites first and the matching row of the site
 * list after it. UpdateButtons derives the enabled state of View, Edit and Save from m_caseData
 * and the selection, so handlers call it once their change is stored. Saving writes the list
 * through SaveCreatedSiteList and closes the dialog only on success, while viewing hands the
 * current sites to a modeless dialog.
 */
#include "gui/talvengale/designsite/CDlgToolDesignSiteCreate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/menus_and_file_dialogs.h"
#include "gui/foundation/core/project/project_layout.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteRatio.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteView.h"
#include "gui/talvengale/designsite/core/site_list_files.h"
#include "gui/talvengale/designsite/core/site_list_rules.h"

namespace tg::designsite {

using namespace std::string_literals;

namespace {

// Tree items without a case index of their own carry these values. Both are negative, so the range
// check in OnAddFromTree rejects them, while case items carry 0 and up.
constexpr int kProjectItem = -1;
constexpr int kSiteItem = -2;

// The edit receives display text limited by maxChars, which may not be a usable path. Handlers
// therefore read the full path from m_caseData and never from the edit.
void SetPathText(QLineEdit* edit, const std::string& text, int maxChars) {
  edit->setText(QString::fromStdString(tg::gui::CompactPath(tg::trim(text), maxChars)));
}

}  // namespace

CDlgToolDesignSiteCreate::CDlgToolDesignSiteCreate(SiteDialogEnvironment environment,
                                                   QWidget* parent)
    : SiteDialogBase(parent), m_env(std::move(environment)) {
  setObjectName("323");
  setWindowTitle(tr("Design site & Speed up ratio"));
  m_projectPath = Named(new QLineEdit(this), 1000);
  m_projectPath->setReadOnly(true);
  m_listPath = Named(new QLineEdit(this), 1001);
  m_listPath->setReadOnly(true);
  m_tree = Named(new QTreeWidget(this), 1020);
  m_tree->setHeaderHidden(true);
  m_tree->setMinimumSize(210, 330);
  m_tree->setMaximumWidth(240);
  m_tree->setExpandsOnDoubleClick(false);  // a double-click does nothing
  m_panel = new SiteListPanel(this);
  // These pointers are shortcuts to the panel's own widgets; their signals are connected here
  // because the handlers work on m_caseData.
  m_sites = m_panel->sites();
  m_add = m_panel->addButton();
  m_edit = m_panel->editButton();
  m_delete = m_panel->deleteButton();
  auto* browseProject = Button("...", 1019, this);
  auto* browseList = Button("...", 1022, this);
  auto* takeOver = Button(">>", 1021, this);
  browseProject->setFixedWidth(32);
  browseList->setFixedWidth(32);
  takeOver->setFixedWidth(40);
  m_view = Button(tr("&View..."), 1027, this);
  m_save = Button(tr("&Save"), 1009, this);
  auto* cancel = Button(tr("&Cancel"), 1010, this);
  // Tab goes from the site list to the path and take-over buttons first,
  // then to the panel's Add, Edit and Delete.
  setTabOrder(takeOver, m_add);
  setTabOrder(m_add, m_edit);
  setTabOrder(m_edit, m_delete);
  // The template creates Add and Edit hidden; OnInitDialog shows them.
  m_add->setVisible(false);
  m_edit->setVisible(false);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("TALVEN project file"), this), 0, 0);
  auto* projectRow = new QHBoxLayout;
  projectRow->addWidget(m_projectPath);
  projectRow->addWidget(browseProject);
  grid->addLayout(projectRow, 0, 1, 1, 3);
  auto* treeColumn = new QVBoxLayout;
  treeColumn->addWidget(new QLabel(tr("Project tree"), this));
  treeColumn->addWidget(m_tree);
  grid->addLayout(treeColumn, 1, 0, 1, 2);
  grid->addWidget(takeOver, 1, 2, Qt::AlignVCenter);
  grid->addWidget(m_panel, 1, 3);
  grid->addWidget(new QLabel(tr("Site list file"), this), 2, 0);
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(m_listPath);
  listRow->addWidget(browseList);
  grid->addLayout(listRow, 2, 1, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_view);
  buttons->addSpacing(40);
  buttons->addWidget(m_save);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 3, 0, 1, 4);
  // Extra width goes to the site panel, since the tree beside it is capped at 240 pixels.
  grid->setColumnStretch(3, 1);

  connect(m_save, &QPushButton::clicked, this, &CDlgToolDesignSiteCreate::OnSave);
  connect(m_view, &QPushButton::clicked, this, &CDlgToolDesignSiteCreate::OnViewSite);
  connect(browseProject, &QPushButton::clicked, this, &CDlgToolDesignSiteCreate::OnBrowseProject);
  connect(browseList, &QPushButton::clicked, this, &CDlgToolDesignSiteCreate::OnBrowseSiteList);
  connect(takeOver, &QPushButton::clicked, this, &CDlgToolDesignSiteCreate::OnAddFromTree);
  connect(m_add, &QPushButton::clicked, this, &CDlgToolDesignSiteCreate::OnAddSite);
  connect(m_edit, &QPushButton::clicked, this, &CDlgToolDesignSiteCreate::OnEditSite);
  connect(m_delete, &QPushButton::clicked, this, &CDlgToolDesignSiteCreate::OnDeleteSite);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The signal serves only as a trigger: UpdateButtons looks at m_caseData and not at the text. Qt
  // sends no textChanged when the new text equals the old, so handlers that change a path also
  // call UpdateButtons themselves.
  connect(m_projectPath, &QLineEdit::textChanged, this, &CDlgToolDesignSiteCreate::UpdateButtons);
  connect(m_listPath, &QLineEdit::textChanged, this, &CDlgToolDesignSiteCreate::UpdateButtons);
  connect(m_tree, &QTreeWidget::itemSelectionChanged, this,
          &CDlgToolDesignSiteCreate::UpdateButtons);
  connect(m_sites, &QTreeWidget::itemSelectionChanged, this,
          &CDlgToolDesignSiteCreate::UpdateButtons);
  connect(m_sites, &QTreeWidget::itemDoubleClicked, this, [this] {
    UpdateButtons();
    OnViewSite();
  });
  // A single click only refreshes a view window that is already open; opening one takes a
  // double-click or the View button.
  connect(m_sites, &QTreeWidget::itemClicked, this, [this] {
    UpdateButtons();
    if (m_viewDialog && m_viewDialog->HasWindow()) OnViewSite();
  });
  // The default runner is set here, so SetSiteDialogRunner must be called after construction to
  // replace it.
  m_runSiteDialog = [](CDlgToolDesignSiteRatio& dialog) { return dialog.DoModal(); };
}

CDlgToolDesignSiteCreate::~CDlgToolDesignSiteCreate() {
  // The destructor body runs before the members are destroyed, so the window is closed while
  // m_viewDialog still exists.
  if (m_viewDialog && m_viewDialog->HasWindow()) m_viewDialog->DestroyWindow();
}

// Must run before the dialog is shown, as DoModal does. With an empty project path
// LoadSiblingProject still builds the tree and fills the site list, then returns false without a
// message. The first row can be selected only after that fill.
void CDlgToolDesignSiteCreate::OnInitDialog() {
  LoadSiblingProject(m_caseData.TALVEN_Works_Project_File);
  SetPathText(m_listPath, m_caseData.DesignSite_list_file, kSiteListPathChars);
  if (m_sites->topLevelItemCount() > 0) SelectRow(m_sites, 0);
  m_add->setVisible(true);
  m_edit->setVisible(true);
  m_edit->setEnabled(false);
  UpdateButtons();
}

int CDlgToolDesignSiteCreate::DoModal() {
  OnInitDialog();
  return exec();
}

// Gives an empty string when no callback is set. Otherwise the folder must end with a separator,
// because OnBrowseSiteList appends "Library/WS_Ratio/" directly to it.
std::string CDlgToolDesignSiteCreate::ProjectFolder() const {
  return m_env.projectFolder ? m_env.projectFolder() : std::string();
}

// The result is an index into m_caseData.Sites, negative when no site is selected. It is kept
// apart from the row number in m_sites, which SelectedRow gives.
int CDlgToolDesignSiteCreate::SelectedSite() const {
  return m_panel->SelectedSite(m_caseData.Sites.size());
}

void CDlgToolDesignSiteCreate::UpdateButtons() {
  const bool selected = SelectedSite() >= 0;
  m_view->setEnabled(selected);
  m_edit->setEnabled(selected);
  const std::string& list = m_caseData.DesignSite_list_file;
  const std::string folder = tg::folder_of(list);
  // Save needs at least one site and a list path whose folder part is present on disk; the list
  // file itself need not exist yet.
  m_save->setEnabled(!m_caseData.Sites.empty() && !list.empty() && !folder.empty() &&
                     tg::folder_exists(folder));
}

// Builds three levels from m_environment: the project, its cases and their sites. For one case
// with two sites the stored values are -1 for the project, 0 for the case and -2 for both sites,
// so only a whole case can be taken over.
void CDlgToolDesignSiteCreate::BuildProjectTree() {
  m_tree->clear();
  auto* project = new QTreeWidgetItem(m_tree);
  project->setText(0, m_environment.ProjectLabel.empty()
                          ? QStringLiteral("None")
                          : QString::fromStdString(m_environment.ProjectLabel));
  QFont bold = project->font(0);
  bold.setBold(true);
  project->setFont(0, bold);
  project->setData(0, Qt::UserRole, kProjectItem);
  for (std::size_t i = 0; i < m_environment.cases.size(); ++i) {
    const tg::gui::DesignWsCase& c = m_environment.cases[i];
    auto* caseItem = new QTreeWidgetItem(project);
    caseItem->setText(0, QString::fromStdString(c.Label));
    caseItem->setData(0, Qt::UserRole, static_cast<int>(i));
    for (const tg::gui::DesignWsSite& s : c.sites) {
      auto* siteItem = new QTreeWidgetItem(caseItem);
      siteItem->setText(0, QString::fromStdString(s.info.label));
      siteItem->setData(0, Qt::UserRole, kSiteItem);
    }
    caseItem->setExpanded(true);
  }
  // The project item becomes current, so the take-over button has no effect until a case is
  // chosen.
  m_tree->setCurrentItem(project);
  project->setExpanded(true);
  m_tree->setFocus();
}

void CDlgToolDesignSiteCreate::RefreshSiteList() { m_panel->ShowSites(m_caseData.Sites); }

// Stores and shows the path before reading anything, so both stay even when the read fails. False
// means an empty path, an unreadable project file or no case file beside it; all but the empty
// path are reported to the user.
bool CDlgToolDesignSiteCreate::LoadSiblingProject(const std::string& raw) {
  SetPathText(m_projectPath, raw, kProjectPathChars);
  m_caseData.TALVEN_Works_Project_File = raw;
  BuildProjectTree();
  RefreshSiteList();
  UpdateButtons();
  const std::string path = tg::to_slash(tg::trim(raw));
  if (path.empty()) return false;
  const std::string fileName = tg::file_name_of(path);
  const int read = tg::gui::ReadEnvironmentFile(path, m_environment);
  if (read != 0) {
    // Each of the three texts has exactly one placeholder, for the file name. The text is chosen
    // at run time, hence fmt::runtime in place of a checked literal.
    const char* text = read == -1 ? "The project file does not open.\n[{}]"
                       : read == -2
                           ? "The specified file is not a type of the \"TALVEN Peak\".\n[{}]"
                           : "The file does not read.\n[{}]";
    m_env.ui->ShowMessage(fmt::format(fmt::runtime(text), fileName));
    return false;
  }
  // The folder part is expected to keep its trailing separator: for "C:/work/a.twk" the case file
  // is "C:/work/talven.tvi".
  const std::string caseFile = tg::folder_of(path) + "talven.tvi";
  if (!tg::file_exists(caseFile)) {
    m_env.ui->ShowMessage("The case file is not found.\n[talven.tvi]");
    return false;
  }
  // These defaults remain when the case file cannot be read or its class lies outside the table.
  // With five table entries, indexes 0 to 4 are accepted, while -1 or 5 leaves class 1, Z0 0.01
  // and an empty name. The function still returns true then.
  m_caseData.RoughnessClassName.clear();
  m_caseData.RoughnessClassIndex = 1;
  m_caseData.Z0 = 0.01;
  tg::gui::PeakProject project;
  std::vector<tg::gui::PeakSite> sites;
  if (tg::gui::ReadPeakCaseFile(tg::find_path(caseFile), project, sites, m_env.roughnessTable)) {
    const int index = project.flatRoughnessClass;
    if (index >= 0 && static_cast<std::size_t>(index) < m_env.roughnessTable.size()) {
      const tg::gui::RoughnessClass& entry = m_env.roughnessTable[static_cast<std::size_t>(index)];
      m_caseData.RoughnessClassIndex = index;
      m_caseData.Z0 = entry.Z0;
      m_caseData.RoughnessClassName = entry.Class;
    }
  }
  // Built a second time because m_environment now holds the cases just read.
  BuildProjectTree();
  RefreshSiteList();
  UpdateButtons();
  SetPathText(m_projectPath, raw, kProjectPathChars);
  return true;
}

void CDlgToolDesignSiteCreate::OnBrowseProject() {
  std::string current = tg::to_slash(tg::trim(m_caseData.TALVEN_Works_Project_File));
  tg::gui::FileDialogSpec spec;
  // The s suffix makes a std::string of the literal's full length. Converted from a plain char
  // pointer, the filter would end at the first embedded null.
  spec.filter = "TALVEN project files(*.twk)\0*.twk\0all files(*.*)\0*.*\0\0"s;
  spec.title = "Select TALVEN Peak Project";
  spec.default_extension = ".twk";
  // An existing project file is offered as the starting choice; otherwise the last folder used is
  // opened, or the project folder when there is none.
  if (current.empty() || !tg::file_exists(current)) {
    current.clear();
    spec.initial_folder = !m_lastFolder.empty() ? m_lastFolder : ProjectFolder();
  }
  if (!tg::gui::ShowFileDialog(*m_env.ui, true, spec, current)) return;
  // Cleared only after a file was chosen, so cancelling keeps the sites. It comes before the load
  // because LoadSiblingProject refills the site list from m_caseData.Sites. The sites stay cleared
  // even if the load fails.
  m_caseData.Sites.clear();
  LoadSiblingProject(current);
  m_lastFolder = tg::folder_of(current);
}

void CDlgToolDesignSiteCreate::OnBrowseSiteList() {
  std::string current = tg::to_slash(tg::trim(m_caseData.DesignSite_list_file));
  tg::gui::FileDialogSpec spec;
  spec.filter = "Site list files(*.tvi)\0*.tvi\0all files(*.*)\0*.*\0\0"s;
  spec.title = "Select site list file";
  spec.default_extension = ".tvi";
  if (current.empty() || !tg::file_exists(current)) {
    current.clear();
    spec.initial_folder = ProjectFolder() + "Library/WS_Ratio/";
  }
  if (!tg::gui::ShowFileDialog(*m_env.ui, false, spec, current)) return;
  // Stored before the two calls below, since UpdateButtons checks this path and the edit gets only
  // its display form.
  m_caseData.DesignSite_list_file = tg::trim(current);
  UpdateButtons();
  SetPathText(m_listPath, m_caseData.DesignSite_list_file, kSiteListPathChars);
}

void CDlgToolDesignSiteCreate::OnAddFromTree() {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item) return;
  const int index = item->data(0, Qt::UserRole).toInt();
  if (index < 0 || static_cast<std::size_t>(index) >= m_environment.cases.size()) return;
  const TakeOverResult taken = TakeOverSiblingCase(
      m_environment.cases[static_cast<std::size_t>(index)],
      tg::to_slash(tg::trim(m_caseData.TALVEN_Works_Project_File)), m_caseData.Sites);
  // Messages and sites are handled independently, so a case can give both a message and some
  // sites. The current list is passed in above as it was before any of them is appended.
  for (const std::string& message : taken.messages) m_env.ui->ShowMessage(message);
  for (const tg::gui::DesignSite& site : taken.sites) {
    m_caseData.Sites.push_back(site);
    // The index of the site just appended: with three sites already in the list, the new one gets
    // k = 3.
    const int k = static_cast<int>(m_caseData.Sites.size()) - 1;
    m_panel->AppendSite(k, m_caseData.Sites.back());
  }
  UpdateButtons();
}

void CDlgToolDesignSiteCreate::OnAddSite() {
  std::vector<std::string> names;
  for (const tg::gui::DesignSite& s : m_caseData.Sites) names.push_back(s.SiteName);
  CDlgToolDesignSiteRatio dialog(*m_env.ui, this);
  dialog.site.DesignWs.rows = DefaultDirectionRows();
  dialog.otherSiteNames = names;
  dialog.titleSuffix = "Add site";
  // Cancelling leaves both the list and its rows untouched.
  if (m_runSiteDialog(dialog) == QDialog::Accepted) {
    tg::gui::DesignSite site = dialog.GetSiteRatioResult();
    // Set to 0 whatever the dialog returned; OnEditSite, by contrast, keeps the dialog's value.
    site.ratio_file_type = 0;
    m_caseData.Sites.push_back(site);
    const int k = static_cast<int>(m_caseData.Sites.size()) - 1;
    m_panel->AppendSite(k, m_caseData.Sites.back());
    // The new site's row is taken to be the last one, as AppendSite adds it at the end.
    SelectRow(m_sites, m_sites->topLevelItemCount() - 1);
    m_sites->setFocus();
  }
  UpdateButtons();
}

void CDlgToolDesignSiteCreate::OnEditSite() {
  const int k = SelectedSite();
  if (k < 0) return;
  const int row = SelectedRow(m_sites);
  std::vector<std::string> names;
  // The edited site's own name is left out, so keeping it unchanged does not clash with the names
  // of the others.
  for (std::size_t i = 0; i < m_caseData.Sites.size(); ++i)
    if (static_cast<int>(i) != k) names.push_back(m_caseData.Sites[i].SiteName);
  CDlgToolDesignSiteRatio dialog(*m_env.ui, this);
  dialog.site = m_caseData.Sites[static_cast<std::size_t>(k)];
  dialog.otherSiteNames = names;
  dialog.titleSuffix = "Edit site";
  if (m_runSiteDialog(dialog) == QDialog::Accepted) {
    // The dialog worked on its own site, so the list changes only here, after OK. The row is then
    // refilled in place with the same index k.
    m_caseData.Sites[static_cast<std::size_t>(k)] = dialog.GetSiteRatioResult();
    FillSiteRow(m_sites->topLevelItem(row), k, m_caseData.Sites[static_cast<std::size_t>(k)]);
  }
  SelectRow(m_sites, row);
  m_sites->setFocus();
  UpdateButtons();
}

void CDlgToolDesignSiteCreate::OnDeleteSite() {
  const int k = SelectedSite();
  if (k < 0) return;
  const int row = SelectedRow(m_sites);
  // Erasing moves every later site down by one: after deleting site 1 of 0 to 3, the former 2 and
  // 3 are 1 and 2. RemoveSiteRow therefore gets the index as well as the row.
  m_caseData.Sites.erase(m_caseData.Sites.begin() + k);
  RemoveSiteRow(m_sites, row, k);
  // An open view window follows the deletion: it shows the site selected now, or closes when no
  // site is selected.
  if (m_viewDialog && m_viewDialog->HasWindow()) {
    if (SelectedSite() >= 0)
      OnViewSite();
    else
      m_viewDialog->DestroyWindow();
  }
  UpdateButtons();
}

void CDlgToolDesignSiteCreate::OnViewSite() {
  const int k = SelectedSite();
  if (k < 0) return;
  // Optional callback, run before the view gets its source so that the drawing can use the
  // reloaded settings.
  if (m_env.reloadProjectSettings) m_env.reloadProjectSettings();
  const ViewPaths paths =
      CreateDialogViewPaths(m_caseData, m_caseData.Sites[static_cast<std::size_t>(k)]);
  // Created on first use and then reused. Closing the window does not reset this pointer, which is
  // why other handlers also ask HasWindow.
  if (!m_viewDialog) m_viewDialog = std::make_unique<CDlgToolDesignSiteView>(m_env.view);
  m_viewDialog->SetDesignSiteViewSource(paths.ratioFile, paths.zoneRecordFile, m_caseData.Sites, k);
  m_viewDialog->ShowModeless(this);
  UpdateButtons();
}

void CDlgToolDesignSiteCreate::OnSave() {
  const std::string& list = m_caseData.DesignSite_list_file;
  // This handler is public and checks again what UpdateButtons checks for the Save button; a
  // missing path or an empty list moves the focus to the field concerned.
  if (tg::trim(list).empty()) {
    m_listPath->setFocus();
    return;
  }
  if (m_caseData.Sites.empty()) {
    m_sites->setFocus();
    return;
  }
  if (tg::file_exists(list) &&
      m_env.ui->ShowMessage("This \"site list file\" already exists.\nAlthough the existing data "
                            "is deleted, is it all right?",
                            tg::gui::MessageButtons::OkCancel,
                            tg::gui::MessageIcon::Question) != tg::gui::MessageAnswer::Ok)
    return;
  SaveOutcome outcome;
  {
    // The inner block ends the wait cursor before an error message can appear.
    tg::gui::WaitCursor wait(*m_env.ui);
    outcome = SaveCreatedSiteList(m_caseData);
  }
  // On failure the dialog stays open with its list intact, so the user can choose another file and
  // save again.
  if (!outcome.ok) {
    m_env.ui->ShowMessage(outcome.message);
    return;
  }
  accept();
}

}  // namespace tg::designsite
