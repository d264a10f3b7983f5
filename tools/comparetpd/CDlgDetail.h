// CDlgDetail (dialog 132, "Detail"): whether the deflection angle of the wind
// direction is considered at the reference site and at the prediction sites.
// Works on a copy of the settings that the caller takes back after OK.
#pragma once

#include "tools/comparetpd/CDlgOkCancel.h"
#include "tools/comparetpd/compare_settings.h"

class QCheckBox;

namespace tg::comparetpd {

class CDlgDetail : public CDlgOkCancel {
  Q_OBJECT

 public:
  explicit CDlgDetail(QWidget* parent = nullptr);

  CompareSettings m_Settings;  // filled before exec()
  const CompareSettings& GetCompareSettings() const { return m_Settings; }

  // Ticks the boxes from the flags; exec() does this first.
  void OnInitDialog();
  // The flags from the boxes; the other fields stay.
  void OnOK() override;

  int exec() override;

 private:
  QCheckBox* m_reference = nullptr;   // 1061
  QCheckBox* m_prediction = nullptr;  // 1062
};

}  // namespace tg::comparetpd
