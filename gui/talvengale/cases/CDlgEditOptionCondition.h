// CDlgEditOptionCondition: the modal dialog "Option - Condition for the estimation of tropical
// cyclone parameters" (325): the search radius and the central-pressure threshold. Save asks before
// it accepts.
#pragma once

#include "gui/talvengale/cases/COptionDialog.h"
#include "gui/talvengale/cases/core/case_options.h"

namespace tg::cases {

class CDlgEditOptionCondition : public COptionDialog {
  Q_OBJECT

 public:
  CDlgEditOptionCondition(tg::gui::UiService& ui, const ConditionValues& values,
                          QWidget* parent = nullptr);
  // The values as last read by Save.
  const ConditionValues& values() const { return m_values; }

 protected:
  void ReadFields() override;

 private:
  ConditionValues m_values;
  QLineEdit* m_rsim = nullptr;
  QLineEdit* m_pc0 = nullptr;
};

}  // namespace tg::cases
