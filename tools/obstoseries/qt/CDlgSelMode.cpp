/*
 * Asks for the data source and ends exec() with the id of the clicked button, which is also its
 * object name; main() opens the main dialog for kFromCdRom alone.
 */
#include "tools/obstoseries/qt/CDlgSelMode.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace tg::obs {

CDlgSelMode::CDlgSelMode(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("131"));
  setWindowTitle(tr("Select Mode"));
  auto* cdRom = new QPushButton(tr("From &CD-ROM..."), this);
  cdRom->setObjectName(QString::number(kFromCdRom));
  cdRom->setAutoDefault(false);
  auto* folder = new QPushButton(tr("From &Folder..."), this);
  folder->setObjectName(QString::number(kFromFolder));
  folder->setAutoDefault(false);
  folder->setEnabled(false);
  connect(cdRom, &QPushButton::clicked, this, [this] { done(kFromCdRom); });
  connect(folder, &QPushButton::clicked, this, [this] { done(kFromFolder); });
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(cdRom);
  layout->addWidget(folder);
}

// QDialog's own handler would call the empty reject() and leave the dialog open, so done() ends it
// here.
void CDlgSelMode::closeEvent(QCloseEvent* event) {
  event->accept();
  done(QDialog::Rejected);
}

}  // namespace tg::obs
