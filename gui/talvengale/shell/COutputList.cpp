/*
 * Sets up the log list and its right-click menu. The list builds no menu itself: a factory set
 * from outside supplies one on each request, and without a factory, or with a null menu, nothing
 * opens.
 */
#include "gui/talvengale/shell/COutputList.h"

#include <QContextMenuEvent>
#include <QDockWidget>
#include <QMenu>

#include "gui/foundation/core/kit/ui_service.h"

namespace tg::shell {

COutputList::COutputList(tg::gui::UiService& ui, QWidget* parent) : QListWidget(parent), m_ui(ui) {
  setObjectName("2");
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setUniformItemSizes(true);
}

void COutputList::OnEditCopy() { m_ui.ShowMessage("Copy output"); }

void COutputList::OnEditClear() { m_ui.ShowMessage("Clear output"); }

void COutputList::OnViewOutput() {
  // The tab widget lies between the list and its dock, so the parent chain is climbed until a dock
  // turns up; outside a dock nothing happens.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* dock = qobject_cast<QDockWidget*>(w)) {
      dock->hide();
      return;
    }
  }
}

void COutputList::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_menuFactory) return;
  QMenu* menu = m_menuFactory(this);
  if (!menu) return;
  // popup() returns at once, so the menu has to delete itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
  setFocus();
}

}  // namespace tg::shell
