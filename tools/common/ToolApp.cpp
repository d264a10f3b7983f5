/*
 * Turns the process arguments into the folders and command line that a tool's dialog works from,
 * then runs that dialog. InitInstance must come before RunMainDialog, which takes the settings
 * folder from the parsed command line.
 */
#include "tools/common/ToolApp.h"

#include <QDialog>

#include "common/paths.h"

namespace tg::tools {

ToolApp::ToolApp(int& argc, char** argv, const QString& programName) : QApplication(argc, argv) {
  setApplicationName(programName);
  setApplicationDisplayName(programName);
}

ToolApp::~ToolApp() = default;

// The cast gives null both when no application exists and when it is of another class.
ToolApp* ToolApp::Instance() { return qobject_cast<ToolApp*>(QCoreApplication::instance()); }

void ToolApp::InitInstance() {
  std::vector<std::string> arguments;
  const QStringList args = QCoreApplication::arguments();
  // Starts at 1 to skip the program name.
  for (qsizetype i = 1; i < args.size(); ++i) arguments.push_back(args[i].toStdString());
  InitInstance(arguments, QCoreApplication::applicationDirPath().toStdString(),
               tg::current_folder());
}

void ToolApp::InitInstance(const std::vector<std::string>& arguments,
                           const std::string& programFolder, const std::string& currentFolder) {
  // The profile of every program of the system lies under one key.
  setOrganizationName(QStringLiteral("QUORVEL"));
  // Set before parsing, which takes the folder with its closing '/'.
  m_ProgramFolder = QString::fromStdString(tg::with_trailing_slash(programFolder));
  m_CommandLine = ParseToolCommandLine(arguments, m_ProgramFolder.toStdString(), currentFolder);
}

QString ToolApp::DialogSettingsFolder() const {
  return QString::fromStdString(NormalizeSettingsFolder(m_CommandLine.SettingsFolder));
}

int ToolApp::RunMainDialog(const DialogFactory& makeDialog) {
  // The dialog is owned here and destroyed on return, so callers must not keep pointers into it.
  const std::unique_ptr<QDialog> dialog = makeDialog(DialogSettingsFolder());
  return dialog->exec();
}

}  // namespace tg::tools
