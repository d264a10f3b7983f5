/*
 * Starts the tool and shows its main dialog; InitInstance runs first because it fills the command
 * line and program folder the dialog is built from.
 */
#include "tools/comparetpd/CCompareTPDApp.h"

#include <memory>

#include "tools/comparetpd/CCompareTPDDlg.h"

namespace tg::comparetpd {

CCompareTPDApp::CCompareTPDApp(int& argc, char** argv)
    : tools::ToolApp(argc, argv, QStringLiteral("CompareTPD")) {}

int CCompareTPDApp::Run() {
  InitInstance();
  RunMainDialog([this](const QString& settingsFolder) -> std::unique_ptr<QDialog> {
    return std::make_unique<CCompareTPDDlg>(m_CommandLine, settingsFolder, m_ProgramFolder);
  });
  return 0;
}

}  // namespace tg::comparetpd
