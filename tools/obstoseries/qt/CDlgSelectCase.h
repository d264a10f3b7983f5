// CDlgSelectCase: "Select case of TALVEN Surf project". Loads the project
// named by the clipping settings, lists its cases and, for the selected case,
// its typhoons; OK takes the case. The project-file box is read-only; its
// browse button picks another project file, which is loaded at once.
#pragma once

#include <QDialog>

#include "tools/obstoseries/core/obs_settings_file.h"
#include "tools/obstoseries/core/surf_project.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tg::gui {
class UiService;
}

namespace tg::tools {
class CMyEditBrowseCtrl_Local;
}

namespace tg::obs {

class CDlgSelectCase : public QDialog {
  Q_OBJECT

 public:
  // The project folder, file name, title, case name, case index and flag of
  // `clip` are the dialog's starting values.
  explicit CDlgSelectCase(const SurfClipSettings& clip, gui::UiService* ui = nullptr,
                          QWidget* parent = nullptr);

  // Enter and Escape do nothing.
  void accept() override {}
  void reject() override {}

  // The settings after OK: project folder and file name as browsed, the
  // project's title, the chosen case's label and index, the flag unchanged.
  const SurfClipSettings& Result() const { return m_clip; }
  const SurfProjectData& Project() const { return m_project; }

  // Loads the project the settings name. A project file that is not there
  // lists nothing; a file of the project that is refused lists nothing and
  // is shown with its coded error.
  void ReloadSurfProject();
  void OnOkClicked();
  void OnBrowseNotify();

 private:
  void OnCaseItemChanged();
  void FillCaseList();
  void FillCaseDetail();
  void UpdateOkState();

  gui::UiService* m_ui = nullptr;
  SurfClipSettings m_clip;
  SurfProjectData m_project;
  tools::CMyEditBrowseCtrl_Local* m_projectFile = nullptr;  // 1021
  QLineEdit* m_title = nullptr;                             // 1101
  QTreeWidget* m_caseList = nullptr;                        // 1026
  QTreeWidget* m_detailList = nullptr;                      // 1027
  QPushButton* m_ok = nullptr;                              // 1001
};

}  // namespace tg::obs
