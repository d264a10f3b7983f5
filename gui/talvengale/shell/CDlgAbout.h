// The About box: the program's name and version.
#pragma once

#include <QDialog>

namespace tg::shell {

class CDlgAbout : public QDialog {
  Q_OBJECT

 public:
  // The version's first three numbers; the build's own by default.
  explicit CDlgAbout(QWidget* parent = nullptr);
  CDlgAbout(int major, int minor, int third, QWidget* parent = nullptr);

  // The version line as shown.
  QString versionText() const;
};

}  // namespace tg::shell
