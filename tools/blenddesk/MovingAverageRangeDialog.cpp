/*
 * Lets the user edit one number: exec() writes m_MovingAverageRange into the text field, OK parses
 * the text back into the member and closes, and Cancel leaves the member as it was.
 */
#include "tools/blenddesk/MovingAverageRangeDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/blenddesk/case_choice_and_messages.h"

namespace tg::tools {

using namespace blenddesk_dialog;

CDlgDetail2::CDlgDetail2(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("135"));
  setWindowTitle(tr("Detail"));
  auto* box = new QGroupBox(tr("Design target direction of the wind"), this);
  m_umEdit = Named(new QLineEdit(box), 1001);
  auto* boxLayout = new QHBoxLayout(box);
  boxLayout->addWidget(new QLabel(tr("Moving average range"), box));
  boxLayout->addWidget(new QLabel(tr("Um"), box));
  boxLayout->addWidget(m_umEdit);
  boxLayout->addWidget(new QLabel(tr("m/s"), box));
  auto* ok = Button(tr("OK"), 1, this);
  // Pressing Enter in the edit field then acts as OK.
  ok->setDefault(true);
  auto* cancel = Button(tr("&Cancel"), 2, this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &CDlgDetail2::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgDetail2::OnInitDialog() {
  m_umEdit->setText(FromStd(gui::FormatReal(8, false, m_MovingAverageRange)));
}

void CDlgDetail2::OnOK() {
  // Text that starts with no number, an empty field included, gives 0 and still closes the dialog
  // as accepted.
  m_MovingAverageRange = gui::ParseLeadingReal(ToStd(m_umEdit->text())).value_or(0.0);
  accept();
}

int CDlgDetail2::exec() {
  // Done here and not in the constructor, because the caller fills the member between construction
  // and exec().
  OnInitDialog();
  return QDialog::exec();
}

}  // namespace tg::tools
