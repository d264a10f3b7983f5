/*
 * Supplies the frame on which the option dialogs build. A derived constructor adds its rows to the
 * grid and then calls FinishLayout, which puts grid and buttons into the dialog. Save goes through
 * OnSave to the derived ReadFields, which uses ValueOf to turn texts into numbers.
 */
#include "gui/talvengale/cases/COptionDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/qt/dialog_controls.h"
#include "gui/talvengale/cases/core/case_options.h"

namespace tg::cases {

COptionDialog::COptionDialog(tg::gui::UiService& ui, int resourceId, const QString& title,
                             bool asks, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_asks(asks) {
  setObjectName(QString::number(resourceId));
  setWindowTitle(title);
  // The grid has no parent until FinishLayout adds it to the dialog's layout.
  m_form = new QGridLayout;
}

QLineEdit* COptionDialog::AddNumberRow(int id, const QString& label, double value,
                                       const QString& unit) {
  // Appends below whatever the grid holds, including rows a dialog placed through form().
  const int row = m_form->rowCount();
  auto* edit = tg::gui::Named(new QLineEdit(QString::fromStdString(OptionText(value)), this), id);
  m_form->addWidget(new QLabel(label, this), row, 0);
  m_form->addWidget(edit, row, 1);
  if (!unit.isEmpty()) m_form->addWidget(new QLabel(unit, this), row, 2);
  return edit;
}

void COptionDialog::FinishLayout() {
  auto* save = tg::gui::Button(tr("&Save"), 1009, this);
  auto* cancel = tg::gui::Button(tr("&Cancel"), 1010, this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(m_form);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, &COptionDialog::OnSave);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

double COptionDialog::ValueOf(const QLineEdit* edit) {
  return OptionValue(edit->text().toStdString());
}

void COptionDialog::OnSave() {
  // Reading comes before the question, so after a No the dialog stays open with its values already
  // changed; callers use them only once exec() reports Accepted.
  ReadFields();
  if (m_asks && m_ui.ShowMessage(kResultsDeletedQuestion, tg::gui::MessageButtons::YesNo,
                                 tg::gui::MessageIcon::Question) != tg::gui::MessageAnswer::Yes)
    return;
  accept();
}

}  // namespace tg::cases
