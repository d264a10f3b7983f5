/*
 * Shows the two averaging-time values as number rows and reads them back into the same copy,
 * m_values. Until ReadFields runs, values() returns what the caller passed in.
 */
#include "gui/talvengale/cases/CDlgEditOptionAverage.h"

#include <QLineEdit>

namespace tg::cases {

CDlgEditOptionAverage::CDlgEditOptionAverage(tg::gui::UiService& ui, const AveragingValues& values,
                                             QWidget* parent)
    : COptionDialog(ui, 328, tr("Option - Correction of Averaging time"), true, parent),
      m_values(values) {
  m_sigma_ratio =
      AddNumberRow(1000, tr("Proportionality constant"), m_values.sigma_ratio, QStringLiteral(""));
  m_sigma_speed =
      AddNumberRow(1001, tr("Sigma minimum"), m_values.sigma_speed, QStringLiteral("m/s"));
  // Called once both rows have been added.
  FinishLayout();
}

void CDlgEditOptionAverage::ReadFields() {
  m_values.sigma_ratio = ValueOf(m_sigma_ratio);
  m_values.sigma_speed = ValueOf(m_sigma_speed);
}

}  // namespace tg::cases
