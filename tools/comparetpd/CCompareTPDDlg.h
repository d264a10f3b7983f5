// CCompareTPDDlg (dialog 102, "Create Wind Speed Ratio"): the one window of
// CompareTPD. The user picks the flow solver's basic folder (its sites are
// taken at once), edits the reference and prediction sites, the extraction
// heights, the Description and the output folder, and presses RUN; View shows
// a prediction site's ratio file. Controls carry their resource ids as object
// names. Enter does nothing; Escape and Close end the program.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "gui/foundation/core/kit/process_runner.h"
#include "tools/common/tool_command_line.h"
#include "tools/comparetpd/compare_settings.h"
#include "tools/comparetpd/compare_sites.h"

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tg::gui {
class UiService;
}

namespace tg::tools {
class CMyEditBrowseFolderCtrl;
}

namespace tg::comparetpd {

class CDlgSiteView;

// The parts UpdateSettingControls shows. Editing a site shows only what it
// changed, so that texts typed into the other fields stay.
inline constexpr int kShowReferenceSite = 1;  // statics 1071-1073
inline constexpr int kShowSites = 2;          // the prediction sites live in the list only
inline constexpr int kShowTexts = 4;          // heights and Description
inline constexpr int kShowFolders = 8;        // basic and output folder
inline constexpr int kShowAll = 15;

class CCompareTPDDlg : public QDialog {
  Q_OBJECT

 public:
  // `commandLine` is what start-up read (tool mode and project); the start
  // folder is `settingsFolder` as start-up hands it over, or `programFolder`
  // when that is empty; CTPD is taken from `programFolder` + "COMMON/".
  // Messages and file dialogs go through `ui`; without one, a QtUiService.
  CCompareTPDDlg(const tools::ToolCommandLine& commandLine, const QString& settingsFolder,
                 const QString& programFolder, gui::UiService* ui = nullptr,
                 QWidget* parent = nullptr);
  ~CCompareTPDDlg() override;

  const CompareSettings& Settings() const { return m_Settings; }
  const QString& StartFolder() const { return m_StartFolder; }
  // What the last View handed to the site view.
  const std::optional<SiteViewRequest>& LastSiteView() const { return m_LastSiteView; }
  CDlgSiteView& SiteView() { return *m_SiteView; }

  // Enter does not end the dialog.
  void accept() override {}

  // Shows the parts `mask` (kShow...) of `settings` in the controls.
  void UpdateSettingControls(const CompareSettings& settings, int mask);
  // One row per prediction site: number, label, latitude, longitude.
  void UpdateSiteList();

  void OnRun();
  void OnImportSettings();
  void OnDetail();
  void OnEditReferenceSite();
  void OnAddFromCase();
  void OnAddSite();
  void OnEditSite();
  void OnDeleteSite();
  void OnViewSite();
  // After a browse of the basic folder: the folder and its case file's sites.
  void OnBasicFolderChanged();

 private:
  void BuildControls();
  void OnInitDialog();
  void SetSiteListRow(QTreeWidgetItem* item, std::size_t index);
  // The first selected row and its site index, or nothing.
  std::optional<std::pair<int, std::size_t>> SelectedSite() const;
  void SelectRow(int row);

  std::unique_ptr<gui::UiService> m_ownUi;
  gui::UiService* m_ui = nullptr;
  std::unique_ptr<gui::ProcessRunner> m_runner;
  tools::ToolCommandLine m_CommandLine;
  QString m_ProgramFolder;
  QString m_StartFolder;
  QString m_LastSettingsFolder;
  QString m_LastCaseFolder;
  CompareSettings m_Settings;
  std::unique_ptr<CDlgSiteView> m_SiteView;
  std::optional<SiteViewRequest> m_LastSiteView;

  tools::CMyEditBrowseFolderCtrl* m_basicFolder = nullptr;   // 1101
  QLabel* m_refLabel = nullptr;                              // 1071
  QLabel* m_refLatitude = nullptr;                           // 1072
  QLabel* m_refLongitude = nullptr;                          // 1073
  QLineEdit* m_heightRef = nullptr;                          // 1021
  QTreeWidget* m_sites = nullptr;                            // 1121
  QLineEdit* m_heightPred = nullptr;                         // 1022
  QLineEdit* m_description = nullptr;                        // 1023
  tools::CMyEditBrowseFolderCtrl* m_outputFolder = nullptr;  // 1102
};

}  // namespace tg::comparetpd
