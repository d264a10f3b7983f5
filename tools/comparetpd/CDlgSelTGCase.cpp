/*
 * Lists the typhoon cases of a project file and turns the selected one into the path of its case
 * file. exec() rereads the project on each run before the modal loop. OnOK, reached by the button
 * or a double click, gives the project path and the selected name to ProjectCaseFileOf; only a
 * choice without a problem sets m_CaseFile and closes the dialog.
 */
#include "tools/comparetpd/CDlgSelTGCase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <optional>

#include "common/error.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/project/project_file.h"
#include "tools/comparetpd/compare_sites.h"

namespace tg::comparetpd {

CDlgSelTGCase::CDlgSelTGCase(gui::UiService& ui, QWidget* parent) : CDlgOkCancel(parent), m_ui(ui) {
  setObjectName(QStringLiteral("133"));
  setWindowTitle(tr("Add from Typhoon Case"));
  m_project = gui::Named(new QLineEdit(this), 1021);
  m_project->setReadOnly(true);
  m_project->setMinimumWidth(420);
  m_cases = gui::Named(new QListWidget(this), 1121);
  m_cases->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gui::Named(new QLabel(tr("TALVEN Gale project file"), this), 1072));
  layout->addWidget(m_project);
  layout->addWidget(new QLabel(tr("Case list"), this));
  layout->addWidget(m_cases, 1);
  layout->addLayout(buttons);
  // The first press of a double click has already selected the row, so OnOK finds it as the
  // selection.
  connect(m_cases, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

void CDlgSelTGCase::OnInitDialog() {
  m_project->setText(QString::fromStdString(m_ProjectFile));
  m_cases->clear();
  // The list is cleared before this return, so a run without a project shows no rows of an earlier
  // one and OnOK can only refuse.
  if (m_ProjectFile.empty()) return;
  gui::ProjectData project;
  std::optional<tg::Error> error;
  if (!gui::ReadProjectFile(m_ProjectFile, project, &error)) {
    // The error is optional: a message appears only when the reader supplied one, and the list
    // stays empty either way.
    if (error) m_ui.ShowMessage(error->what(), gui::MessageButtons::Ok);
    return;
  }
  for (std::size_t i = 0; i < project.TyphoonCases.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(project.TyphoonCases[i].CaseName));
    item->setData(Qt::UserRole, static_cast<int>(i));
    m_cases->addItem(item);
  }
}

void CDlgSelTGCase::OnOK() {
  const QList<QListWidgetItem*> selected = m_cases->selectedItems();
  if (selected.isEmpty()) {
    gui::RefuseAt(m_ui, m_cases, tr("Please select the \"TALVEN Gale case\"."));
    return;
  }
  // The case is identified by the name shown in the row, not by its position in the project.
  const ProjectCaseChoice choice =
      ProjectCaseFileOf(m_ProjectFile, selected.front()->text().toStdString());
  if (!choice.problem.empty()) {
    gui::RefuseAt(m_ui, m_cases, QString::fromStdString(choice.problem));
    return;
  }
  // Set only on this path, so a refused or cancelled run leaves the former value; callers must go
  // by the result of exec().
  m_CaseFile = choice.caseFile;
  EndOk();
}

int CDlgSelTGCase::exec() {
  OnInitDialog();
  return QDialog::exec();
}

}  // namespace tg::comparetpd
