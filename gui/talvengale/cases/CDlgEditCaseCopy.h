// CDlgEditCaseCopy: the modal dialog "Case copy" (334). It asks for the name
// of the copy and whether the calculation results go with it; the case-copy
// command does the copying.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "gui/talvengale/cases/core/case_commands.h"

class QCheckBox;
class QLineEdit;

namespace tg::gui {
class UiService;
}

namespace tg::cases {

class CDlgEditCaseCopy : public QDialog {
  Q_OBJECT

 public:
  // `existingNames` are every case name of the project, the source's own
  // included.
  CDlgEditCaseCopy(tg::gui::UiService& ui, std::string sourceName,
                   std::vector<std::string> existingNames, QWidget* parent = nullptr);

  // The source, the trimmed destination name and the copy-results flag.
  const CaseCopyResult& GetCaseCopyResult() const { return m_result; }

  // "&OK" (1009).
  void OnOK();

 private:
  tg::gui::UiService& m_ui;
  std::vector<std::string> m_existing;
  CaseCopyResult m_result;
  QLineEdit* m_destination = nullptr;
  QCheckBox* m_results = nullptr;
};

}  // namespace tg::cases
