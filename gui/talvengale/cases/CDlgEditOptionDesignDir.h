// CDlgEditOptionDesignDir: the modal dialog "Option - Design target
// direction of the wind" (343): the moving average range Um. Save accepts
// without a question: the results stay.
#pragma once

#include "gui/talvengale/cases/COptionDialog.h"

namespace tg::cases {

class CDlgEditOptionDesignDir : public COptionDialog {
  Q_OBJECT

 public:
  CDlgEditOptionDesignDir(tg::gui::UiService& ui, double movingAverageRange,
                          QWidget* parent = nullptr);
  double movingAverageRange() const { return m_range; }

 protected:
  void ReadFields() override;

 private:
  double m_range = 1.0;  // m/s
  QLineEdit* m_edit = nullptr;
};

}  // namespace tg::cases
