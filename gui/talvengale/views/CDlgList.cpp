/*
 * Shows the parameter rows of a recurrence result in a read-only table and hands them on as
 * clipboard text or a csv file. The constructor creates the buttons and the table, derives the
 * window size from the column widths, then fills and places the table. Both outputs read the
 * table's cells back through one text builder, so they carry the texts as shown. No layout object
 * is used: positions are computed by hand and the table is placed again on each resize.
 */
#include "gui/talvengale/views/CDlgList.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::views {

int ListGetItemCount(const QTableWidget* list) { return list ? list->rowCount() : 0; }

// A null window is ignored, and a negative width or height becomes 0; a rectangle 50 wide and -5
// high gives a window of 50 by 0.
void MoveWindowToRect(QWidget* window, const QRect& rc) {
  if (!window) return;
  window->setGeometry(rc.left(), rc.top(), std::max(0, rc.width()), std::max(0, rc.height()));
}

CDlgList::CDlgList(const FreqRecurrence& recurrence, ViewServices services, QWidget* parent)
    : QDialog(parent), m_Recurrence(recurrence), m_services(std::move(services)) {
  setObjectName("134");
  setWindowTitle(tr("List"));
  // Closing only hides the dialog; the object lives on until its owner or parent deletes it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setSizeGripEnabled(true);

  m_copy = new QPushButton(tr("&Clipboard copy"), this);
  m_copy->setObjectName("1014");
  m_export = new QPushButton(tr("&Export csv file..."), this);
  m_export->setObjectName("1015");
  // Both buttons get the wider of the two widths, so neither label is cut. With a width of 120 the
  // second button starts at 10 + 120 + 6 = 136.
  const int buttonWidth = std::max(m_copy->sizeHint().width(), m_export->sizeHint().width());
  const int buttonHeight = m_copy->sizeHint().height();
  m_copy->setGeometry(10, 7, buttonWidth, buttonHeight);
  m_export->setGeometry(10 + buttonWidth + 6, 7, buttonWidth, buttonHeight);
  connect(m_copy, &QPushButton::clicked, this, &CDlgList::OnClipboardCopy);
  connect(m_export, &QPushButton::clicked, this, &CDlgList::OnExportCsv);

  m_list = new QTableWidget(this);
  m_list->setObjectName("1023");
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->verticalHeader()->setVisible(false);
  const auto& headings = ParameterListHeadings();
  m_list->setColumnCount(static_cast<int>(headings.size()));
  QStringList labels;
  for (const auto& h : headings) labels << QString::fromStdString(h);
  m_list->setHorizontalHeaderLabels(labels);
  m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Columns sized for a sample text: thirty characters for the label, ten
  // for each value.
  const QFontMetrics fm(m_list->font());
  const int border = 12 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  int total = 0;
  for (int c = 0; c < m_list->columnCount(); ++c) {
    const int w =
        fm.horizontalAdvance(c == 0 ? "123456789012345678901234567890" : "1234567890") + border;
    m_list->setColumnWidth(c, w);
    total += w;
  }

  // Width of every column plus frame and scroll bar, centred in the work
  // area or spanning it when it is narrower.
  const int frame = 2 * m_list->frameWidth() +
                    4 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int W = total + frame;
  // QRect::bottom() is the last row inside the rectangle, hence the + 1: a button 25 high at y = 7
  // has bottom() 31 and ends at 32.
  const int buttonBottom = m_copy->geometry().bottom() + 1;
  const int rowHeight = m_list->verticalHeader()->defaultSectionSize();
  const int H =
      3 * m_list->frameWidth() + m_list->horizontalHeader()->sizeHint().height() + rowHeight;
  // At the smallest size both buttons, the heading and one row still fit.
  setMinimumSize(m_export->geometry().right() + 1 + 10, buttonBottom + 2 + H);
  // Used only when no screen can be found.
  QRect area(0, 0, 1024, 768);
  if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  const int height = std::max(minimumHeight(), 306 * 2);
  // With an area 1920 wide and W = 1500 the window starts 210 from the left edge; with an area
  // 1280 wide it takes all 1280.
  if (area.width() < W)
    setGeometry(area.left(), area.top() + 40, area.width(), height);
  else
    setGeometry(area.left() + (area.width() - W) / 2, area.top() + 40, W, height);

  FillList();
  // A hidden widget gets its resize event only when shown, so the table is placed here once by
  // hand. The buttons must exist by then.
  PlaceList();
}

void CDlgList::FillList() {
  // Dropping the rows first deletes their old items, so the list can be filled again.
  m_list->setRowCount(0);
  const std::size_t rows = m_Recurrence.settings.rows.size();
  m_list->setRowCount(static_cast<int>(rows));
  for (std::size_t i = 0; i < rows; ++i) {
    const std::vector<std::string> texts = ParameterListRow(m_Recurrence, i);
    for (std::size_t c = 0; c < texts.size(); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(texts[c]));
      // Each cell carries the index of its settings row.
      item->setData(Qt::UserRole, static_cast<int>(i));
      m_list->setItem(static_cast<int>(i), static_cast<int>(c), item);
    }
  }
}

void CDlgList::PlaceList() {
  // The same 2 pixel gap as in the minimum size; change both together.
  const int top = m_copy->geometry().bottom() + 1 + 2;
  m_list->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CDlgList::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceList();
}

void CDlgList::keyPressEvent(QKeyEvent* event) {
  // Copies all rows, whatever is selected. Only the Control bit is tested, so Ctrl+Shift+C copies
  // too. Other keys must reach QDialog, which handles Escape and Return.
  if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier)) {
    OnClipboardCopy();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

std::string CDlgList::BuildListText(const std::string& lineEnd) const {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < ListGetItemCount(m_list); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < m_list->columnCount(); ++c) {
      const QTableWidgetItem* item = m_list->item(r, c);
      // A cell without an item gives an empty text, so later columns keep their place.
      row.push_back(item ? item->text().toStdString() : std::string());
    }
    rows.push_back(std::move(row));
  }
  // The qualified name is needed: the member of the same name hides the free function.
  return tg::views::BuildListText(rows, lineEnd);
}

void CDlgList::OnClipboardCopy() {
  // Must come before the wait cursor, which dereferences the service.
  if (!m_services.ui) return;
  tg::gui::WaitCursor wait(*m_services.ui);
  const std::string text = BuildListText("\r\n");
  // An empty text leaves the clipboard as it was.
  if (!text.empty()) m_services.ui->SetClipboardText(text);
}

void CDlgList::OnExportCsv() {
  ExportCsvText(m_services, BuildListText("\n"), "Export csv file");
}

}  // namespace tg::views
