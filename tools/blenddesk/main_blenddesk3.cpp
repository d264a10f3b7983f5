// BlendDesk3: composes simulated typhoon wind with observed seasonal wind and
// adds its uncertainty with the engines TSB_Phase3, TSB_Gumbel and TSB_RodizAze.
// Started alone or from the desktop program's Tools menu
// ("/tool <settings file> /TGPROJ <project file>").
#include <memory>

#include "tools/blenddesk/CBlendDesk3Dlg.h"
#include "tools/common/ToolApp.h"

int main(int argc, char** argv) {
  tg::tools::ToolApp app(argc, argv, QStringLiteral("BlendDesk3"));
  app.InitInstance();
  app.RunMainDialog([&app](const QString& settingsFolder) -> std::unique_ptr<QDialog> {
    return std::make_unique<tg::tools::CBlendDesk3Dlg>(app.m_CommandLine, settingsFolder,
                                                       app.m_ProgramFolder);
  });
  return 0;
}
