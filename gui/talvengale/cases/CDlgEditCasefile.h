// CDlgEditCasefile: the modal dialog "Case edit" (321). It creates a case or
// edits one: name, description, base site, typhoon-database information
// file, analytical functions, simulation length, prediction options, site
// list file and recurrence period. "&Save" checks the fields in their fixed
// order and then saves the case (files, control files, Gale2). Controls
// carry their resource numbers as object names.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/cases/core/case_services.h"
#include "gui/talvengale/docview/DesignSiteDialogFactory.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tg::cases {

class CDlgEditCasefile : public QDialog {
  Q_OBJECT

 public:
  // Dialog 337 in its select mode; empty: "Select..." does nothing.
  using SiteListChooser = std::function<std::optional<std::string>(
      QWidget* parent, const tg::docview::DesignSiteEditRequest& request)>;

  // Works on a copy of `c`. `otherNames` are the names the case must not
  // take; `isNew` makes the name editable and the title "Create New Case".
  CDlgEditCasefile(const CaseServices& services, const tg::gui::ProjectData& project,
                   const tg::gui::CaseData& c, std::vector<std::string> otherNames, bool isNew,
                   SiteListChooser chooseSiteList, QWidget* parent = nullptr);

  // The dialog's record: after OK the saved case; after Cancel, when Save
  // had written the case file, the record as written (see caseFileWritten).
  const tg::gui::CaseData& GetCaseRecordResult() const { return m_case; }
  // True once a Save wrote CaseData.tvi: the caller then adopts the record
  // whatever the dialog ended with, so record and files agree.
  bool caseFileWritten() const { return m_caseFileWritten; }

  // "&Save" (1009), "Reference..." (1032), "Select..." (1046).
  void OnSave();
  void OnReference();
  void OnSelectSiteList();

 private:
  QLineEdit* Edit(int id);
  QComboBox* YesNo(int id, bool yes);
  QComboBox* OneItem(int id, const char* item);
  void ShowPaths();
  // The group boxes, built in the dialog's tab order: each creates its
  // controls and returns the box.
  QGroupBox* BasicSettingsGroup();
  QGroupBox* EvaluationGroup();
  QGroupBox* GenerationGroup();
  QGroupBox* PredictionGroup();
  QGroupBox* SpeedUpRatioGroup();

  const CaseServices& m_services;
  const tg::gui::ProjectData& m_project;
  tg::gui::CaseData m_case;
  std::vector<std::string> m_otherNames;
  bool m_isNew = false;
  bool m_caseFileWritten = false;
  SiteListChooser m_chooseSiteList;

  QLineEdit* m_name = nullptr;
  QLineEdit* m_description = nullptr;
  QLineEdit* m_position[6] = {};
  QLineEdit* m_dbFile = nullptr;
  QLineEdit* m_simulationLength = nullptr;
  QLineEdit* m_siteList = nullptr;
  QLineEdit* m_recurrence = nullptr;
  QComboBox* m_models[6] = {};
  QComboBox* m_correlation = nullptr;
  QComboBox* m_modify = nullptr;
  QComboBox* m_profile = nullptr;
  QComboBox* m_topography = nullptr;
  QComboBox* m_averaging = nullptr;
  QComboBox* m_uncertainty = nullptr;
};

}  // namespace tg::cases
