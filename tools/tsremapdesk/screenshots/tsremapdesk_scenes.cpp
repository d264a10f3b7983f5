// Screenshot scene of TsRemapDesk's main dialog with settings imported from
// a control file that lists three series files.
#include <QApplication>
#include <QTemporaryDir>

#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "tools/tsremapdesk/CTsRemapDeskDlg.h"

namespace tg::tools {

namespace {

// Brings the dialog to its state by a real import, then returns its picture. The control file lies
// in a temporary folder that must last until the import has read it; keys it leaves out, such as
// col_ws, keep their defaults. The UI service is declared before the dialog that is given its
// address, so it is destroyed after it.
QImage MainDialogScene() {
  QApplication::setApplicationDisplayName(QStringLiteral("TsRemapDesk"));
  QTemporaryDir folder;
  const std::string control = folder.filePath("TsRemapDesk.tvi").toStdString();
  gui::WriteWholeFile(
      control,
      "&General\n"
      "timeseries_file_num = 3\n"
      "timeseries_file(1) = '/home/user/Project/Library/AMeDAS_TS/47662/47662_2001.csv'\n"
      "timeseries_file(2) = '/home/user/Project/Library/AMeDAS_TS/47662/47662_2002.csv'\n"
      "timeseries_file(3) = '/home/user/Project/Library/AMeDAS_TS/47662/47662_2003.csv'\n"
      "windspeed_ratio_file = '/home/user/Project/Library/CompareTPD/extract_S1_result.csv'\n"
      "Description = 'Site A'\n"
      "output_folder = '/home/user/Project/Library/TsRemapDesk/'\n"
      "col_wd = 8\n"
      "/\n");
  gui::ScriptedUiService ui;
  CTsRemapDeskDlg dialog(QStringLiteral("/home/user/Project/Library/TsRemapDesk/"),
                         QStringLiteral("/opt/talvengale/bin/"), &ui);
  // The answer has to be queued before the import, because OnImportSettings asks for its file
  // through the scripted service.
  ui.ExpectFileDialog(control);
  dialog.OnImportSettings();
  dialog.show();
  gui::SettleWindows();
  return dialog.grab().toImage();
}

const bool kMainDialog = gui::RegisterScreenshotScene("tsremapdesk_main", &MainDialogScene);

}  // namespace

}  // namespace tg::tools
