/*
 * Shows the class rows of one selected record in a read-only table. The columns are set up once;
 * after that SetRecords stores the selection and the records, and RefillClassList rebuilds the
 * table from them. SetRecords alone does not change what is on screen, so a refill has to follow
 * it.
 */
#include "gui/talvengale/views/topo/CDataListDialog.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/talvengale/views/topo/core/topo_tables.h"

namespace tg::views {
namespace {

// The border width the columns are measured with, pixels.
constexpr int kBorderWidth = 1;

}  // namespace

CDataListDialog::CDataListDialog(QWidget* parent) : QWidget(parent) {
  setObjectName("345");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_list = new QTableWidget(this);
  m_list->setObjectName("1023");
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->verticalHeader()->hide();
  // One text line a row, as a report list has it.
  m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
  layout->addWidget(m_list);
}

void CDataListDialog::SetupClassColumns() {
  const QStringList headings = {tr("Class (m/s)"), tr("Num."), tr("Ratio (%)")};
  m_list->setColumnCount(headings.size());
  m_list->setHorizontalHeaderLabels(headings);
  const int w = m_list->fontMetrics().horizontalAdvance("1234567890") + 12 * kBorderWidth;
  // A heading with its unit is wider than ten digits: its column grows to it.
  const QFontMetrics header = m_list->horizontalHeader()->fontMetrics();
  for (int c = 0; c < headings.size(); ++c) {
    // With ten digits 70 pixels wide, w is 82; a heading of 75 pixels with an average character of
    // 7 needs 75 + 12 + 14 = 101, so its column becomes 101.
    m_list->setColumnWidth(c, std::max(w, header.horizontalAdvance(headings[c]) +
                                              12 * kBorderWidth + 2 * header.averageCharWidth()));
    m_list->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
}

void CDataListDialog::SetRecords(int selection,
                                 const std::vector<tg::gui::WsClassCaseRecord>& records) {
  m_nSelSite = selection;
  // The list keeps its own copy, so the caller may change or drop its records afterwards.
  m_records = records;
}

const tg::gui::WsClassCaseRecord* CDataListDialog::SelectedRecord() const {
  // Covers -1 for no selection as well as an index left over from a longer list.
  if (m_nSelSite < 0 || m_nSelSite >= static_cast<int>(m_records.size())) return nullptr;
  return &m_records[static_cast<std::size_t>(m_nSelSite)];
}

void CDataListDialog::AddClassRow(int position, int itemData, const tg::gui::WsClassRow& row) {
  m_list->insertRow(position);
  const auto texts = ClassRowTexts(row);
  for (int c = 0; c < 3; ++c) {
    auto* item = new QTableWidgetItem(QString::fromStdString(texts[static_cast<std::size_t>(c)]));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every cell of a row carries the same number: the class index, or the class count on the
    // total line.
    item->setData(Qt::UserRole, itemData);
    m_list->setItem(position, c, item);
  }
}

void CDataListDialog::RefillClassList() {
  // The old rows go first, so a selection without a record leaves an empty list.
  m_list->setRowCount(0);
  const tg::gui::WsClassCaseRecord* r = SelectedRecord();
  if (!r) return;
  const int n = static_cast<int>(r->classes.size());
  m_list->setUpdatesEnabled(false);
  for (int i = 0; i < n; ++i) AddClassRow(i, i, r->classes[static_cast<std::size_t>(i)]);
  // The total follows the classes: with 20 classes they take rows 0 to 19 and the total row 20.
  AddClassRow(n, n, r->total);
  m_list->setUpdatesEnabled(true);
}

}  // namespace tg::views
