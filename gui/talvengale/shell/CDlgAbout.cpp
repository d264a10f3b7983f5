/*
 * Lays out an icon, one version line and an OK button. The line comes from AboutVersionText, fed
 * with the translated program text and three numbers, and is kept only in its label, from which
 * versionText reads it back.
 */
#include "gui/talvengale/shell/CDlgAbout.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/talvengale/shell/core/shell_texts.h"

namespace tg::shell {

CDlgAbout::CDlgAbout(QWidget* parent)
    : CDlgAbout(TALVENGALE_VERSION_MAJOR, TALVENGALE_VERSION_MINOR, TALVENGALE_VERSION_PATCH,
                parent) {}

CDlgAbout::CDlgAbout(int major, int minor, int third, QWidget* parent) : QDialog(parent) {
  setObjectName("100");
  setWindowTitle(tr("About TALVEN Gale"));
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  auto* version = new QLabel(this);
  // versionText finds the label by this object name, so both places must change together.
  version->setObjectName("version");
  version->setText(QString::fromStdString(
      AboutVersionText(tr("TALVEN Gale, Version 1.0").toStdString(), major, minor, third)));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // Made without a parent; adding it to the dialog's layout below hands over its ownership.
  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->addWidget(version);
  row->addLayout(texts, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

QString CDlgAbout::versionText() const { return findChild<QLabel*>("version")->text(); }

}  // namespace tg::shell
