// CDlgEditOptionConsider: the modal dialog "Option - Consideration of the
// uncertainty" (329): whether σp is considered, and Euler's constant. Save
// asks before it accepts.
#pragma once

#include "gui/talvengale/cases/COptionDialog.h"
#include "gui/talvengale/cases/core/case_options.h"

class QCheckBox;

namespace tg::cases {

class CDlgEditOptionConsider : public COptionDialog {
  Q_OBJECT

 public:
  CDlgEditOptionConsider(tg::gui::UiService& ui, const UncertaintyValues& values,
                         QWidget* parent = nullptr);
  const UncertaintyValues& values() const { return m_values; }

 protected:
  void ReadFields() override;

 private:
  UncertaintyValues m_values;
  QCheckBox* m_sigmaP = nullptr;
  QLineEdit* m_gammaE = nullptr;
};

}  // namespace tg::cases
