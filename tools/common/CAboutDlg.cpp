/*
 * Builds a small modal box with the program's icon and version text, and hooks it into another
 * window's context menu. The menu entry creates a new box each time it is triggered.
 */
#include "tools/common/CAboutDlg.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace tg::tools {

CAboutDlg::CAboutDlg(const QString& programName, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("100"));
  setWindowTitle(QStringLiteral("バージョン情報 %1").arg(programName));
  auto* icon = new QLabel(this);
  // Without an application icon the style's computer icon stands in, so the label is not left
  // blank.
  QIcon programIcon = QApplication::windowIcon();
  if (programIcon.isNull()) programIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
  icon->setPixmap(programIcon.pixmap(32, 32));
  auto* text = new QLabel(tr("%1, Version 1.0").arg(programName), this);
  text->setObjectName(QStringLiteral("version"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

QAction* CAboutDlg::AddAboutAction(QWidget* dialog, const QString& programName) {
  auto* action = new QAction(QStringLiteral("バージョン情報 %1(&A)...").arg(programName), dialog);
  action->setObjectName(QStringLiteral("about"));
  // With this policy Qt builds the context menu from the widget's own actions, so adding the
  // action is enough.
  dialog->setContextMenuPolicy(Qt::ActionsContextMenu);
  dialog->addAction(action);
  // The name is captured by value because the entry outlives this call. Naming dialog as the
  // context object ends the connection with it.
  QObject::connect(action, &QAction::triggered, dialog, [dialog, programName] {
    CAboutDlg about(programName, dialog);
    about.exec();
  });
  return action;
}

}  // namespace tg::tools
