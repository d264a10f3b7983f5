/*
 * Lays out the copy dialog and turns its fields into one record, m_result. The constructor stores
 * the source name at once; OnOK adds the destination and the results flag once the name has passed
 * CheckCopyName, and then accepts. Cancel leaves the destination as it was constructed, so the
 * record is complete only after an accepted dialog.
 */
#include "gui/talvengale/cases/CDlgEditCaseCopy.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text.h"
#include "gui/foundation/qt/dialog_controls.h"

namespace tg::cases {

using tg::gui::Named;

CDlgEditCaseCopy::CDlgEditCaseCopy(tg::gui::UiService& ui, std::string sourceName,
                                   std::vector<std::string> existingNames, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_existing(std::move(existingNames)) {
  setObjectName("334");
  setWindowTitle(tr("Case copy"));
  m_result.source = std::move(sourceName);

  // The text comes from m_result.source, because sourceName has been moved from by now and its
  // content is unspecified.
  auto* source =
      Named(new QLineEdit(QString::fromStdString(m_result.source), this), IDC_COPY_SOURCE);
  source->setReadOnly(true);
  m_destination = Named(new QLineEdit(this), IDC_COPY_DESTINATION);
  auto* options = new QGroupBox(tr("Copy Option"), this);
  auto* casefile = Named(new QCheckBox(tr("Casefile"), options), IDC_COPY_CASEFILE);
  // Ticked and locked: the user cannot leave the case file out, so OnOK does not read this box and
  // no member keeps it.
  casefile->setChecked(true);
  casefile->setEnabled(false);
  m_results = Named(new QCheckBox(tr("Calculation Result"), options), IDC_COPY_RESULTS);
  auto* optionLayout = new QVBoxLayout(options);
  optionLayout->addWidget(casefile);
  optionLayout->addWidget(m_results);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Source case"), this), 0, 0);
  grid->addWidget(source, 0, 1);
  grid->addWidget(new QLabel(tr("Destination case"), this), 1, 0);
  grid->addWidget(m_destination, 1, 1);
  auto* ok = tg::gui::Button(tr("&OK"), 1009, this);
  auto* cancel = tg::gui::Button(tr("&Cancel"), 1010, this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(options);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &CDlgEditCaseCopy::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgEditCaseCopy::OnOK() {
  const std::string name = tg::trim(m_destination->text().toStdString());
  // The trimmed name is what gets checked and stored: " B1 " is tested as "B1". A refusal returns
  // before m_result is touched and leaves the dialog open.
  if (const std::optional<Refusal> refusal = CheckCopyName(name, m_existing)) {
    tg::gui::RefuseAt(m_ui, m_destination, QString::fromStdString(refusal->message));
    return;
  }
  m_result.destination = name;
  m_result.copyResults = m_results->isChecked() ? 1 : 0;
  accept();
}

}  // namespace tg::cases
