/*
 * Edits the settings of a composition run in a small modal form. The public fields carry the data
 * both ways: exec() copies them into the controls, and OnOK() parses the controls back into the
 * fields before accepting. Cancel goes straight to reject, so the fields then still hold what the
 * caller put in.
 */
#include "tools/blenddesk/CDlgDetail.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include <fmt/format.h>

#include "tools/blenddesk/case_choice_and_messages.h"

namespace tg::tools {

using namespace blenddesk_dialog;

CDlgDetail::CDlgDetail(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("131"));
  setWindowTitle(tr("Detail"));
  m_lEdit = Named(new QLineEdit(this), 1001);
  auto* kindBox = new QGroupBox(tr("Kind of the wind speed"), this);
  m_kinds = new QButtonGroup(this);
  auto* kindLayout = new QGridLayout(kindBox);
  const char* names[] = {"ymxg", "ymxgAve", "ymx", "ymxAve", "con_ymx", "con_ymxAve"};
  // The button id carries the kind: 1029 + k. Kind 5, con_ymxAve, gets id 1034 and sits in row 2,
  // column 1 of the two-column grid.
  for (int k = 0; k < 6; ++k) {
    auto* radio = Named(new QRadioButton(QString::fromLatin1(names[k]), kindBox), 1029 + k);
    m_kinds->addButton(radio, 1029 + k);
    kindLayout->addWidget(radio, k / 2, k % 2);
  }
  auto* ok = Button(tr("OK"), 1, this);
  ok->setDefault(true);
  auto* cancel = Button(QStringLiteral("キャンセル"), 2, this);
  auto* lRow = new QHBoxLayout;
  lRow->addWidget(new QLabel(tr("L"), this));
  lRow->addWidget(m_lEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Consideration of the uncertainty"), this));
  layout->addLayout(lRow);
  layout->addWidget(kindBox);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &CDlgDetail::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgDetail::OnInitDialog() {
  m_lEdit->setText(FromStd(fmt::format("{:.0f}", m_L)));
  // button() returns null for an id outside the group, so a kind beyond 0..5 checks nothing here.
  if (QAbstractButton* radio = m_kinds->button(1029 + m_WindSpeedKind)) radio->setChecked(true);
}

// Text that yields no number sets L to 0, and the dialog still accepts.
void CDlgDetail::OnOK() {
  // std::round takes halves away from zero: 99.5 gives 100, -2.5 gives -3.
  m_L = std::round(gui::ParseLeadingReal(ToStd(m_lEdit->text())).value_or(0.0));
  // checkedId() is -1 with nothing checked, and the old kind then stays. Id 1031 gives kind 2.
  if (m_kinds->checkedId() >= 1029) m_WindSpeedKind = m_kinds->checkedId() - 1029;
  accept();
}

int CDlgDetail::exec() {
  OnInitDialog();
  return QDialog::exec();
}

}  // namespace tg::tools
