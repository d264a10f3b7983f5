// CDlgSelTGCase (dialog 133, "Add from Typhoon Case"): one typhoon case of
// the project that started the tool. The caller sets the project file; after
// OK the chosen case's CaseData.tvi is m_CaseFile.
#pragma once

#include <string>

#include "tools/comparetpd/CDlgOkCancel.h"

class QLineEdit;
class QListWidget;

namespace tg::gui {
class UiService;
}

namespace tg::comparetpd {

class CDlgSelTGCase : public CDlgOkCancel {
  Q_OBJECT

 public:
  // Messages go through `ui`.
  explicit CDlgSelTGCase(gui::UiService& ui, QWidget* parent = nullptr);

  std::string m_ProjectFile;  // set before exec()
  std::string m_CaseFile;     // the result after OK

  // Shows the project file and lists its typhoon cases (a project file that
  // cannot be read is reported and lists none); exec() does this first.
  void OnInitDialog();
  // With a case chosen whose name can form a folder: its case file, OK.
  // Otherwise the reason is shown and the dialog stays open.
  void OnOK() override;

  int exec() override;

 private:
  gui::UiService& m_ui;
  QLineEdit* m_project = nullptr;  // 1021
  QListWidget* m_cases = nullptr;  // 1121
};

}  // namespace tg::comparetpd
