// Screenshot scenes of BlendDesk1's and BlendDesk3's main dialogs, filled by
// importing control files of an earlier run (Japanese folder names included,
// to see that they render and fit).
#include <QApplication>
#include <QTemporaryDir>

#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "tools/blenddesk/CBlendDesk1Dlg.h"
#include "tools/blenddesk/CBlendDesk3Dlg.h"

namespace tg::tools {

namespace {

// The dialog is filled the way a user would do it: a control file is written, the scripted service
// answers the import's file dialog with its path, and the import puts the values into the
// controls.
QImage BlendDesk1Scene() {
  QApplication::setApplicationDisplayName(QStringLiteral("BlendDesk1"));
  // The folder is deleted when the function returns. The picture is a QImage of its own by then
  // and needs nothing from it.
  QTemporaryDir folder;
  const std::string control = folder.filePath("DivideWindVelocity.tvi").toStdString();
  // Only this control file is written. The series, the typhoon times and the output folder it
  // names are not created by the scene.
  gui::WriteWholeFile(
      control,
      "&nml_TSB_Rirud1\n"
      "Description = '観測点 A'\n"
      "AMeDAS_TS_num = 3\n"
      "AMeDAS_TS_file(1) = '/home/user/Project/Library/AMeDAS_TS/東京/47662_2001.csv'\n"
      "AMeDAS_TS_file(2) = '/home/user/Project/Library/AMeDAS_TS/東京/47662_2002.csv'\n"
      "AMeDAS_TS_file(3) = '/home/user/Project/Library/AMeDAS_TS/東京/47662_2003.csv'\n"
      "rsim_file = '/home/user/Project/Project/EtV/台風ケース1/rsim_time101.txt'\n"
      "col_ws = 7\ncol_wd = 6\nPeriod_S = 1961\nPeriod_E = 2007\n"
      "output_folder = '/home/user/Project/Library/CompositionWxmix/'\n"
      "/\n");
  // Declared before the dialog, which keeps working with its address, so that it is destroyed
  // after the dialog.
  gui::ScriptedUiService ui;
  CBlendDesk1Dlg dialog(ToolCommandLine{},
                        QString::fromStdString(folder.path().toStdString() + "/"),
                        QStringLiteral("/opt/talvengale/bin/"), &ui);
  // The answer has to be queued before the import, because the import asks for the file at once.
  ui.ExpectFileDialog(control);
  dialog.OnImportSettings();
  dialog.show();
  // The window is grabbed only after it has been shown and has settled, so the picture has its
  // final layout.
  gui::SettleWindows();
  return dialog.grab().toImage();
}

// Same steps as the scene above, with a control file of two sites, one with a Japanese label and
// one with a blank in its label, and with the uncertainty switched on.
QImage BlendDesk3Scene() {
  QApplication::setApplicationDisplayName(QStringLiteral("BlendDesk3"));
  QTemporaryDir folder;
  const std::string control = folder.filePath("CompositionCyclone.tvi").toStdString();
  gui::WriteWholeFile(
      control,
      "&nml_TSB_Phase3\n"
      "Description = 'Run1'\n"
      "site_num = 2\n"
      "site_info(1).label = '橋梁A'\n"
      "site_info(1).ymax_file = '/home/user/Project/Library/CompositionWxmix/観測点 A/ymax.dat'\n"
      "site_info(1).simulation_result_file = "
      "'/home/user/Project/Project/EtV/台風ケース1/橋梁A_result_ymxV_S.txt'\n"
      "site_info(2).label = 'Tower B'\n"
      "site_info(2).ymax_file = '/home/user/Project/Library/CompositionWxmix/Site B/ymax.dat'\n"
      "site_info(2).simulation_result_file = "
      "'/home/user/Project/Project/EtV/台風ケース1/Tower B_result_ymxV_S.txt'\n"
      "Recurrence_period = 100\n"
      "IsConsideration = .true.\n"
      "typhoon_case_file = '/home/user/Project/Project/EtV/台風ケース1/CaseData.tvi'\n"
      "output_folder = '/home/user/Project/Library/CompositionWxmix/'\n"
      "/\n");
  // The service again comes before the dialog, so that it outlives it.
  gui::ScriptedUiService ui;
  CBlendDesk3Dlg dialog(ToolCommandLine{},
                        QString::fromStdString(folder.path().toStdString() + "/"),
                        QStringLiteral("/opt/talvengale/bin/"), &ui);
  ui.ExpectFileDialog(control);
  dialog.OnImportSettings();
  dialog.show();
  gui::SettleWindows();
  return dialog.grab().toImage();
}

// These constants exist for the calls that initialise them: the scenes are registered during
// static initialisation, before main runs. The first argument is the name under which a scene is
// registered.
const bool kBlendDesk1 = gui::RegisterScreenshotScene("blenddesk1_main", &BlendDesk1Scene);
const bool kBlendDesk3 = gui::RegisterScreenshotScene("blenddesk3_main", &BlendDesk3Scene);

}  // namespace

}  // namespace tg::tools
