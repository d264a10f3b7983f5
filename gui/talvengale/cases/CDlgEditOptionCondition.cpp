/*
 * Shows rsim in km and pc0 in hPa as number rows, filled from the copy m_values. ReadFields
 * overwrites that copy, so values() returns the caller's numbers until then.
 */
#include "gui/talvengale/cases/CDlgEditOptionCondition.h"

#include <QLineEdit>

namespace tg::cases {

CDlgEditOptionCondition::CDlgEditOptionCondition(tg::gui::UiService& ui,
                                                 const ConditionValues& values, QWidget* parent)
    : COptionDialog(ui, 325,
                    tr("Option - Condition for the estimation of tropical cyclone parameters"),
                    true, parent),
      m_values(values) {
  m_rsim = AddNumberRow(1000, QStringLiteral("rsim"), m_values.rsim, QStringLiteral("km"));
  m_pc0 = AddNumberRow(1001, QStringLiteral("pc0"), m_values.pc0, QStringLiteral("hPa"));
  // Follows the last row, as in the sibling option dialogs.
  FinishLayout();
}

void CDlgEditOptionCondition::ReadFields() {
  m_values.rsim = ValueOf(m_rsim);
  m_values.pc0 = ValueOf(m_pc0);
}

}  // namespace tg::cases
