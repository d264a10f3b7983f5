// CDlgToolDesignSiteRatioEdit: "Design site & Speed up ratio - Edit ratio"
// (336), the three ratio values of one wind direction. The caller hands it a
// copy of the direction's row and takes the row back after OK. Enter is OK
// and Esc cancels here, as in any plain dialog.
#pragma once

#include <QDialog>

#include "gui/foundation/core/model/design_wind_speed_result.h"

class QLineEdit;

namespace tg::designsite {

class CDlgToolDesignSiteRatioEdit : public QDialog {
  Q_OBJECT

 public:
  explicit CDlgToolDesignSiteRatioEdit(QWidget* parent = nullptr);

  // The direction being edited; set before OnInitDialog, read after OK.
  tg::gui::DesignWsRow row;

  // Shows WINDDIR, Etv, yaw and Ets in 1000-1003.
  void OnInitDialog();
  // Reads the four texts back (text that is not a number reads 0) and
  // accepts; the row's other columns stay.
  void OnOkClicked();
  // OnInitDialog, then the modal run; the result code.
  int DoModal();

 private:
  QLineEdit* m_fields[4] = {};
};

}  // namespace tg::designsite
