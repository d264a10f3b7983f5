// CDlgDetail (dialog 131, "Detail"): the value L and the kind of wind speed
// of a composition run, edited on a copy that the caller takes back on OK.
#pragma once

#include <QDialog>

class QButtonGroup;
class QLineEdit;

namespace tg::tools {

class CDlgDetail : public QDialog {
  Q_OBJECT

 public:
  explicit CDlgDetail(QWidget* parent = nullptr);

  // Fill before exec(); read after an accepted exec().
  double m_L = 100.0;
  int m_WindSpeedKind = 5;  // 0..5: ymxg, ymxgAve, ymx, ymxAve, con_ymx, con_ymxAve
  double m_MovingAverageRange = 1.0;

  // Shows the copy in the controls; exec() does this first.
  void OnInitDialog();
  // L rounded half away from zero to a whole number, the checked kind.
  void OnOK();

  int exec() override;

 private:
  QLineEdit* m_lEdit = nullptr;     // 1001
  QButtonGroup* m_kinds = nullptr;  // 1029 .. 1034
};

}  // namespace tg::tools
