// TsRemapDesk: corrects wind time series by direction-dependent ratios with
// the engine TsRemap. Started alone or from the desktop program's Tools menu
// ("/tool <settings file> /TGPROJ <project file>").
#include <memory>

#include "tools/common/ToolApp.h"
#include "tools/tsremapdesk/CTsRemapDeskDlg.h"

int main(int argc, char** argv) {
  tg::tools::ToolApp app(argc, argv, QStringLiteral("TsRemapDesk"));
  app.InitInstance();
  app.RunMainDialog([&app](const QString& settingsFolder) -> std::unique_ptr<QDialog> {
    return std::make_unique<tg::tools::CTsRemapDeskDlg>(settingsFolder, app.m_ProgramFolder);
  });
  return 0;
}
