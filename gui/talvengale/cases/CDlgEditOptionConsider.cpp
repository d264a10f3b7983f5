/*
 * Offers a check box and a number row for the uncertainty values, both filled from the copy
 * m_values, which ReadFields later overwrites from the same two controls.
 */
#include "gui/talvengale/cases/CDlgEditOptionConsider.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

#include "gui/foundation/qt/dialog_controls.h"

namespace tg::cases {

CDlgEditOptionConsider::CDlgEditOptionConsider(tg::gui::UiService& ui,
                                               const UncertaintyValues& values, QWidget* parent)
    : COptionDialog(ui, 329, tr("Option - Consideration of the uncertainty"), true, parent),
      m_values(values) {
  // Created and placed by hand, since AddNumberRow yields a line edit; it takes the form's first
  // row, in column 1.
  m_sigmaP = tg::gui::Named(new QCheckBox(QStringLiteral("σp"), this), 1062);
  m_sigmaP->setChecked(m_values.is_Consider_SigmaP);
  form()->addWidget(m_sigmaP, 0, 1);
  m_gammaE = AddNumberRow(1001, tr("Gamma E"), m_values.GammaE, QString());
  FinishLayout();
}

void CDlgEditOptionConsider::ReadFields() {
  m_values.is_Consider_SigmaP = m_sigmaP->isChecked();
  m_values.GammaE = ValueOf(m_gammaE);
}

}  // namespace tg::cases
