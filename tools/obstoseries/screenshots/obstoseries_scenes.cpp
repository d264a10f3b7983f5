// Screenshot scenes of ObsToSeries: the main dialog after Load of a generated
// data tree on a fake CD-ROM, and the station dialog editing one station.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <filesystem>

#include "gui/foundation/core/obs_to_series_settings.h"
#include "gui/foundation/core/scripted_ui_service.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "tools/obstoseries/qt/CDlgEditSite.h"
#include "tools/obstoseries/qt/CObsToSeriesDlg.h"
#include "tools/obstoseries/tests/amedas_tree.h"

namespace tg::obs {

namespace {

QImage MainDialogScene() {
  QApplication::setApplicationDisplayName(QStringLiteral("ObsToSeries"));
  QTemporaryDir folder;
  const std::string cd = folder.filePath("cdrom").toStdString() + "/";
  const std::string tool = folder.filePath("Project/Library/AMeDAS_TS").toStdString() + "/";
  obs_test::WriteAmedasTree(cd, obs_test::MakeStations(6),
                            {{2004, 9}, {2004, 10}, {2005, 8}, {2005, 9}});
  std::filesystem::create_directories(tool);
  gui::EnsureObsToSeriesIni(tool);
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
  dialog.OnDriveChanged();
  dialog.findChild<QAbstractButton*>(QStringLiteral("1003"))->click();
  auto* sites = dialog.findChild<QTreeWidget*>(QStringLiteral("1027"));
  for (int row : {0, 3}) {
    if (row < sites->topLevelItemCount()) sites->topLevelItem(row)->setSelected(true);
  }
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

const bool kMainDialog =
    gui::RegisterScreenshotScene("obstoseries_main_after_load", &MainDialogScene);
const bool kStationDialog =
    gui::RegisterScreenshotScene("obstoseries_station", &StationDialogScene);

}  // namespace

}  // namespace tg::obs
