// CDlgToolTyphoonDB: the modal dialog "Typhoon Database" (322). The person
// picks a typhoon database folder (its best tracks lie in "RDSCt/" with the
// typhoon list "typ_list.txt"), the years to use (all of the database's or a
// period of their own) and the information file; "&Save" checks the period,
// writes the .tgdb file and closes. Controls carry their resource numbers as
// object names.
#pragma once

#include <QDialog>
#include <string>

#include "gui/foundation/core/model/case_model.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tg::gui {
class UiService;
}

namespace tg::shell {

class CDlgToolTyphoonDB : public QDialog {
  Q_OBJECT

 public:
  // `record` is what the dialog opens with (folder, best-track folder, kind,
  // period type, first and last year). `rememberedFolder` is the folder the
  // folder browser opens at while the record names none; `projectFolder`
  // (empty without a project) gives the information file's first folder.
  CDlgToolTyphoonDB(tg::gui::UiService& ui, const tg::gui::TyphoonDbInfo& record,
                    std::string rememberedFolder, std::string projectFolder,
                    QWidget* parent = nullptr);

  // The record as it was written, after OK.
  tg::gui::TyphoonDbInfo GetTyphoonDbResult() const { return m_record; }
  // The information file path ("" until chosen).
  const std::string& infoFilePath() const { return m_infoFile; }
  // The years the database's typhoon list covers (1941-2040 until read).
  int databaseFirstYear() const { return m_dbFirst; }
  int databaseLastYear() const { return m_dbLast; }

  // The buttons' handlers.
  void OnBrowseDatabase();  // "..." of the database folder (1019)
  void OnBrowseInfoFile();  // "..." of the information file (1022)
  void OnSave();            // "&Save" (1009)

 private:
  void ReadDatabaseYears();
  void ShowDatabaseYears();
  void UpdateEnabledStates();
  void ShowPaths();
  void Refuse(QLineEdit* field, const std::string& message);

  tg::gui::UiService& m_ui;
  tg::gui::TyphoonDbInfo m_record;
  std::string m_rememberedFolder;
  std::string m_projectFolder;
  std::string m_infoFile;
  int m_dbFirst = 1941;
  int m_dbLast = 2040;

  QLineEdit* m_folderEdit = nullptr;     // 1000
  QRadioButton* m_allPeriods = nullptr;  // 1029
  QRadioButton* m_arbitrary = nullptr;   // 1030
  QLineEdit* m_dbFirstEdit = nullptr;    // 1002
  QLineEdit* m_dbLastEdit = nullptr;     // 1003
  QLineEdit* m_firstEdit = nullptr;      // 1004
  QLineEdit* m_lastEdit = nullptr;       // 1005
  QLineEdit* m_fileEdit = nullptr;       // 1001
  QPushButton* m_save = nullptr;         // 1009
};

}  // namespace tg::shell
