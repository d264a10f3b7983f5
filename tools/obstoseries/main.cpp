// ObsToSeries: AMeDAS ten-minute observations to yearly time-series files.
// Started alone or from the desktop program's Tools menu ("/tool <settings
// file>"): the mode dialog first, then the main dialog for "From CD-ROM".
#include <memory>

#include "tools/common/ToolApp.h"
#include "tools/obstoseries/qt/CDlgSelMode.h"
#include "tools/obstoseries/qt/CObsToSeriesDlg.h"

int main(int argc, char** argv) {
  tg::tools::ToolApp app(argc, argv, QStringLiteral("ObsToSeries"));
  app.InitInstance();
  tg::obs::CDlgSelMode mode;
  if (mode.exec() != tg::obs::CDlgSelMode::kFromCdRom) return 0;
  app.RunMainDialog([&app](const QString&) -> std::unique_ptr<QDialog> {
    return std::make_unique<tg::obs::CObsToSeriesDlg>(
        tg::obs::StartFromCommandLine(app.m_CommandLine, app.m_ProgramFolder));
  });
  return 0;
}
