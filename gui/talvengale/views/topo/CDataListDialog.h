// The child of the wind-speed class view that lists one design site's
// classes: a report list (1023) over the whole widget with the right-aligned
// columns "Class (m/s)" (the class's lower bound), "Num." (its 10-minute
// records) and "Ratio (%)" (their share), one line per class and the total
// line.
#pragma once

#include <QWidget>
#include <vector>

#include "gui/foundation/core/model/case_model.h"

class QTableWidget;

namespace tg::views {

class CDataListDialog : public QWidget {
  Q_OBJECT

 public:
  explicit CDataListDialog(QWidget* parent = nullptr);

  // The three columns, each the width of "1234567890" and twelve border widths.
  void SetupClassColumns();
  // Takes the selection and a copy of the records.
  void SetRecords(int selection, const std::vector<tg::gui::WsClassCaseRecord>& records);
  // Lists the selected record's rows and its total line; nothing when the
  // selection names no record.
  void RefillClassList();
  // The selected record, or null.
  const tg::gui::WsClassCaseRecord* SelectedRecord() const;

  QTableWidget* list() const { return m_list; }
  int m_nSelSite = -1;

 private:
  void AddClassRow(int position, int itemData, const tg::gui::WsClassRow& row);

  QTableWidget* m_list = nullptr;
  std::vector<tg::gui::WsClassCaseRecord> m_records;
};

}  // namespace tg::views
