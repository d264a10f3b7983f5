// TalvenGale: the desktop program that prepares, runs and shows the typhoon
// simulation of a project.
#include <QApplication>

#include "gui/foundation/qt/QtUiService.h"
#include "gui/talvengale/designsite/design_site_registration.h"
#include "gui/talvengale/docview/QtPrinterService.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/views/RegisterResultViews.h"
#include "gui/talvengale/views/map/RegisterMapViews.h"
#include "gui/talvengale/views/tcgraph/RegisterTcGraphViews.h"
#include "gui/talvengale/views/topo/RegisterTopoViews.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("TalvenGale");
  QApplication::setApplicationDisplayName("TALVEN Gale");
  QApplication::setApplicationVersion(TALVENGALE_VERSION);
  tg::gui::SetMyDocumentsFolderFromPlatform();

  tg::gui::QtUiService ui;
  tg::shell::QtPrinterService printer;
  tg::shell::CTalvenGaleApp app(ui, printer, QApplication::applicationDirPath() + "/");
  tg::views::RegisterResultViews(app);
  tg::views::RegisterMapViews(app);
  tg::views::RegisterTopoViews(app);
  tg::views::RegisterTcGraphViews(app);
  tg::designsite::RegisterDesignSiteViewDialog(app);
  tg::designsite::RegisterDesignSiteCreateDialog(app);
  tg::designsite::RegisterDesignSiteEditDialog(app);
  if (!app.InitInstance(QApplication::arguments().mid(1))) return 1;
  const int code = QApplication::exec();
  const int exitCode = app.ExitInstance();
  return code != 0 ? code : exitCode;
}
