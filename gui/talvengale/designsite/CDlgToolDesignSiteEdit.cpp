/*
 * Works on in-memory copies of the list files of one folder. OnInitDialog loads them into
 * m_siteLists, with m_listRefused parallel to it by index; every combo box item carries that
 * index, and ChosenList turns the current item back into a list. The add, edit and delete handlers
 * change the chosen copy and then the matching table row, so Cancel simply drops the changes and
 * the disk is touched only through OnSave. The view dialog is made on first use and is given its
 * source again on each view request.
 */
#include "gui/talvengale/designsite/CDlgToolDesignSiteEdit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteRatio.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteView.h"
#include "gui/talvengale/designsite/core/site_list_files.h"
#include "gui/talvengale/designsite/core/site_list_rules.h"

namespace tg::designsite {

CDlgToolDesignSiteEdit::CDlgToolDesignSiteEdit(SiteDialogEnvironment environment, QWidget* parent)
    : SiteDialogBase(parent), m_env(std::move(environment)) {
  setObjectName("337");
  m_caption = tr("Site list file");
  setWindowTitle(m_caption);
  m_lists = Named(new QComboBox(this), 1033);
  m_lists->setMinimumWidth(300);
  m_panel = new SiteListPanel(this);
  m_sites = m_panel->sites();
  m_sites->setMinimumHeight(300);
  m_add = m_panel->addButton();
  m_edit = m_panel->editButton();
  m_delete = m_panel->deleteButton();
  m_view = Button(tr("&View..."), 1027, this);
  m_save = Button(tr("&Save"), 1009, this);
  m_cancel = Button(tr("&Cancel"), 1010, this);

  auto* listRow = new QHBoxLayout;
  listRow->addWidget(new QLabel(tr("Site list file"), this));
  listRow->addWidget(m_lists, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_view);
  buttons->addStretch();
  buttons->addWidget(m_save);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(listRow);
  layout->addWidget(m_panel);
  layout->addLayout(buttons);

  connect(m_lists, &QComboBox::currentIndexChanged, this,
          &CDlgToolDesignSiteEdit::OnSiteListSelChange);
  connect(m_sites, &QTreeWidget::itemSelectionChanged, this,
          &CDlgToolDesignSiteEdit::UpdateButtons);
  // A double-click views the site instead of editing it, so it does the same in edit, select and
  // read-only mode.
  connect(m_sites, &QTreeWidget::itemDoubleClicked, this, [this] {
    UpdateButtons();
    OnViewSite();
  });
  connect(m_add, &QPushButton::clicked, this, &CDlgToolDesignSiteEdit::OnAddSite);
  connect(m_edit, &QPushButton::clicked, this, &CDlgToolDesignSiteEdit::OnEditSite);
  connect(m_delete, &QPushButton::clicked, this, &CDlgToolDesignSiteEdit::OnDeleteSite);
  connect(m_view, &QPushButton::clicked, this, &CDlgToolDesignSiteEdit::OnViewSite);
  connect(m_save, &QPushButton::clicked, this, &CDlgToolDesignSiteEdit::OnSave);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  // OnAddSite and OnEditSite run the site dialog through this function and then read the result
  // from the dialog object, so a replacement has to leave its result there and return a QDialog
  // code.
  m_runSiteDialog = [](CDlgToolDesignSiteRatio& dialog) { return dialog.DoModal(); };
}

// CreateModeless makes this dialog the parent of the view, while the unique_ptr owns it. Members
// are destroyed before the QWidget base deletes its children, so the view leaves the child list
// first and is not deleted twice.
CDlgToolDesignSiteEdit::~CDlgToolDesignSiteEdit() {
  if (m_viewDialog && m_viewDialog->HasWindow()) m_viewDialog->DestroyWindow();
}

void CDlgToolDesignSiteEdit::OnInitDialog() {
  // List paths are made below by joining the folder and the file name directly, so the folder has
  // to be normalized before it is used.
  m_siteListFolder = NormalizeSiteListFolder(m_siteListFolder);
  const std::vector<std::string> names = FindSiteListFiles(m_siteListFolder);
  m_siteLists.assign(names.size(), tg::gui::CaseData());
  m_listRefused.assign(names.size(), false);
  m_refused.clear();
  // Only the file name of the remembered path counts, compared without regard to case: a path
  // ending in /Sites.txt selects sites.txt in this folder. Without a match `remembered` stays -1
  // and the dialog opens with no list chosen.
  const std::string wanted = tg::file_name_of(tg::to_slash(tg::trim(m_siteListPath)));
  int remembered = -1;
  {
    // Adding the first item to an empty combo box makes it current, which would run
    // OnSiteListSelChange while the lists are still being loaded. The signals stay blocked until
    // the index is set, and the table and buttons are filled explicitly afterwards.
    const QSignalBlocker block(m_lists);
    m_lists->clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
      m_lists->addItem(QString::fromStdString(names[i]), static_cast<int>(i));
      if (!wanted.empty() && tg::iequals(names[i], wanted)) remembered = static_cast<int>(i);
      m_siteLists[i].DesignSite_list_file = m_siteListFolder + names[i];
      std::optional<tg::Error> refused;
      // A list that fails to load keeps its slot and its combo box item, so the indices of the
      // later lists do not shift. Its error text is kept only when the load supplied one.
      if (!LoadSiteList(m_siteLists[i], m_env.roughnessTable, &refused)) {
        m_listRefused[i] = true;
        if (refused) m_refused.push_back(refused->what());
      }
    }
    m_lists->setCurrentIndex(remembered);
  }
  for (const std::string& text : m_refused)
    m_env.ui->ShowMessage(text, tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
  FillSiteTable();
  UpdateButtons();
  // Select mode is tested before read only here, in UpdateButtons and in OnSave, so it wins when
  // both are set.
  const char* suffix = m_selectMode ? " - Select" : m_readOnly ? " - Read only" : " - Edit";
  setWindowTitle(m_caption + suffix);
}

int CDlgToolDesignSiteEdit::DoModal() {
  OnInitDialog();
  return exec();
}

// The pointer aims into m_siteLists. The handlers can hold it while a child dialog runs because
// the vector is sized only in OnInitDialog; code that resizes it elsewhere would leave them with a
// dangling pointer.
tg::gui::CaseData* CDlgToolDesignSiteEdit::ChosenList() {
  const int item = m_lists->currentIndex();
  if (item < 0) return nullptr;
  const int index = m_lists->itemData(item).toInt();
  if (index < 0 || static_cast<std::size_t>(index) >= m_siteLists.size()) return nullptr;
  return &m_siteLists[static_cast<std::size_t>(index)];
}

int CDlgToolDesignSiteEdit::SelectedSite() {
  const tg::gui::CaseData* list = ChosenList();
  return list ? m_panel->SelectedSite(list->Sites.size()) : -1;
}

void CDlgToolDesignSiteEdit::FillSiteTable() {
  const tg::gui::CaseData* list = ChosenList();
  m_panel->ShowSites(list ? list->Sites : std::vector<tg::gui::DesignSite>());
}

// The mode branches only hide and relabel buttons and never bring them back, so the mode has to be
// settled before the dialog is initialized. The enabled states further down are worked out afresh
// on each call, which is why the handlers end with one.
void CDlgToolDesignSiteEdit::UpdateButtons() {
  if (m_selectMode) {
    for (QPushButton* b : {m_add, m_edit, m_delete}) b->setVisible(false);
    m_save->setText(tr("&Select"));
  } else if (m_readOnly) {
    for (QPushButton* b : {m_save, m_add, m_edit, m_delete}) b->setVisible(false);
    m_cancel->setText(tr("&Close"));
  }
  const bool selected = SelectedRow(m_sites) >= 0;
  m_view->setEnabled(selected);
  m_edit->setEnabled(selected);
  m_delete->setEnabled(selected);
  // A refused list shows no sites and takes none: it is never saved.
  const int item = m_lists->currentIndex();
  const int index = item >= 0 ? m_lists->itemData(item).toInt() : -1;
  const bool refused = index >= 0 && static_cast<std::size_t>(index) < m_listRefused.size() &&
                       m_listRefused[static_cast<std::size_t>(index)];
  m_add->setEnabled(item >= 0 && !refused);
}

void CDlgToolDesignSiteEdit::OnSiteListSelChange() {
  if (!ChosenList()) return;
  FillSiteTable();
  UpdateButtons();
}

void CDlgToolDesignSiteEdit::OnAddSite() {
  tg::gui::CaseData* list = ChosenList();
  if (!list) return;
  std::vector<std::string> names;
  // A new site has no entry of its own yet, so all names of the list count as taken; OnEditSite
  // leaves one out.
  for (const tg::gui::DesignSite& s : list->Sites) names.push_back(s.SiteName);
  CDlgToolDesignSiteRatio dialog(*m_env.ui, this);
  // The site dialog can change direction rows but cannot add any, so a new site has to arrive with
  // its full set.
  dialog.site.DesignWs.rows = DefaultDirectionRows();
  dialog.otherSiteNames = names;
  dialog.titleSuffix = "Add site";
  if (m_runSiteDialog(dialog) == QDialog::Accepted) {
    tg::gui::DesignSite site = dialog.GetSiteRatioResult();
    // The path is formed from the accepted name, so it can only be set after the dialog: a site
    // named Tower gets the list's site folder followed by Tower_ratio.txt.
    if (!list->DesignSite_list_file.empty())
      site.ratio_file = SiteFolderOf(list->DesignSite_list_file) + site.SiteName + "_ratio.txt";
    list->Sites.push_back(site);
    const int k = static_cast<int>(list->Sites.size()) - 1;
    m_panel->AppendSite(k, list->Sites.back());
    SelectRow(m_sites, m_sites->topLevelItemCount() - 1);
    m_sites->setFocus();
  }
  UpdateButtons();
}

void CDlgToolDesignSiteEdit::OnEditSite() {
  tg::gui::CaseData* list = ChosenList();
  const int k = SelectedSite();
  if (!list || k < 0) return;
  // `k` indexes the list's Sites and `row` is the position in the table. They are fetched
  // separately, and each is used only for its own container.
  const int row = SelectedRow(m_sites);
  std::vector<std::string> names;
  // The site's own name is left out, or keeping it unchanged would count as a clash with itself.
  for (std::size_t i = 0; i < list->Sites.size(); ++i)
    if (static_cast<int>(i) != k) names.push_back(list->Sites[i].SiteName);
  CDlgToolDesignSiteRatio dialog(*m_env.ui, this);
  dialog.site = list->Sites[static_cast<std::size_t>(k)];
  dialog.otherSiteNames = names;
  dialog.titleSuffix = "Edit";
  if (m_runSiteDialog(dialog) == QDialog::Accepted) {
    list->Sites[static_cast<std::size_t>(k)] = dialog.GetSiteRatioResult();
    FillSiteRow(m_sites->topLevelItem(row), k, list->Sites[static_cast<std::size_t>(k)]);
  }
  SelectRow(m_sites, row);
  m_sites->setFocus();
  UpdateButtons();
}

void CDlgToolDesignSiteEdit::OnDeleteSite() {
  tg::gui::CaseData* list = ChosenList();
  const int k = SelectedSite();
  if (!list || k < 0) return;
  const int row = SelectedRow(m_sites);
  // Erasing moves the later sites down by one: with five sites and k = 2, the old 3 and 4 become 2
  // and 3. RemoveSiteRow therefore gets the site index besides the table row.
  list->Sites.erase(list->Sites.begin() + k);
  RemoveSiteRow(m_sites, row, k);
  // An open view holds its own copy of the sites and would go on showing the deleted one. It is
  // given the site now selected, or loses its window when no row is selected.
  if (m_viewDialog && m_viewDialog->HasWindow()) {
    if (SelectedSite() >= 0)
      OnViewSite();
    else
      m_viewDialog->DestroyWindow();
  }
  UpdateButtons();
}

void CDlgToolDesignSiteEdit::OnViewSite() {
  tg::gui::CaseData* list = ChosenList();
  const int k = SelectedSite();
  if (!list || k < 0) return;
  // The settings are reloaded before the paths are worked out and the view is refreshed, so both
  // come after any change to them.
  if (m_env.reloadProjectSettings) m_env.reloadProjectSettings();
  const ViewPaths paths = EditDialogViewPaths(*list, list->Sites[static_cast<std::size_t>(k)]);
  // The same view object serves all requests; ShowModeless makes its window again if the user has
  // closed it.
  if (!m_viewDialog) m_viewDialog = std::make_unique<CDlgToolDesignSiteView>(m_env.view);
  m_viewDialog->SetDesignSiteViewSource(paths.ratioFile, paths.zoneRecordFile, list->Sites, k);
  m_viewDialog->ShowModeless(this);
  UpdateButtons();
}

void CDlgToolDesignSiteEdit::OnSave() {
  if (m_selectMode) {
    const tg::gui::CaseData* list = ChosenList();
    if (!list) return;
    if (list->Sites.empty()) {
      m_sites->setFocus();
      m_env.ui->ShowMessage("The site is none.");
      return;
    }
    // The path changes only here, so after Cancel GetSiteListEditPath still returns what the
    // caller had set.
    m_siteListPath = list->DesignSite_list_file;
    accept();
    return;
  }
  if (m_readOnly) return;
  // A list that was refused is left as it is on disk: only the lists read
  // whole are written.
  std::vector<tg::gui::CaseData> readable;
  for (std::size_t i = 0; i < m_siteLists.size(); ++i)
    if (!m_listRefused[i]) readable.push_back(m_siteLists[i]);
  SaveOutcome outcome;
  {
    // The inner scope ends the wait cursor before a failure message is shown.
    tg::gui::WaitCursor wait(*m_env.ui);
    outcome = SaveEditedSiteLists(readable, m_siteListFolder);
  }
  if (outcome.ok) {
    // The saved copies come back only after success, so a failed save leaves the dialog's lists as
    // they were and the dialog open. `k` counts accepted lists only: with lists 0, 1 and 2 and
    // list 1 refused, readable[0] returns to slot 0 and readable[1] to slot 2.
    std::size_t k = 0;
    for (std::size_t i = 0; i < m_siteLists.size(); ++i)
      if (!m_listRefused[i]) m_siteLists[i] = std::move(readable[k++]);
  }
  if (!outcome.ok) {
    m_env.ui->ShowMessage(outcome.message);
    return;
  }
  accept();
}

}  // namespace tg::designsite
