// CDlgDetail2 (dialog 135, "Detail"): the moving-average range Um of the
// direction average, edited on a copy that the caller takes back on OK.
#pragma once

#include <QDialog>

class QLineEdit;

namespace tg::tools {

class CDlgDetail2 : public QDialog {
  Q_OBJECT

 public:
  explicit CDlgDetail2(QWidget* parent = nullptr);

  // Fill before exec(); read after an accepted exec().
  double m_L = 100.0;
  int m_WindSpeedKind = 5;
  double m_MovingAverageRange = 1.0;  // Um, m/s

  // Shows Um (1.0 as "1.0", 2.25 as "2.25"); exec() does this first.
  void OnInitDialog();
  // Um = the leading number of the text, 0 when there is none.
  void OnOK();

  int exec() override;

 private:
  QLineEdit* m_umEdit = nullptr;  // 1001
};

}  // namespace tg::tools
