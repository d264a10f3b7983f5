/*
 * Swallows the closing keys of the design-site dialogs and keeps each row of their site list tied
 * to a site index. The index is stored as user data in column 0, apart from the row's position:
 * FillSiteRow writes it, RowData reads it and RemoveSiteRow shifts it after a deletion.
 */
#include "gui/talvengale/designsite/site_dialog_support.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>

#include "gui/talvengale/designsite/core/site_list_rules.h"

namespace tg::designsite {

void SiteDialogBase::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // Returning without calling QDialog matters: its handler would press the default button on
      // Enter and reject the dialog on Esc.
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

QTreeWidget* MakeSiteList(QWidget* parent) {
  return ReportList(1023, {"No.", "Site name", "Latitude", "Longitude", "Height"},
                    {"12345", "123456789012345678901234567890", "123456789012345",
                     "123456789012345", "123456789012"},
                    parent);
}

void FillSiteRow(QTreeWidgetItem* row, int index, const tg::gui::DesignSite& site) {
  const auto texts = SiteRowTexts(index, site);
  for (int c = 0; c < 5; ++c)
    row->setText(c, QString::fromStdString(texts[static_cast<std::size_t>(c)]));
  row->setData(0, Qt::UserRole, index);
}

int RowData(const QTreeWidgetItem* row) { return row ? row->data(0, Qt::UserRole).toInt() : -1; }

int SelectedRow(const QTreeWidget* list) {
  int first = -1;
  for (const QTreeWidgetItem* item : list->selectedItems()) {
    const int position = list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
    // Selected items need not come in list order, so the smallest position wins: 3 and 1 give 1.
    if (position >= 0 && (first < 0 || position < first)) first = position;
  }
  return first < list->topLevelItemCount() ? first : -1;
}

void SelectRow(QTreeWidget* list, int position) {
  QTreeWidgetItem* item = list->topLevelItem(position);
  if (!item) return;
  list->setCurrentItem(item);
  item->setSelected(true);
  list->scrollToItem(item);
}

void RemoveSiteRow(QTreeWidget* list, int row, int k) {
  // Taking the item out passes its ownership to the caller, hence the delete.
  delete list->takeTopLevelItem(row);
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list->topLevelItem(i);
    const int data = RowData(item);
    if (data > k) {
      item->setData(0, Qt::UserRole, data - 1);
      // The old index equals the new one-based number: index 3 becomes 2 and shows "3".
      item->setText(0, QString::number(data));
    }
  }
  list->setFocus();
  list->clearSelection();
  const int rows = list->topLevelItemCount();
  // After the last of four rows goes, min(3, 2) selects row 2; an emptied list selects nothing.
  if (rows > 0) SelectRow(list, std::min(row, rows - 1));
}

}  // namespace tg::designsite
