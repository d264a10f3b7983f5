/*
 * Helpers that apply the core's menu tidy to a QMenu, reduce a view's selection to row numbers,
 * select a printer by name and fill clipboard data, with null pointers accepted wherever a pointer
 * is passed in.
 */
#include "gui/foundation/qt/UiUtilities.h"

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "gui/foundation/core/kit/menus_and_file_dialogs.h"

namespace tg::gui {

void RemoveEmptyMenuItems(QMenu* menu) {
  if (!menu) return;
  // A snapshot: the indices to remove refer to this list and stay right while the menu shrinks.
  const QList<QAction*> actions = menu->actions();
  std::vector<bool> has_text;
  for (const QAction* a : actions) has_text.push_back(!a->isSeparator() && !a->text().isEmpty());
  for (const std::size_t i : EmptyMenuItemsToRemove(has_text)) {
    QAction* a = actions[static_cast<qsizetype>(i)];
    menu->removeAction(a);
    // removeAction only detaches. An action owned by something else may be in use elsewhere, so
    // only the menu's own are deleted.
    if (a->parent() == menu) a->deleteLater();
  }
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator() && !a->text().isEmpty() && a->menu()) RemoveEmptyMenuItems(a->menu());
  }
}

std::vector<int> GetSelectedListItems(const QAbstractItemView* view) {
  std::vector<int> rows;
  if (!view || !view->selectionModel()) return rows;
  // Lists cells, not rows: a selected row of three columns can appear three times. Sorting brings
  // the repeats together for unique.
  for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
    rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

bool GetPrinterDevMode(const QString& name, QPrinter& printer) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  // Tested before `printer` is touched, so a failure leaves it as it was.
  if (name.isEmpty() || info.isNull()) return false;
  printer.setPrinterName(info.printerName());
  return true;
}

QString GetDeviceNameFromDevNames(const QPrinter* printer) {
  return printer ? printer->printerName() : QString();
}

bool CopyTextToClipboard(const QString& text, QMimeData* data) {
  if (!data) return false;
  // Replaces only the text; other formats already in `data` stay.
  data->setText(text);
  return true;
}

}  // namespace tg::gui
