// CBlendDesk3Dlg: the one window of BlendDesk3, "Composition of the tropical
// cyclone and the extratropical cyclone". The user names the run, chooses a
// case, loads its design sites and gives each its annual-maximum file, sets
// the recurrence period and the uncertainty options and picks an output
// folder. Run writes the control files, runs TSB_Phase3 and TSB_Gumbel,
// analyses their tables and runs TSB_RodizAze by both methods, or writes the
// NonConsideration tables when the uncertainty is not considered.
// Controls carry their resource ids as object names.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "tools/blenddesk/case_choice.h"
#include "tools/blenddesk/core/blenddesk3_records.h"
#include "tools/common/CToolDialog.h"
#include "tools/common/tool_command_line.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tg::gui {
class UiService;
}

namespace tg::tools {

class CMyEditBrowseCtrl_Local;
class CMyEditBrowseFolderCtrl;

class CBlendDesk3Dlg : public CToolDialog {
  Q_OBJECT

 public:
  // `commandLine` as start-up read it; the engines are taken from
  // `programFolder` + "COMMON/". Messages and file dialogs go through `ui`;
  // without one, through a QtUiService of its own.
  CBlendDesk3Dlg(const ToolCommandLine& commandLine, const QString& settingsFolder,
                 const QString& programFolder, gui::UiService* ui = nullptr,
                 QWidget* parent = nullptr);
  ~CBlendDesk3Dlg() override;

  const blenddesk::CompositionSettings& Settings() const { return m_Settings; }
  // The uncertainty inputs of the last run, index 0 MCS and 1 MCP.
  const std::vector<blenddesk::RodizAzeSettings>& Uncertainty() const { return m_Uncertainty; }

  // The most sites TSB_Phase3 composes in one run.
  static constexpr int kMaxSites = 100;

  void SettingsToControls();
  void RefreshSiteList();
  void UpdateSigmaPState();

  void OnRun();
  void OnLoadSites();
  void OnEditSite();
  void OnDeleteSite();
  void OnDetail();
  void OnDetail2();
  void OnImportSettings();
  void OnUncertaintyCheck();
  void OnViewResult();

 protected:
  // Shows a small modal dialog; tests answer it without an event loop.
  virtual int ExecDialog(QDialog& dialog);

 private:
  void BuildControls();
  void OnInitDialog();
  void InsertSiteRow(int index);
  void UpdateSiteRow(int row);
  // The case file of the current choice; empty (after the message) in tool
  // mode with no case chosen.
  std::string ChosenCaseFile();
  void SelectSiteRow(int index);
  // Run's steps after the checks; false when the run stopped.
  bool RunEngines(const std::string& results, const std::vector<blenddesk::YmaxData>& ymax,
                  const blenddesk::CasePeriod& period);

  ToolCommandLine m_CommandLine;
  blenddesk::CompositionSettings m_Settings;
  std::vector<blenddesk::RodizAzeSettings> m_Uncertainty;
  std::vector<blenddesk::ProjectCase> m_Cases;

  QLineEdit* m_description = nullptr;                 // 1001
  QLabel* m_caseFileLabel = nullptr;                  // 1018
  CMyEditBrowseCtrl_Local* m_caseFile = nullptr;      // 1013
  QLabel* m_caseLabel = nullptr;                      // 1019
  QComboBox* m_cases = nullptr;                       // 1020
  QTreeWidget* m_siteList = nullptr;                  // 1005
  QLineEdit* m_recurrence = nullptr;                  // 1009
  QCheckBox* m_consideration = nullptr;               // 1012
  QCheckBox* m_sigmaP = nullptr;                      // 1016
  CMyEditBrowseFolderCtrl* m_outputFolder = nullptr;  // 1004
  QPushButton* m_viewMcp = nullptr;                   // 1022
};

}  // namespace tg::tools
