// ToolApp: the application object of the tool programs. Start-up records
// where the program lies, reads the command line with which the desktop
// program's Tools menu starts the tool, and shows the tool's main dialog
// modally; the program ends with the dialog. The dialogs find the program
// folder, the settings folder, the project and the tool mode here.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "tools/common/graph_style.h"
#include "tools/common/tool_command_line.h"

class QDialog;

namespace tg::tools {

class ToolApp : public QApplication {
  Q_OBJECT

 public:
  // `programName` is the tool's name ("TsRemapDesk"): the application's
  // display name and the title of its message boxes and folder browser.
  ToolApp(int& argc, char** argv, const QString& programName);
  ~ToolApp() override;

  // The running tool's application object, or null outside a tool.
  static ToolApp* Instance();

  // Start-up without the dialog: the profile's organisation, the program
  // folder and the command line (argv after the program name), with relative
  // paths taken against the current folder.
  void InitInstance();
  // InitInstance with explicit arguments and folders; what the Tools menu's
  // argument vector gives can be checked with it.
  void InitInstance(const std::vector<std::string>& arguments, const std::string& programFolder,
                    const std::string& currentFolder);

  // Creates the main dialog with the normalised settings folder, shows it
  // modally and returns when it closes (the program then ends).
  using DialogFactory = std::function<std::unique_ptr<QDialog>(const QString& settingsFolder)>;
  int RunMainDialog(const DialogFactory& makeDialog);

  // The settings folder as the main dialog receives it (ends in '/' unless empty).
  QString DialogSettingsFolder() const;

  QString m_ProgramFolder;  // folder of the running program, ending in '/'
  ToolCommandLine m_CommandLine;
  // Size and resolution of the bitmap that graph dialogs render for the
  // clipboard, and the graph styles (composition tools only).
  int m_GraphImageWidth = 800;
  int m_GraphImageHeight = 600;
  int m_GraphImageDpi = 96;
  std::vector<GraphStyle> m_GraphStyles;
};

}  // namespace tg::tools
