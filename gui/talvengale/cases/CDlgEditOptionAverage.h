// CDlgEditOptionAverage: the modal dialog "Option - Correction of Averaging time" (328):
// the averaging-time correction. Save asks before it accepts.
#pragma once

#include "gui/talvengale/cases/COptionDialog.h"
#include "gui/talvengale/cases/core/case_options.h"

namespace tg::cases {

class CDlgEditOptionAverage : public COptionDialog {
  Q_OBJECT

 public:
  CDlgEditOptionAverage(tg::gui::UiService& ui, const AveragingValues& values,
                        QWidget* parent = nullptr);
  // The values as last read by Save.
  const AveragingValues& values() const { return m_values; }

 protected:
  void ReadFields() override;

 private:
  AveragingValues m_values;
  QLineEdit* m_sigma_ratio = nullptr;
  QLineEdit* m_sigma_speed = nullptr;
};

}  // namespace tg::cases
