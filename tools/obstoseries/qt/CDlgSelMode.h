// CDlgSelMode: "Select Mode", the first dialog of ObsToSeries. "From
// &CD-ROM..." leads to the main dialog; "From &Folder..." stays disabled (a
// folder is chosen in the main dialog's drive list instead).
#pragma once

#include <QDialog>

namespace tg::obs {

class CDlgSelMode : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kFromCdRom = 1009;
  static constexpr int kFromFolder = 1010;

  explicit CDlgSelMode(QWidget* parent = nullptr);

  // Enter and Escape do nothing; the close box ends the dialog with 0.
  void accept() override {}
  void reject() override {}

 protected:
  void closeEvent(class QCloseEvent* event) override;
};

}  // namespace tg::obs
