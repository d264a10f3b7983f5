// CBlendDesk1Dlg: the one window of BlendDesk1, "Divide the wind velocity
// according to the origin". The user names the run, chooses the case of the
// typhoon chain, lists the observed series, sets the recurrence period and
// the columns and picks an output folder; RUN checks all of it, writes the
// control files and runs TSB_Rirud1, TSB_Razez2 and TSB_WCD in turn.
// Controls carry their resource ids as object names.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "tools/blenddesk/case_choice.h"
#include "tools/blenddesk/core/blenddesk1_control_files.h"
#include "tools/common/CToolDialog.h"
#include "tools/common/tool_command_line.h"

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

// One listed time-series file.
struct SeriesEntry {
  std::string Folder;    // ending in '/'
  std::string FileName;  // name and extension
};

class CBlendDesk1Dlg : public CToolDialog {
  Q_OBJECT

 public:
  // `commandLine` as start-up read it (tool mode, settings folder, project);
  // the engines are taken from `programFolder` + "COMMON/". Messages and file
  // dialogs go through `ui`; without one, through a QtUiService of its own.
  CBlendDesk1Dlg(const ToolCommandLine& commandLine, const QString& settingsFolder,
                 const QString& programFolder, gui::UiService* ui = nullptr,
                 QWidget* parent = nullptr);
  ~CBlendDesk1Dlg() override;

  const blenddesk::DivideSettings& Divide() const { return m_Divide; }
  const blenddesk::Razez2Settings& Razez2() const { return m_Razez2; }
  const std::vector<SeriesEntry>& Series() const { return m_Series; }

  void SettingsToControls();
  void RefreshSeriesList();
  void UpdateViewButton();

  void OnRun();
  void OnAddSeries();
  void OnDeleteSeries();
  void OnView();
  void OnImportSettings();
  void OnBrowseNotify();

 protected:
  // The files chosen in the Add dialog (several may be chosen); empty when
  // the user cancelled.
  virtual std::vector<std::string> ChooseSeriesFiles();
  // Runs the graph dialog modally; tests answer it without an event loop.
  virtual int ExecDialog(QDialog& dialog);

 private:
  void BuildControls();
  void OnInitDialog();
  // The case file of the current choice; empty in tool mode without one.
  std::string ChosenCaseFile() const;
  void SelectSeriesRow(int index);

  ToolCommandLine m_CommandLine;
  QString m_LastImportFolder;
  blenddesk::DivideSettings m_Divide;
  blenddesk::Razez2Settings m_Razez2;
  std::vector<SeriesEntry> m_Series;
  std::vector<blenddesk::ProjectCase> m_Cases;

  QLineEdit* m_description = nullptr;                 // 1000
  QLabel* m_caseFileLabel = nullptr;                  // 1013
  CMyEditBrowseCtrl_Local* m_caseFile = nullptr;      // 1001
  QLabel* m_caseLabel = nullptr;                      // 1014
  QComboBox* m_cases = nullptr;                       // 1012
  QTreeWidget* m_seriesList = nullptr;                // 1009
  QLineEdit* m_recurrence = nullptr;                  // 1003
  QLineEdit* m_wsColumn = nullptr;                    // 1008
  QLineEdit* m_wdColumn = nullptr;                    // 1011
  CMyEditBrowseFolderCtrl* m_outputFolder = nullptr;  // 1002
  QPushButton* m_view = nullptr;                      // 1007
};

}  // namespace tg::tools
