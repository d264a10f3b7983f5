/*
 * Lets the user pick a parent folder in a tree and a project name, previews the resulting project
 * file, and makes the folders on Create. Changes of folder, name or check box lead to Refresh,
 * which updates the preview and the Create button; regaining activation first moves the choice to
 * a folder that still exists. OnCreate works the paths out again from the widgets, checks them in
 * steps and fills m_project, and the dialog is accepted only when the last step succeeds.
 */
#include "gui/talvengale/shell/CDlgProjectCreateNew.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <vector>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/project/project_layout.h"
#include "gui/foundation/qt/CEditPath.h"

namespace tg::shell {

using tg::gui::CompactPath;
using tg::gui::EffectiveProjectName;
using tg::gui::EnsureProjectFolders;
using tg::gui::NearestExistingFolder;
using tg::gui::NewProjectFilePath;
using tg::gui::NewProjectFolder;
using tg::gui::NewProjectStartFolder;

namespace {

// Limits the preview text only; OnCreate uses the full path.
constexpr int kShownPathChars = 99;

}  // namespace

CDlgProjectCreateNew::CDlgProjectCreateNew(tg::gui::UiService& ui,
                                           const tg::gui::ProjectData& project, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_project(project) {
  setObjectName("331");
  setWindowTitle(tr("Create New Project"));

  m_model = new QFileSystemModel(this);
  m_model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
  // The model reads no folders until it has a root path.
  m_model->setRootPath(QStringLiteral("/"));
  m_tree = new QTreeView(this);
  m_tree->setObjectName("1327");
  m_tree->setModel(m_model);
  m_tree->setHeaderHidden(true);
  // Column 0 holds the folder name; the file details in the other columns are hidden.
  for (int column = 1; column < m_model->columnCount(); ++column) m_tree->hideColumn(column);
  m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
  m_tree->setSelectionMode(QAbstractItemView::SingleSelection);

  m_name = new tg::gui::CEditPath(this);
  m_name->setObjectName("1001");
  m_name->m_bNameOnly = true;
  m_ownFolder = new QCheckBox(tr("Create folder of the project name"), this);
  m_ownFolder->setObjectName("1061");
  m_description = new QLineEdit(this);
  m_description->setObjectName("1000");
  m_fileShown = new QLineEdit(this);
  m_fileShown->setObjectName("1002");
  m_fileShown->setReadOnly(true);
  m_create = new QPushButton(tr("&Create"), this);
  m_create->setObjectName("1009");
  m_create->setDefault(true);
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  cancel->setObjectName("1010");
  // Without this, Cancel would become the default button while it has the focus, and Enter would
  // press it instead of Create.
  cancel->setAutoDefault(false);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Folder list"), this), 0, 0, Qt::AlignTop);
  grid->addWidget(m_tree, 0, 1);
  grid->addWidget(new QLabel(tr("Project name"), this), 1, 0);
  grid->addWidget(m_name, 1, 1);
  grid->addWidget(m_ownFolder, 2, 1);
  grid->addWidget(new QLabel(tr("Description"), this), 3, 0);
  grid->addWidget(m_description, 3, 1);
  grid->addWidget(new QLabel(tr("Project file"), this), 4, 0);
  grid->addWidget(m_fileShown, 4, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_create);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  resize(520, 480);

  connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { Refresh(); });
  // The folder tree fills in the background; the chosen folder is brought
  // into view once its parents are read.
  connect(m_model, &QFileSystemModel::directoryLoaded, this,
          [this] { m_tree->scrollTo(m_tree->currentIndex()); });
  // The clicked signal comes from the user's clicks and not from setChecked, so code that sets the
  // box must call Refresh itself.
  connect(m_ownFolder, &QCheckBox::clicked, this, [this] { Refresh(); });
  connect(m_name, &QLineEdit::textChanged, this, [this] { Refresh(); });
  connect(m_create, &QPushButton::clicked, this, &CDlgProjectCreateNew::OnCreate);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  SelectPath(
      NewProjectStartFolder(tg::gui::GetDefaultProjectFolder(), QDir::homePath().toStdString()));
  // Needed even after SelectPath, which changes nothing when the start folder is empty or unknown
  // to the model; Create must then start disabled.
  Refresh();
}

std::string CDlgProjectCreateNew::ChosenFolder() const {
  const QModelIndex current = m_tree->currentIndex();
  if (!current.isValid()) return {};
  return m_model->filePath(current).toStdString();
}

// An empty or unknown folder leaves the current choice as it is.
void CDlgProjectCreateNew::SelectPath(const std::string& folder) {
  if (folder.empty()) return;
  const QModelIndex index = m_model->index(QString::fromStdString(folder));
  if (!index.isValid()) return;
  m_tree->setCurrentIndex(index);
  m_tree->scrollTo(index);
}

void CDlgProjectCreateNew::Refresh() {
  const std::string chosen = ChosenFolder();
  if (chosen.empty()) {
    m_fileShown->clear();
  } else {
    const std::string name = EffectiveProjectName(m_name->text().toStdString());
    const std::string path = NewProjectFilePath(chosen, name, m_ownFolder->isChecked());
    m_fileShown->setText(QString::fromStdString(CompactPath(path, kShownPathChars)));
    // setText leaves the cursor at the end, which would scroll a long path so that its start is
    // out of sight.
    m_fileShown->setCursorPosition(0);
  }
  // The disk is asked again because the tree may still list a folder that has since been removed.
  m_create->setEnabled(!chosen.empty() && tg::folder_exists(chosen));
}

void CDlgProjectCreateNew::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The event arrives both when the window gains and when it loses activation; only the gain
  // matters here.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) OnActivate();
}

// Folders may have been removed or made in another program meanwhile. Refresh runs even when the
// choice stays the same, since the same path may have come into being or gone.
void CDlgProjectCreateNew::OnActivate() {
  const std::string chosen = tg::trim(ChosenFolder());
  const std::string found = NearestExistingFolder(chosen);
  if (found != chosen) SelectPath(found);
  Refresh();
}

// Leaves the dialog open for another try. The focus is set again after the message because a
// message window can take it away.
void CDlgProjectCreateNew::Refuse(const std::string& message) {
  m_name->setFocus();
  m_ui.ShowMessage(message);
  m_name->setFocus();
}

void CDlgProjectCreateNew::OnCreate() {
  const std::string chosen = ChosenFolder();
  if (chosen.empty()) return;
  const bool ownFolder = m_ownFolder->isChecked();
  const std::string name = EffectiveProjectName(m_name->text().toStdString());
  const std::string fileName = name + ".tgp";

  // The name is checked before any folder is made after it.
  if (!tg::gui::IsValidPathText(fileName))
    return Refuse("The following character cannot be used for a file name.\n\t\\/:,;*?\"<>|");

  const std::string projectFolder = NewProjectFolder(chosen, name, ownFolder);
  // Without the check box the chosen folder itself is used, and Create is enabled only while
  // Refresh has found that folder to exist.
  if (ownFolder && !tg::gui::CreateFolderPath(projectFolder)) {
    m_ui.ShowMessage(
        fmt::format("Error. Access denied to project data folder.\n[{}]", projectFolder));
    return;
  }
  // Set before the remaining checks, so these values stand for a finished choice only once
  // accept() has been reached.
  m_project.Folder = projectFolder;
  m_project.FileName = fileName;

  std::vector<std::string> others;
  // The pattern is appended directly, so projectFolder must end with a separator. A project file
  // of whatever name refuses the folder, not just one named like the new project.
  tg::gui::FindFilesInFolder(projectFolder + "*.tgp", others);
  if (!others.empty())
    return Refuse(
        "In the specified folder, the other project files already exists.\nPlease choose other "
        "folders.");

  // On failure the dialog stays open and adds no message of its own; m_ui is handed over for that
  // call to use.
  if (!EnsureProjectFolders(projectFolder, m_ui)) return;

  const std::string description = tg::trim(m_description->text().toStdString());
  // A description of blanks only is trimmed to nothing and so also becomes "No Name".
  m_project.Title = description.empty() ? std::string("No Name") : description;
  accept();
}

}  // namespace tg::shell
