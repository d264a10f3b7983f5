// CDlgEditOptionLimitation: the modal dialog "Option - Limiting value of the tropical cyclone
// parameters" (326): the lower limits of the closest-approach parameters; ds_min is shown only (the
// condition group sets it), the Gale3 period passes through unchanged. Save asks before it accepts.
#pragma once

#include "gui/talvengale/cases/COptionDialog.h"
#include "gui/talvengale/cases/core/case_options.h"

namespace tg::cases {

class CDlgEditOptionLimitation : public COptionDialog {
  Q_OBJECT

 public:
  CDlgEditOptionLimitation(tg::gui::UiService& ui, const LimitationValues& values,
                           QWidget* parent = nullptr);
  // The values as last read by Save.
  const LimitationValues& values() const { return m_values; }

 protected:
  void ReadFields() override;

 private:
  LimitationValues m_values;
  QLineEdit* m_ds_min = nullptr;
  QLineEdit* m_dp_min = nullptr;
  QLineEdit* m_rm_min = nullptr;
  QLineEdit* m_cc_min = nullptr;
};

}  // namespace tg::cases
