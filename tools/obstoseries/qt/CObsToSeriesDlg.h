// CObsToSeriesDlg: the main window of ObsToSeries, "Convert AMeDAS to
// TimeSeries Data from CD-ROM". The user picks a drive or a data folder,
// loads its months and stations, chooses from both lists, keeps the station
// table (New, Edit, Delete), picks the output folder and converts every
// chosen station and month into the station's year files. Controls carry
// their resource ids as object names. When the settings turn clipping on, the
// TALVEN Surf group is shown: Convert then writes one file per typhoon of the
// chosen case instead of year files.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/foundation/core/project/obs_to_series_settings.h"
#include "tools/common/tool_command_line.h"
#include "tools/obstoseries/core/amedas_input.h"
#include "tools/obstoseries/core/drive_list.h"
#include "tools/obstoseries/core/obs_settings_file.h"
#include "tools/obstoseries/core/surf_case_file.h"

class QCheckBox;
class QGroupBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tg::gui {
class UiService;
}

namespace tg::tools {
class CMyEditBrowseFolderCtrl;
}

namespace tg::obs {

// What start-up hands to the dialog.
struct ObsToSeriesStart {
  QString settingsFolder;    // ends in '/' when longer than one character; may be empty
  QString settingsFileName;  // may be empty
  QString programFolder;     // ends in '/'
  bool toolMode = false;     // started with "/tool"
};

// The hand-over of the tools' start-up: the settings folder normalised, the
// settings file name, the program folder and the tool mode.
ObsToSeriesStart StartFromCommandLine(const tools::ToolCommandLine& commandLine,
                                      const QString& programFolder);

class CObsToSeriesDlg : public QDialog {
  Q_OBJECT

 public:
  using VolumeSource = std::function<std::vector<VolumeInfo>()>;

  // Volumes come from `volumes` (default: the mounted volumes); messages go
  // through `ui` (default: a QtUiService of its own).
  explicit CObsToSeriesDlg(const ObsToSeriesStart& start, VolumeSource volumes = {},
                           gui::UiService* ui = nullptr, QWidget* parent = nullptr);
  ~CObsToSeriesDlg() override;

  // Enter and Escape do nothing; Close and the close box end the dialog.
  void accept() override {}
  void reject() override {}
  void OnCloseDialog();

  void OnLoad();
  void OnConvert();
  void OnDriveChanged();
  void OnAllMonthsClicked();
  void OnNewSite();
  void OnEditSite();
  void OnDeleteSite();
  // Opens the case dialog; OK takes its project, case and title.
  void OnSelectCase();
  void UpdateControlStates();

  const gui::ObsToSeriesSettings& Settings() const { return m_settings; }
  const SurfClipSettings& ClipSettings() const { return m_clip; }
  const SurfCaseData& SelectedCase() const { return m_selectedCase; }
  const std::string& SettingsPath() const { return m_settingsPath; }
  const std::vector<MonthFolderEntry>& Months() const { return m_months; }
  const std::vector<StationRecord>& Stations() const { return m_stations; }
  const std::vector<std::string>& DriveRoots() const { return m_driveRoots; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void OnInitDialog(const ObsToSeriesStart& start, const VolumeSource& volumes);
  void FillMonthList();
  void FillStationList();
  void SetStationRow(int row, int index);
  // Rows of a list that are selected, from the top.
  static std::vector<int> GetSelectedItems(QTreeWidget* list);
  static int ItemIndex(QTreeWidget* list, int row);
  // The text of a folder box made a folder: trimmed, '\' as '/', trailing
  // separators removed and one appended when not empty.
  static std::string FolderFromBox(const QString& text);

  std::unique_ptr<gui::UiService> m_ownUi;
  gui::UiService* m_ui = nullptr;

  std::vector<std::string> m_driveRoots;
  std::vector<int> m_rememberedStations;
  std::vector<MonthFolderEntry> m_months;
  std::vector<StationRecord> m_stations;
  std::string m_loadedDataFolder;  // the data folder of the last Load
  std::string m_settingsPath;
  bool m_settingsRefused = false;  // the settings file was damaged: never saved over
  gui::ObsToSeriesSettings m_settings;
  SurfClipSettings m_clip;
  SurfCaseData m_selectedCase;
  std::string m_settingsFolder;

  QComboBox* m_drives = nullptr;                             // 1032
  tools::CMyEditBrowseFolderCtrl* m_dataFolder = nullptr;    // 1021
  tools::CMyEditBrowseFolderCtrl* m_indexFolder = nullptr;   // 1022
  tools::CMyEditBrowseFolderCtrl* m_outputFolder = nullptr;  // 1023
  QCheckBox* m_allMonths = nullptr;                          // 1031 (hidden)
  QTreeWidget* m_monthList = nullptr;                        // 1026
  QTreeWidget* m_siteList = nullptr;                         // 1027
  QPushButton* m_editSite = nullptr;                         // 1005
  QPushButton* m_deleteSite = nullptr;                       // 1008
  QPushButton* m_convert = nullptr;                          // 1004
  QCheckBox* m_clipCheck = nullptr;                          // 1033 (hidden)
  QLineEdit* m_projectTitle = nullptr;                       // 1101 (hidden)
  QLineEdit* m_caseName = nullptr;                           // 1102 (hidden)
  QGroupBox* m_surfBox = nullptr;                            // the clipping group
  std::vector<QWidget*> m_clipControls;                      // 1051, 1101, 1052, 1102, 1011
};

// The mounted volumes of this machine as the drive list takes them.
std::vector<VolumeInfo> MountedVolumes();

}  // namespace tg::obs
