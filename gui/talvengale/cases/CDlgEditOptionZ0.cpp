/*
 * Lets the user pick one roughness class from a table and keeps the pick in m_values. The
 * constructor fills the list, selects the stored class and runs TakeSelectedRow once; afterwards
 * the button and a double click run it again. Because each take writes m_values at once,
 * ReadFields has nothing to do, and Save returns the row last taken, not one that is merely
 * highlighted.
 */
#include "gui/talvengale/cases/CDlgEditOptionZ0.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "gui/foundation/qt/dialog_controls.h"

namespace tg::cases {

CDlgEditOptionZ0::CDlgEditOptionZ0(tg::gui::UiService& ui, const RoughnessValues& values,
                                   std::vector<tg::gui::RoughnessClass> table, QWidget* parent)
    : COptionDialog(ui, 327, tr("Option - Reference roughness"), true, parent),
      m_values(values),
      m_table(std::move(table)) {
  // The classes as a table of whole rows: Z0, then the class name, which
  // takes the rest of the width.
  m_list = tg::gui::Named(new QTableWidget(static_cast<int>(m_table.size()), 2, this), 1023);
  m_list->setHorizontalHeaderLabels({QStringLiteral("粗度長"), QStringLiteral("粗度区分")});
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->verticalHeader()->hide();
  m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_list->horizontalHeader()->setStretchLastSection(true);
  // Wide enough for ten digits in the list's font, plus 12 pixels of margin.
  m_list->setColumnWidth(
      0, QFontMetrics(m_list->font()).horizontalAdvance(QStringLiteral("1234567890")) + 12);
  // List row r shows m_table[r]; TakeSelectedRow and classIndex rely on this match, so sorting the
  // widget would break both.
  for (int r = 0; r < static_cast<int>(m_table.size()); ++r) {
    const tg::gui::RoughnessClass& row = m_table[static_cast<std::size_t>(r)];
    m_list->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(OptionText(row.Z0))));
    m_list->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(row.Class)));
  }
  m_list->setWordWrap(false);
  m_list->setMinimumWidth(560);
  m_take = tg::gui::Button(QStringLiteral("↓↓↓"), 1048, this);
  m_z0 = tg::gui::Named(new QLineEdit(this), 1000);
  m_z0->setReadOnly(true);

  form()->addWidget(m_list, 0, 0, 1, 3);
  form()->addWidget(m_take, 1, 1);
  form()->addWidget(new QLabel(QStringLiteral("Z0"), this), 2, 0);
  form()->addWidget(m_z0, 2, 1);
  FinishLayout();

  // An index outside the table, such as -1 or 12 with 12 classes, selects nothing.
  if (m_values.classIndex >= 0 && m_values.classIndex < m_list->rowCount())
    m_list->selectRow(m_values.classIndex);
  // Brings the Z0 field and the button into step with the initial selection. With a row selected,
  // the name and Z0 in m_values are replaced by the table's; without one, m_values stays as it was
  // passed in.
  TakeSelectedRow();

  connect(m_take, &QPushButton::clicked, this, &CDlgEditOptionZ0::TakeSelectedRow);
  connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { TakeSelectedRow(); });
}

void CDlgEditOptionZ0::TakeSelectedRow() {
  // Whole-row selection yields an item for each column, all of the same row, so the first is
  // enough.
  const QList<QTableWidgetItem*> selected = m_list->selectedItems();
  const int row = selected.isEmpty() ? -1 : selected.front()->row();
  if (row >= 0 && row < static_cast<int>(m_table.size())) {
    const tg::gui::RoughnessClass& chosen = m_table[static_cast<std::size_t>(row)];
    m_values.classIndex = row;
    m_values.className = chosen.Class;
    m_values.Z0 = chosen.Z0;
    m_z0->setText(QString::fromStdString(OptionText(chosen.Z0)));
  } else {
    m_z0->clear();
  }
  // The button follows the Z0 text; a double click does not go through it and works while it is
  // disabled.
  m_take->setEnabled(!m_z0->text().isEmpty());
}

}  // namespace tg::cases
