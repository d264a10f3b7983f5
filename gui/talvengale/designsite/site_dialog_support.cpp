#include "gui/talvengale/designsite/site_dialog_support.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include "gui/talvengale/designsite/core/site_list_rules.h"

namespace tg::designsite {

void SiteDialogBase::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

QPushButton* MakeButton(const QString& text, int id, QWidget* parent) {
  auto* button = Named(new QPushButton(text, parent), id);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

QTreeWidget* MakeReportList(int id, const QStringList& headings, const QStringList& samples,
                            QWidget* parent) {
  auto* list = Named(new QTreeWidget(parent), id);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setHeaderLabels(headings);
  list->header()->setStretchLastSection(false);
  list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The selection keeps its highlight when the list loses the focus.
  QPalette palette = list->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  list->setPalette(palette);
  const QFontMetrics metrics(list->font());
  constexpr int kBorder = 1;
  for (int c = 0; c < samples.size(); ++c)
    list->setColumnWidth(c, metrics.horizontalAdvance(samples[c]) + 12 * kBorder);
  return list;
}

QTreeWidget* MakeSiteList(QWidget* parent) {
  QTreeWidget* list = MakeReportList(1023, {"No.", "Site name", "Latitude", "Longitude", "Height"},
                                     {"12345", "123456789012345678901234567890", "123456789012345",
                                      "123456789012345", "123456789012"},
                                     parent);
  // Wide enough to show every column without scrolling.
  int width = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < list->columnCount(); ++c) width += list->columnWidth(c);
  list->setMinimumWidth(width);
  return list;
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

}  // namespace tg::designsite
