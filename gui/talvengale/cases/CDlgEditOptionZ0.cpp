#include "gui/talvengale/cases/CDlgEditOptionZ0.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "gui/foundation/qt/dialog_controls.h"

namespace tg::cases {

CDlgEditOptionZ0::CDlgEditOptionZ0(tg::gui::UiService& ui, const RoughnessValues& values,
                                   std::vector<tg::gui::RoughnessClass> table, QWidget* parent)
    : COptionDialog(ui, 327, tr("Option - Reference roughness"), true, parent),
      m_values(values),
      m_table(std::move(table)) {
  m_list = tg::gui::ReportList(1023, {QStringLiteral("粗度長"), QStringLiteral("粗度区分")},
                               {QStringLiteral("1234567890"), QStringLiteral("1234567890")}, this);
  for (const tg::gui::RoughnessClass& row : m_table)
    new QTreeWidgetItem(
        m_list, {QString::fromStdString(OptionText(row.Z0)), QString::fromStdString(row.Class)});
  m_take = tg::gui::Button(QStringLiteral("↓↓↓"), 1048, this);
  m_z0 = tg::gui::Named(new QLineEdit(this), 1000);
  m_z0->setReadOnly(true);

  form()->addWidget(m_list, 0, 0, 1, 3);
  form()->addWidget(m_take, 1, 1);
  form()->addWidget(new QLabel(QStringLiteral("Z0"), this), 2, 0);
  form()->addWidget(m_z0, 2, 1);
  FinishLayout();

  if (m_list->topLevelItemCount() > 0 && m_values.classIndex >= 0 &&
      m_values.classIndex < m_list->topLevelItemCount())
    m_list->setCurrentItem(m_list->topLevelItem(m_values.classIndex));
  TakeSelectedRow();

  connect(m_take, &QPushButton::clicked, this, &CDlgEditOptionZ0::TakeSelectedRow);
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { TakeSelectedRow(); });
}

void CDlgEditOptionZ0::TakeSelectedRow() {
  const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
  const int row = selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.front());
  if (row >= 0 && row < static_cast<int>(m_table.size())) {
    const tg::gui::RoughnessClass& chosen = m_table[static_cast<std::size_t>(row)];
    m_values.classIndex = row;
    m_values.className = chosen.Class;
    m_values.Z0 = chosen.Z0;
    m_z0->setText(QString::fromStdString(OptionText(chosen.Z0)));
  } else {
    m_z0->clear();
  }
  m_take->setEnabled(!m_z0->text().isEmpty());
}

}  // namespace tg::cases
