/*
 * Moves two flags between a copy of the settings and two check boxes: exec() loads the boxes
 * before the modal loop starts, and OnOK stores them and closes the dialog.
 */
#include "tools/comparetpd/CDlgDetail.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tg::comparetpd {

CDlgDetail::CDlgDetail(QWidget* parent) : CDlgOkCancel(parent) {
  setObjectName(QStringLiteral("132"));
  setWindowTitle(tr("Detail"));
  auto* box =
      new QGroupBox(tr("Consideration of the deflection angle of the wind direction"), this);
  m_reference = gui::Named(new QCheckBox(tr("Reference site"), box), 1061);
  m_prediction = gui::Named(new QCheckBox(tr("Prediction site"), box), 1062);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(m_reference);
  boxLayout->addWidget(m_prediction);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // Both buttons already exist and are connected by the base class constructor; here they only get
  // their place.
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(buttons);
}

void CDlgDetail::OnInitDialog() {
  m_reference->setChecked(m_Settings.is_df_ref);
  m_prediction->setChecked(m_Settings.is_df_pred);
}

void CDlgDetail::OnOK() {
  // The flags are written on OK alone, so after Cancel m_Settings still holds what the caller put
  // in.
  m_Settings.is_df_ref = m_reference->isChecked();
  m_Settings.is_df_pred = m_prediction->isChecked();
  EndOk();
}

int CDlgDetail::exec() {
  OnInitDialog();
  return QDialog::exec();
}

}  // namespace tg::comparetpd
