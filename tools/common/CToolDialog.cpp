/*
 * Gives tool windows their shared services and standard parts. The constructor settles which
 * message service is used and builds the engine runner on it; a derived window then calls
 * InitToolDialog before it relies on the settings folder. File dialogs, refusals and engine runs
 * all go through that same service, so a caller who passes one in sees all of them.
 */
#include "tools/common/CToolDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

#include "gui/foundation/core/kit/menus_and_file_dialogs.h"
#include "gui/foundation/qt/QtUiService.h"
#include "gui/foundation/qt/dialog_controls.h"
#include "tools/common/CAboutDlg.h"
#include "tools/common/engine_run.h"

namespace tg::tools {

CToolDialog::CToolDialog(const QString& settingsFolder, const QString& programFolder,
                         gui::UiService* ui, QWidget* parent)
    : QDialog(parent), m_SettingsFolder(settingsFolder), m_ProgramFolder(programFolder) {
  // A service passed in stays the caller's and must outlive the window; m_ownUi is filled only
  // when none is given.
  if (!ui) {
    m_ownUi = std::make_unique<gui::QtUiService>(this);
    ui = m_ownUi.get();
  }
  m_ui = ui;
  // The runner is built on *m_ui, so m_ui must be set first. Being declared after m_ownUi, it is
  // also destroyed before it.
  m_runner = std::make_unique<gui::ProcessRunner>(*m_ui);
}

// Defined here because the header only declares UiService, and deleting m_ownUi needs the full
// type.
CToolDialog::~CToolDialog() = default;

void CToolDialog::InitToolDialog(const QString& programName) {
  CAboutDlg::AddAboutAction(this, programName);
  if (!QApplication::windowIcon().isNull()) setWindowIcon(QApplication::windowIcon());
  // Until this has run, SettingsFolder() can be empty.
  if (m_SettingsFolder.isEmpty()) m_SettingsFolder = m_ProgramFolder;
}

QPushButton* CToolDialog::CloseButton() {
  QPushButton* close = gui::Button(tr("&Close"), 2, this);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  return close;
}

QHBoxLayout* CToolDialog::ButtonRow(std::initializer_list<QWidget*> left, QWidget* run,
                                    QWidget* close) {
  auto* row = new QHBoxLayout;
  for (QWidget* button : left) row->addWidget(button);
  row->addStretch(1);
  row->addWidget(run);
  row->addWidget(close);
  return row;
}

std::optional<std::string> CToolDialog::ChooseSettingsFile(const QString& folder,
                                                           std::string_view fileName) {
  gui::FileDialogSpec spec;
  // The filter holds nulls, so its length is given: 19 characters, a null, 5 characters and two
  // nulls make 27, and the literal's own end makes 28. Without the length the string would stop at
  // the first null.
  spec.filter = std::string("Setting file(*.tvi)\0*.tvi\0\0", 28);
  spec.initial_folder = folder.toStdString();
  spec.default_extension = ".tvi";
  // Joined without a separator, so folder must end in '/'. The same variable carries the proposal
  // in and the choice out.
  std::string path = folder.toStdString() + std::string(fileName);
  if (!gui::ShowFileDialog(*m_ui, /*open=*/true, spec, path)) return std::nullopt;
  return path;
}

void ShowRefusedFile(gui::UiService& ui, const std::optional<tg::Error>& error,
                     const std::string& path) {
  ui.ShowMessage(error ? std::string(error->what()) : path, gui::MessageButtons::Ok,
                 gui::MessageIcon::Error);
}

void ShowReadNotes(gui::UiService& ui, const gui::ReadNotes& notes) {
  if (notes.empty()) return;
  std::string text;
  // The newline goes before every note but the first, so two notes give "a\nb" with no blank line
  // at the end.
  for (const std::string& note : notes) text += (text.empty() ? "" : "\n") + note;
  ui.ShowMessage(text, gui::MessageButtons::Ok, gui::MessageIcon::Warning);
}

void CToolDialog::ShowRefusedFile(const std::optional<tg::Error>& error, const std::string& path) {
  // The qualifier is needed: the plain name would find this member instead of the free function.
  tools::ShowRefusedFile(*m_ui, error, path);
}

void CToolDialog::ShowReadNotes(const gui::ReadNotes& notes) { tools::ShowReadNotes(*m_ui, notes); }

void CToolDialog::ShowCannotWrite(const std::string& path) {
  m_ui->ShowMessage(
      QStringLiteral("A file does not open.\n[%1]").arg(QString::fromStdString(path)).toStdString(),
      gui::MessageButtons::Ok);
}

bool CToolDialog::Refuse(QWidget* control, const QString& message) {
  return gui::RefuseAt(*m_ui, control, message);
}

int CToolDialog::RunEngine(std::string_view engine, const std::string& controlFile,
                           const std::string& workingFolder) {
  return RunToolEngine(*m_runner, *m_ui, m_ProgramFolder.toStdString(), engine, controlFile,
                       workingFolder);
}

}  // namespace tg::tools
