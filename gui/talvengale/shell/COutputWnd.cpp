/*
 * Appends text to the log list line by line and moves the scroll position itself. For each line
 * the new top row is worked out from the old top row, the row count and the number of rows that
 * fit.
 */
#include "gui/talvengale/shell/COutputWnd.h"

#include <QScrollBar>
#include <QTabWidget>

#include "gui/talvengale/shell/COutputList.h"
#include "gui/talvengale/shell/core/shell_texts.h"

namespace tg::shell {

COutputWnd::COutputWnd(tg::gui::UiService& ui, QWidget* parent)
    : QDockWidget(tr("Output"), parent) {
  setObjectName("149");
  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName("1");
  m_tabs->setDocumentMode(true);
  m_tabs->setTabPosition(QTabWidget::South);
  m_list = new COutputList(ui, m_tabs);
  m_tabs->addTab(m_list, tr("Log"));
  setWidget(m_tabs);
}

void COutputWnd::Clear() { m_list->clear(); }

void COutputWnd::AddLine(const QString& text) {
  for (const std::string& line : OutputLines(text.toStdString())) {
    QScrollBar* bar = m_list->verticalScrollBar();
    // The list scrolls per item, so this value is a row index; it is read before the new row can
    // change it.
    const int top = bar->value();
    m_list->addItem(QString::fromStdString(line));
    const int count = m_list->count();
    if (count <= 0) continue;
    const int rowHeight = m_list->sizeHintForRow(0);
    // Whole rows only: a 200 pixel viewport with 16 pixel rows gives 12. An unknown row height
    // gives 0 instead of a division by zero.
    const int visible = rowHeight > 0 ? m_list->viewport()->height() / rowHeight : 0;
    const int newTop = TopIndexAfterAppend(top, count, visible);
    if (newTop != top) {
      // The scroll bar's range follows the new row only after a layout pass.
      bar->setMaximum(std::max(bar->maximum(), newTop));
      bar->setValue(newTop);
    }
  }
}

}  // namespace tg::shell
