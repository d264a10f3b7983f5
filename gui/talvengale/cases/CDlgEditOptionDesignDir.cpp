/*
 * Edits a single number, the moving average range in m/s, starting from the caller's value.
 */
#include "gui/talvengale/cases/CDlgEditOptionDesignDir.h"

#include <QLineEdit>

namespace tg::cases {

CDlgEditOptionDesignDir::CDlgEditOptionDesignDir(tg::gui::UiService& ui, double movingAverageRange,
                                                 QWidget* parent)
    : COptionDialog(ui, 343, tr("Option - Design target direction of the wind"), false, parent),
      m_range(movingAverageRange) {
  m_edit = AddNumberRow(1000, tr("Moving average range") + QStringLiteral("  Um"), m_range,
                        QStringLiteral("m/s"));
  FinishLayout();
}

// Replaces the starting value in m_range, so the number passed to the constructor is lost here.
void CDlgEditOptionDesignDir::ReadFields() { m_range = ValueOf(m_edit); }

}  // namespace tg::cases
