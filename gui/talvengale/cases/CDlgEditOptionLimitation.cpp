/*
 * Shows the four limits as number rows filled from the values passed in. Pressing Save runs the
 * base class handler, which calls ReadFields to parse the texts back into m_values before it asks
 * its question, so a caller takes values() only after the dialog was accepted.
 */
#include "gui/talvengale/cases/CDlgEditOptionLimitation.h"

#include <QLineEdit>

namespace tg::cases {

CDlgEditOptionLimitation::CDlgEditOptionLimitation(tg::gui::UiService& ui,
                                                   const LimitationValues& values, QWidget* parent)
    : COptionDialog(ui, 326, tr("Option - Limiting value of the tropical cyclone parameters"), true,
                    parent),
      m_values(values) {
  m_ds_min = AddNumberRow(1000, QStringLiteral("ds_min"), m_values.ds_min, QStringLiteral("km"));
  m_dp_min = AddNumberRow(1001, QStringLiteral("dp_min"), m_values.dp_min, QStringLiteral("hPa"));
  m_rm_min = AddNumberRow(1002, QStringLiteral("rm_min"), m_values.rm_min, QStringLiteral("km"));
  m_cc_min = AddNumberRow(1003, QStringLiteral("cc_min"), m_values.cc_min, QStringLiteral("m/s"));
  // Typing is blocked, yet ReadFields still parses this field, so ds_min comes back as its
  // displayed text reads.
  m_ds_min->setEnabled(false);
  FinishLayout();
}

void CDlgEditOptionLimitation::ReadFields() {
  m_values.ds_min = ValueOf(m_ds_min);
  m_values.dp_min = ValueOf(m_dp_min);
  m_values.rm_min = ValueOf(m_rm_min);
  m_values.cc_min = ValueOf(m_cc_min);
}

}  // namespace tg::cases
