// TalvenGale: the desktop program that prepares, runs and shows the typhoon
// simulation of a project.
#include <QApplication>

#include "gui/foundation/qt/QtUiService.h"
#include "gui/talvengale/docview/QtPrinterService.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/PartRegistration.h"

// Builds the user interface and printer services first, since the application object refers to
// them and must be destroyed before them. RegisterParts then comes ahead of InitInstance, which
// gets the arguments without the program name; if it returns false, the program ends with 1 and
// never enters the event loop.
int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("TalvenGale");
  QApplication::setApplicationDisplayName("TALVEN Gale");
  QApplication::setApplicationVersion(TALVENGALE_VERSION);
  tg::gui::SetMyDocumentsFolderFromPlatform();

  tg::gui::QtUiService ui;
  tg::docview::QtPrinterService printer;
  tg::shell::CTalvenGaleApp app(ui, printer, QApplication::applicationDirPath() + "/");
  tg::shell::RegisterParts(app);
  if (!app.InitInstance(QApplication::arguments().mid(1))) return 1;
  const int code = QApplication::exec();
  const int exitCode = app.ExitInstance();
  // A non-zero code from the event loop wins over ExitInstance's: 0 and 3 give 3, 2 and 3 give 2.
  return code != 0 ? code : exitCode;
}
