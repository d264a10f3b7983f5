// CAboutDlg: the About box of the tool programs, "バージョン情報 <program>",
// with the program icon, "<program>, Version 1.0" and an OK button. A main
// dialog offers it through an entry of its context menu (AddAboutAction).
#pragma once

#include <QDialog>
#include <QString>

class QAction;

namespace tg::tools {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(const QString& programName, QWidget* parent = nullptr);

  // Adds "バージョン情報 <program>(&A)..." to `dialog`'s context menu; the
  // entry opens the About box. Returns the entry.
  static QAction* AddAboutAction(QWidget* dialog, const QString& programName);
};

}  // namespace tg::tools
