// CTsRemapDeskDlg: the one window of TsRemapDesk, "Convert TimeSeries". The
// user lists the time-series files, names the direction-dependent wind-speed
// ratio file, the rows, columns and valid values to use and the output; RUN
// checks the input, writes the control file into the output folder and runs
// TsRemap on it. Controls carry their resource ids as object names.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "tools/common/CToolDialog.h"
#include "tools/tsremapdesk/remap_settings.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tg::gui {
class UiService;
}

namespace tg::tools {

class CMyEditBrowseCtrl;
class CMyEditBrowseFolderCtrl;

class CTsRemapDeskDlg : public CToolDialog {
  Q_OBJECT

 public:
  // `settingsFolder` as start-up hands it over (empty: the program folder);
  // the engine is taken from `programFolder` + "COMMON/". Messages and file
  // dialogs go through `ui`; without one, through a QtUiService of its own.
  CTsRemapDeskDlg(const QString& settingsFolder, const QString& programFolder,
                  gui::UiService* ui = nullptr, QWidget* parent = nullptr);
  ~CTsRemapDeskDlg() override;

  const RemapSettings& Settings() const { return m_Settings; }

  // Enter does not end the dialog; Close, Esc and the close box do.
  void accept() override {}

  void SettingsToControls();
  void UpdateControlStates();

  void OnRun();
  void OnImportSettings();
  void OnAddSeries();
  void OnDeleteSeries();
  void OnChangeFirstRow();

 private:
  void BuildControls();
  void OnInitDialog();
  void InsertFileRow(const RemapFileEntry& entry);
  // RUN's checks of the listed files, the texts and the output names; false
  // after the first refusal.
  bool TakeFilesAndTexts();
  bool CheckOutputNames();
  void TakeOptions();
  // The rows TsRemap reads: a first row of 1 or more and, when it does not
  // read to the end, a last row at or after it (the engine refuses others).
  bool CheckRows();

  RemapSettings m_Settings;
  QString m_LastImportFolder;

  QListWidget* m_list = nullptr;                      // 1014
  CMyEditBrowseCtrl* m_ratioFile = nullptr;           // 1102
  QLineEdit* m_firstRow = nullptr;                    // 1000
  QRadioButton* m_endOfFile = nullptr;                // 1012
  QRadioButton* m_lastSpecified = nullptr;            // 1013
  QLineEdit* m_lastRow = nullptr;                     // 1001
  QCheckBox* m_headerRows = nullptr;                  // 1019
  QRadioButton* m_headerDefault = nullptr;            // 1020
  QRadioButton* m_headerSpecified = nullptr;          // 1021
  QLineEdit* m_defaultHeaderRows = nullptr;           // 1002
  QLineEdit* m_specifiedHeaderRows = nullptr;         // 1003
  QLineEdit* m_wsColumn = nullptr;                    // 1004
  QLineEdit* m_wdColumn = nullptr;                    // 1005
  QLineEdit* m_wsLower = nullptr;                     // 1006
  QLineEdit* m_wsUpper = nullptr;                     // 1007
  QLineEdit* m_wdLower = nullptr;                     // 1011
  QLineEdit* m_wdUpper = nullptr;                     // 1017
  QCheckBox* m_interpolation = nullptr;               // 1062
  QLineEdit* m_description = nullptr;                 // 1023
  CMyEditBrowseFolderCtrl* m_outputFolder = nullptr;  // 1008
  QLineEdit* m_header = nullptr;                      // 1018
  QLineEdit* m_footer = nullptr;                      // 1022
};

}  // namespace tg::tools
