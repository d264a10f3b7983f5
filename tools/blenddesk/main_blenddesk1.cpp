// BlendDesk1: divides observed wind by origin and fits its extremes with the
// engines TSB_Rirud1, TSB_Razez2 and TSB_WCD.
// Started alone or from the desktop program's Tools menu
// ("/tool <settings file> /TGPROJ <project file>").
#include <memory>

#include "tools/blenddesk/CBlendDesk1Dlg.h"
#include "tools/common/ToolApp.h"

int main(int argc, char** argv) {
  tg::tools::ToolApp app(argc, argv, QStringLiteral("BlendDesk1"));
  app.InitInstance();
  app.RunMainDialog([&app](const QString& settingsFolder) -> std::unique_ptr<QDialog> {
    return std::make_unique<tg::tools::CBlendDesk1Dlg>(app.m_CommandLine, settingsFolder,
                                                       app.m_ProgramFolder);
  });
  return 0;
}
