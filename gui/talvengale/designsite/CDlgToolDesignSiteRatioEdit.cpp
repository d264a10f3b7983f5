/*
 * Shows four values of one ratio row as text and parses them back into the same row on OK. The
 * order WINDDIR, Etv, yaw, Ets is written out in the labels, in OnInitDialog and in OnOkClicked,
 * and has to agree in all three. DoModal fills the fields from `row`, so `row` must be set before
 * it; Cancel leaves `row` untouched.
 */
#include "gui/talvengale/designsite/CDlgToolDesignSiteRatioEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/talvengale/designsite/core/site_list_rules.h"
#include "gui/talvengale/designsite/site_dialog_support.h"

namespace tg::designsite {

CDlgToolDesignSiteRatioEdit::CDlgToolDesignSiteRatioEdit(QWidget* parent) : QDialog(parent) {
  setObjectName("336");
  setWindowTitle(tr("Design site & Speed up ratio - Edit ratio"));
  auto* grid = new QGridLayout(this);
  const char* labels[4] = {"Direction", "EtV", "Yaw", "EtS"};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(tr(labels[i]), this), i, 0);
    m_fields[i] = Named(new QLineEdit(this), 1000 + i);
    grid->addWidget(m_fields[i], i, 1);
  }
  // The direction identifies the row and cannot be typed over here.
  m_fields[0]->setReadOnly(true);
  auto* ok = Named(new QPushButton(tr("OK"), this), 1);
  auto* cancel = Named(new QPushButton(tr("キャンセル"), this), 2);
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 4, 0, 1, 2);
  connect(ok, &QPushButton::clicked, this, &CDlgToolDesignSiteRatioEdit::OnOkClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgToolDesignSiteRatioEdit::OnInitDialog() {
  const double values[4] = {row.WINDDIR, row.Etv, row.yaw, row.Ets};
  for (int i = 0; i < 4; ++i)
    m_fields[i]->setText(QString::fromStdString(FormatRatioValue(values[i])));
}

void CDlgToolDesignSiteRatioEdit::OnOkClicked() {
  // WINDDIR is parsed back from its displayed text like the other three, so it takes on the
  // precision of FormatRatioValue.
  double* targets[4] = {&row.WINDDIR, &row.Etv, &row.yaw, &row.Ets};
  for (int i = 0; i < 4; ++i) *targets[i] = FieldValue(m_fields[i]->text().toStdString());
  accept();
}

int CDlgToolDesignSiteRatioEdit::DoModal() {
  OnInitDialog();
  return exec();
}

}  // namespace tg::designsite
