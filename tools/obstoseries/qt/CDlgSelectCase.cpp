/*
 * Lets the user pick one case of a project, working on its own copy of the clipping settings.
 * ReloadSurfProject loads the project that copy names, finds the case by its label and fills both
 * lists; a click in the case list or a newly browsed file changes the copy and refreshes the rest.
 * The case index in m_clip is the shared state: the detail list, the OK button and the final
 * result follow it. The caller reads Result() and Project() after OK and ignores them after
 * Cancel.
 */
#include "tools/obstoseries/qt/CDlgSelectCase.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/qt/dialog_controls.h"
#include "tools/common/CMyEditBrowseCtrl_Local.h"
#include "tools/common/CToolDialog.h"
#include "tools/obstoseries/core/obs_series.h"

namespace tg::obs {

namespace {

using gui::Named;

// A report list of (heading, sample text) columns.
QTreeWidget* SingleChoiceList(int id, QWidget* parent,
                              const std::vector<std::pair<const char*, const char*>>& columns) {
  QStringList headings;
  QStringList samples;
  for (const auto& [heading, sample] : columns) {
    // A free function has no translation context of its own, so the headings are looked up in that
    // of QObject.
    headings << QObject::tr(heading);
    samples << QLatin1String(sample);
  }
  QTreeWidget* list = gui::ReportList(id, headings, samples, parent);
  // OnCaseItemChanged takes the first selected row as the case, so one row at a time may be
  // selected.
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

}  // namespace

CDlgSelectCase::CDlgSelectCase(const SurfClipSettings& clip, gui::UiService* ui, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_clip(clip) {
  setObjectName(QStringLiteral("132"));
  setWindowTitle(tr("Select case of TALVEN Surf project"));
  m_projectFile = Named(new tools::CMyEditBrowseCtrl_Local(this, ui), 1021);
  m_projectFile->Edit()->setReadOnly(true);
  m_projectFile->EnableFileBrowseButton();
  m_title = Named(new QLineEdit(this), 1101);
  m_title->setReadOnly(true);
  m_caseList = SingleChoiceList(
      1026, this,
      {{"Name", "12345678901234567890"}, {"Description", "123456789012345678901234567890"}});
  m_detailList =
      SingleChoiceList(1027, this, {{"Year", "123456"}, {"No.", "123456"}, {"Use", "123"}});
  m_ok = Named(new QPushButton(tr("OK"), this), 1001);
  auto* cancel = Named(new QPushButton(QStringLiteral("キャンセル"), this), 1002);
  m_ok->setAutoDefault(false);
  cancel->setAutoDefault(false);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(tr("Project folder"), this), 0, 0);
  layout->addWidget(m_projectFile, 0, 1, 1, 2);
  layout->addWidget(new QLabel(tr("Title"), this), 1, 0);
  layout->addWidget(m_title, 1, 1, 1, 2);
  layout->addWidget(new QLabel(tr("Case list"), this), 2, 0, 1, 2);
  layout->addWidget(new QLabel(tr("Detail"), this), 2, 2);
  layout->addWidget(m_caseList, 3, 0, 1, 2);
  layout->addWidget(m_detailList, 3, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons, 4, 0, 1, 3);

  connect(m_ok, &QPushButton::clicked, this, &CDlgSelectCase::OnOkClicked);
  connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(m_caseList, &QTreeWidget::itemSelectionChanged, this, &CDlgSelectCase::OnCaseItemChanged);
  connect(m_projectFile, &tools::CMyEditBrowseCtrl::pathBrowsed, this,
          &CDlgSelectCase::OnBrowseNotify);

  // Comes after the connections and after m_ok is made: selecting the found case already runs
  // OnCaseItemChanged, which updates that button.
  ReloadSurfProject();
  UpdateOkState();
}

// Starts from an empty state, so a load that fails leaves no title, cases or typhoons of the
// project shown before.
void CDlgSelectCase::ReloadSurfProject() {
  m_title->clear();
  m_caseList->clear();
  m_detailList->clear();
  // An old index may belong to another project, so the case is found anew by its label.
  m_clip.m_caseIndex = -1;
  m_project = SurfProjectData{};
  std::string folder = m_clip.m_projectFolder;
  // An empty folder stays empty; with a slash added, the bare file name would point into the root
  // folder.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string path = folder + m_clip.m_projectFileName;
  m_projectFile->setText(QString::fromStdString(path));
  std::optional<tg::Error> error;
  // With no file name nothing is loaded and nothing is reported. The empty class list and the null
  // settings leave out what this dialog does not show.
  if (!m_clip.m_projectFileName.empty() && !LoadSurfProject({}, path, m_project, nullptr, &error)) {
    m_project = SurfProjectData{};
    if (m_ui != nullptr && !IsAbsentFile(error, path)) tools::ShowRefusedFile(*m_ui, error, path);
  } else if (!m_clip.m_projectFileName.empty()) {
    m_clip.m_projectTitle = m_project.m_title;
    m_title->setText(QString::fromStdString(m_project.m_title));
    for (std::size_t i = 0; i < m_project.m_cases.size(); ++i) {
      if (tg::iequals(m_project.m_cases[i].m_label, m_clip.m_caseName))
        m_clip.m_caseIndex = static_cast<int>(i);  // the last match wins
    }
  }
  FillCaseList();
  if (m_clip.m_caseIndex >= 0) {
    for (int row = 0; row < m_caseList->topLevelItemCount(); ++row) {
      QTreeWidgetItem* item = m_caseList->topLevelItem(row);
      // The row is found by the index stored in it, not by its position, so the match does not
      // depend on the order of the rows.
      if (item->data(0, Qt::UserRole).toInt() != m_clip.m_caseIndex) continue;
      m_caseList->setCurrentItem(item);
      item->setSelected(true);
      break;
    }
  }
  FillCaseDetail();
  UpdateOkState();
}

void CDlgSelectCase::FillCaseList() {
  m_caseList->clear();
  for (std::size_t i = 0; i < m_project.m_cases.size(); ++i) {
    const SurfCaseData& c = m_project.m_cases[i];
    auto* item = new QTreeWidgetItem(
        QStringList{QString::fromStdString(c.m_label), QString::fromStdString(c.m_description)});
    // OnCaseItemChanged turns a row back into a case through this index into m_project.m_cases.
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    m_caseList->addTopLevelItem(item);
  }
}

void CDlgSelectCase::OnCaseItemChanged() {
  // A row losing its selection keeps the last chosen case.
  const QList<QTreeWidgetItem*> selected = m_caseList->selectedItems();
  // Clearing the list can raise this signal with nothing selected, and front() needs at least one
  // row.
  if (selected.isEmpty()) return;
  m_clip.m_caseIndex = selected.front()->data(0, Qt::UserRole).toInt();
  FillCaseDetail();
  UpdateOkState();
}

// Clears the list before the range check, so without a valid case it is empty. A typhoon of 2004
// with number 7 reads 2004 and 07, with an "o" when its target flag is not 0.
void CDlgSelectCase::FillCaseDetail() {
  m_detailList->clear();
  const int index = m_clip.m_caseIndex;
  if (index < 0 || index >= static_cast<int>(m_project.m_cases.size())) return;
  for (const SurfTyphoonEntry& e : m_project.m_cases[static_cast<std::size_t>(index)].m_typhoons) {
    auto* item =
        new QTreeWidgetItem(QStringList{QString::fromStdString(fmt::format("{:04d}", e.m_year)),
                                        QString::fromStdString(fmt::format("{:02d}", e.m_number)),
                                        e.m_target != 0 ? QStringLiteral("o") : QString()});
    item->setData(0, Qt::UserRole, e.m_index);
    m_detailList->addTopLevelItem(item);
  }
}

// The index is tested against the loaded cases, so OK is disabled after a failed load, which
// leaves none.
void CDlgSelectCase::UpdateOkState() {
  m_ok->setEnabled(m_clip.m_caseIndex >= 0 &&
                   m_clip.m_caseIndex < static_cast<int>(m_project.m_cases.size()));
}

// The method is public and can be called without the button, so it tests the index itself. The
// label is copied along with the index so that both name the same case in the result.
void CDlgSelectCase::OnOkClicked() {
  const int index = m_clip.m_caseIndex;
  if (index < 0 || index >= static_cast<int>(m_project.m_cases.size())) return;
  m_clip.m_projectTitle = m_project.m_title;
  m_clip.m_caseName = m_project.m_cases[static_cast<std::size_t>(index)].m_label;
  done(QDialog::Accepted);
}

// The case name in m_clip is kept, so a case with the same label is selected again in the new
// project.
void CDlgSelectCase::OnBrowseNotify() {
  const gui::FolderAndFileName parts =
      gui::SplitFolderAndFileName(m_projectFile->Edit()->text().toStdString());
  m_clip.m_projectFolder = parts.folder;
  m_clip.m_projectFileName = parts.fileName;
  ReloadSurfProject();
}

}  // namespace tg::obs
