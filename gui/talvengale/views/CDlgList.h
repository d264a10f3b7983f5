// The parameter list: one row per design site with the recurrence wind
// speeds of the real and the flat terrain, their standard deviations, the
// design direction and the topographic multipliers, copied from the
// document when the list opens. Modeless; copies its text to the clipboard
// (button or Ctrl+C) and exports it as CSV.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "gui/talvengale/views/ViewServices.h"
#include "gui/talvengale/views/core/freq_ws_data.h"

class QPushButton;
class QTableWidget;
class QWidget;

namespace tg::views {

// The number of rows of a list.
int ListGetItemCount(const QTableWidget* list);
// Moves and sizes a window to the rectangle (left, top, right, bottom).
void MoveWindowToRect(QWidget* window, const QRect& rc);

class CDlgList : public QDialog {
  Q_OBJECT

 public:
  CDlgList(const FreqRecurrence& recurrence, ViewServices services, QWidget* parent = nullptr);

  // Ctrl+C and button 1014: the list's text, CR LF line ends, on the clipboard.
  void OnClipboardCopy();
  // Button 1015: the list's text into a CSV file the person names.
  void OnExportCsv();
  // The list's text: quoted headings, then per row the quoted label and ten
  // values; every line ends in `lineEnd`.
  std::string BuildListText(const std::string& lineEnd) const;

  QTableWidget* list() const { return m_list; }
  const FreqRecurrence& recurrence() const { return m_Recurrence; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillList();
  void PlaceList();

  FreqRecurrence m_Recurrence;
  ViewServices m_services;
  QPushButton* m_copy = nullptr;
  QPushButton* m_export = nullptr;
  QTableWidget* m_list = nullptr;
};

}  // namespace tg::views
