// Screenshot scenes of ObsToSeries: the main dialog after Load of a generated
// data tree on a fake CD-ROM, the same with clipping by a TALVEN Surf case,
// the station dialog editing one station and the case selection dialog.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <filesystem>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/project/obs_to_series_settings.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "tools/obstoseries/core/obs_settings_file.h"
#include "tools/obstoseries/qt/CDlgEditSite.h"
#include "tools/obstoseries/qt/CDlgSelectCase.h"
#include "tools/obstoseries/qt/CObsToSeriesDlg.h"
#include "tools/obstoseries/tests/amedas_tree.h"

namespace tg::obs {

namespace {

// A generated TALVEN Surf project with two cases below `projectFolder`.
void WriteSurfProject(const std::string& projectFolder) {
  // `projectFolder` must end in '/', because file names are appended to it directly. The case
  // labels repeat the folder names under Project/EtV, so a case has to be renamed in both places.
  tg::testing::write_file(projectFolder + "bay.tsp",
                          "=== TALVEN Surf Project File ===\n&General\nTitle = '東京湾 高潮検討'\n"
                          "CaseNum = 2\n/\n&WaveCase\nCase(1).Label = 'Case2004'\n"
                          "Case(2).Label = 'Case2005'\n/\n");
  tg::testing::write_file(projectFolder + "Project/EtV/Case2004/CaseData.tvi",
                          "&General\nDescription = '2004年の台風'\n/\n&TDB_List\n"
                          "1, 1, 0416, 2004, 08, 27, 00, 00, 2004, 08, 31, 00, 00\n/\n");
  tg::testing::write_file(projectFolder + "Project/EtV/Case2005/CaseData.tvi",
                          "&General\nDescription = '2005年の台風'\n/\n&TDB_List\n"
                          "1, 1, 0511, 2005, 08, 25, 00, 00, 2005, 08, 27, 00, 00\n"
                          "2, 0, 0514, 2005, 09, 05, 00, 00, 2005, 09, 08, 00, 00\n"
                          "3, 1, 0517, 2005, 09, 23, 12, 00, 2005, 09, 26, 00, 00\n/\n");
}

// Drives the real dialog over generated data: writes the tree and settings, builds the dialog on
// them, picks the drive, loads, selects stations and grabs the window. The temporary folder is
// deleted on return, but the image holds its own pixels and stays valid.
QImage MainDialogScene(bool clipping) {
  QApplication::setApplicationDisplayName(QStringLiteral("ObsToSeries"));
  QTemporaryDir folder;
  const std::string cd = folder.filePath("cdrom").toStdString() + "/";
  const std::string tool = folder.filePath("Project/Library/AMeDAS_TS").toStdString() + "/";
  obs_test::WriteAmedasTree(cd, obs_test::MakeStations(6),
                            {{2004, 9}, {2004, 10}, {2005, 8}, {2005, 9}});
  std::filesystem::create_directories(tool);
  gui::EnsureObsToSeriesIni(tool);
  if (clipping) {
    WriteSurfProject(folder.filePath("Project").toStdString() + "/");
    gui::ObsToSeriesSettings settings;
    SurfClipSettings clip;
    // Reading the new settings file first means the save writes back what was read, with only the
    // four clipping fields changed. This must come before the dialog is built, which is given just
    // the folder and file name.
    ReadObsToSeriesIni(settings, tool + "ObsToSeries.ini", &clip);
    clip.m_projectFileName = "bay.tsp";
    clip.m_projectTitle = "東京湾 高潮検討";
    clip.m_caseName = "Case2005";
    clip.m_clip = true;
    SaveObsToSeriesIni(settings, tool + "ObsToSeries.ini", &clip);
  }
  // Declared before the dialog, which is given a pointer to it: locals are destroyed in reverse
  // order, so the service outlives the dialog.
  gui::ScriptedUiService ui;
  ObsToSeriesStart start{QString::fromStdString(tool), QStringLiteral("ObsToSeries.ini"),
                         QStringLiteral("/opt/talvengale/bin/"), true};
  CObsToSeriesDlg dialog(
      start,
      [&cd] {
        return std::vector<VolumeInfo>{{"/", "ext4", "", true},
                                       {cd, "iso9660", "AMEDAS_2005", true}};
      },
      &ui);
  // The user picks the CD-ROM, then Load.
  dialog.findChild<QComboBox*>(QStringLiteral("1032"))->setCurrentIndex(1);
  // QComboBox emits no activated() signal for a change made in code, so the handler is called
  // directly.
  dialog.OnDriveChanged();
  dialog.findChild<QAbstractButton*>(QStringLiteral("1003"))->click();
  auto* sites = dialog.findChild<QTreeWidget*>(QStringLiteral("1027"));
  // topLevelItem() returns null for a row past the end, so the check lets the scene finish when
  // the list is shorter. Six stations were written, so rows 0 and 3 exist after a full load.
  for (int row : {0, 3}) {
    if (row < sites->topLevelItemCount()) sites->topLevelItem(row)->setSelected(true);
  }
  dialog.show();
  gui::SettleWindows();
  return dialog.grab().toImage();
}

// Needs no settings file, as the clipping settings go straight to the dialog. The case is spelled
// case2005 here but Case2005 in the project, so finding it depends on a match that ignores letter
// case.
QImage SelectCaseScene() {
  QApplication::setApplicationDisplayName(QStringLiteral("ObsToSeries"));
  QTemporaryDir folder;
  const std::string project = folder.filePath("Project").toStdString() + "/";
  WriteSurfProject(project);
  SurfClipSettings clip;
  clip.m_projectFolder = project;
  clip.m_projectFileName = "bay.tsp";
  clip.m_caseName = "case2005";
  clip.m_clip = true;
  gui::ScriptedUiService ui;
  CDlgSelectCase dialog(clip, &ui);
  dialog.show();
  gui::SettleWindows();
  return dialog.grab().toImage();
}

QImage StationDialogScene() {
  QApplication::setApplicationDisplayName(QStringLiteral("ObsToSeries"));
  StationRecord s;
  s.m_number = 44132;
  s.m_nameKanji = "東京";
  s.m_nameKatakana = "ﾄｳｷｮｳ";
  s.m_shortName = "ﾄｳｷｮｳ";
  s.m_latitudeDegrees = 35;
  // Minutes are held in tenths: 415 is 41.5, so the latitude is 35 degrees 41.5 minutes.
  s.m_latitudeMinutes10 = 415;
  s.m_longitudeDegrees = 139;
  s.m_longitudeMinutes10 = 450;
  s.m_altitude = 25;
  gui::ScriptedUiService ui;
  CDlgEditSite dialog(QStringLiteral("Edit"), s, &ui);
  dialog.show();
  gui::SettleWindows();
  return dialog.grab().toImage();
}

// The initialisers of these constants register the scenes during static initialisation, so no
// explicit call is needed. The lambdas fix the clipping argument of the shared function.
const bool kMainDialog = gui::RegisterScreenshotScene("obstoseries_main_after_load",
                                                      [] { return MainDialogScene(false); });
const bool kMainClipping =
    gui::RegisterScreenshotScene("obstoseries_main_clipping", [] { return MainDialogScene(true); });
const bool kSelectCase = gui::RegisterScreenshotScene("obstoseries_select_case", &SelectCaseScene);
const bool kStationDialog =
    gui::RegisterScreenshotScene("obstoseries_station", &StationDialogScene);

}  // namespace

}  // namespace tg::obs
