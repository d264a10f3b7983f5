// CDlgEditOptionZ0: the modal dialog "Option - Reference roughness" (327).
// The roughness classes are listed with their Z0 and name; "↓↓↓" or a
// double click takes the selected row as the case's reference roughness.
// Save asks before it accepts.
#pragma once

#include <vector>

#include "gui/foundation/core/model/roughness_table.h"
#include "gui/talvengale/cases/COptionDialog.h"
#include "gui/talvengale/cases/core/case_options.h"

class QPushButton;
class QTableWidget;

namespace tg::cases {

class CDlgEditOptionZ0 : public COptionDialog {
  Q_OBJECT

 public:
  CDlgEditOptionZ0(tg::gui::UiService& ui, const RoughnessValues& values,
                   std::vector<tg::gui::RoughnessClass> table, QWidget* parent = nullptr);
  // The chosen class and Z0.
  const RoughnessValues& GetRoughnessResult() const { return m_values; }

  // "↓↓↓" (1048) and a double click: the selected row becomes the chosen
  // one; without a selected row the Z0 field empties and the button is
  // disabled.
  void TakeSelectedRow();

 protected:
  void ReadFields() override {}

 private:
  RoughnessValues m_values;
  std::vector<tg::gui::RoughnessClass> m_table;
  QTableWidget* m_list = nullptr;
  QPushButton* m_take = nullptr;
  QLineEdit* m_z0 = nullptr;
};

}  // namespace tg::cases
