/*
 * Moves one site between the public member `site` and the widgets. OnInitDialog fills the fields
 * and the table from it, and OnOkClicked reads the name, position and height back. Ratio rows go
 * another way: OnEditRatio puts each accepted row into `site` at once, before OK. `site` may
 * therefore be changed even after Cancel, and a caller should take it only when the run returns
 * Accepted.
 */
#include "gui/talvengale/designsite/CDlgToolDesignSiteRatio.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/text.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteRatioEdit.h"
#include "gui/talvengale/designsite/core/site_list_rules.h"

namespace tg::designsite {

CDlgToolDesignSiteRatio::CDlgToolDesignSiteRatio(tg::gui::UiService& ui, QWidget* parent)
    : SiteDialogBase(parent), m_ui(ui) {
  setObjectName("335");
  m_caption = tr("Design site & Speed up ratio");
  setWindowTitle(m_caption);
  auto* grid = new QGridLayout;
  m_name = Named(new QLineEdit(this), 1000);
  grid->addWidget(new QLabel(tr("Site name"), this), 0, 0);
  grid->addWidget(m_name, 0, 1, 1, 6);
  const char* signs[3] = {"°", "′", "″"};
  const char* rows[2] = {"Latitude", "Longitude"};
  for (int r = 0; r < 2; ++r) {
    grid->addWidget(new QLabel(tr(rows[r]), this), r + 1, 0);
    for (int i = 0; i < 3; ++i) {
      // One formula gives the array slot, the id and the place in the grid. For the longitude
      // seconds, r = 1 and i = 2 give slot 5, id 1007 and column 5, with the sign label 1076 in
      // column 6. OnInitDialog and OnOkClicked depend on this slot order.
      m_position[r * 3 + i] = Named(new QLineEdit(this), 1002 + r * 3 + i);
      grid->addWidget(m_position[r * 3 + i], r + 1, 1 + 2 * i);
      grid->addWidget(Named(new QLabel(QString::fromUtf8(signs[i]), this), 1071 + r * 3 + i), r + 1,
                      2 + 2 * i);
    }
  }
  m_height = Named(new QLineEdit(this), 1011);
  grid->addWidget(new QLabel(tr("Height"), this), 3, 0);
  grid->addWidget(m_height, 3, 1);
  grid->addWidget(new QLabel(tr("m"), this), 3, 2);

  m_table = ReportList(1023, {"No.", "Direction", "EtV", "Yaw", "EtS"},
                       {"12345", "1234567890", "1234567890", "1234567890", "1234567890"}, this);
  m_table->headerItem()->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  m_table->setMinimumHeight(260);
  m_edit = Button(tr("&Edit..."), 1051, this);
  m_ok = Button(tr("OK"), 1009, this);
  m_cancel = Button(tr("キャンセル"), 1010, this);

  auto* ratioHead = new QHBoxLayout;
  ratioHead->addWidget(new QLabel(tr("Speed up ratio"), this));
  ratioHead->addStretch();
  ratioHead->addWidget(m_edit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(ratioHead);
  layout->addWidget(m_table);
  layout->addLayout(buttons);

  connect(m_ok, &QPushButton::clicked, this, &CDlgToolDesignSiteRatio::OnOkClicked);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_edit, &QPushButton::clicked, this, &CDlgToolDesignSiteRatio::OnEditRatio);
  connect(m_table, &QTreeWidget::itemDoubleClicked, this, [this] {
    ApplyViewOnlyMode();
    OnEditRatio();
  });
  // OnEditRatio reads `row` from the dialog after this call, so a replacement runner has to leave
  // the edited values there.
  m_runRatioDialog = [](CDlgToolDesignSiteRatioEdit& dialog) { return dialog.DoModal(); };
}

void CDlgToolDesignSiteRatio::OnInitDialog() {
  m_name->setText(QString::fromStdString(site.SiteName));
  const double position[2] = {site.Latitude, site.Longitude};
  for (int r = 0; r < 2; ++r) {
    // Each angle is held as decimal degrees and shown in three fields: 35.5 stands for 35° 30′ 0″.
    // OnOkClicked joins the three again.
    const auto texts = DegreeFieldTexts(position[r]);
    for (int i = 0; i < 3; ++i)
      m_position[r * 3 + i]->setText(QString::fromStdString(texts[static_cast<std::size_t>(i)]));
  }
  m_height->setText(QString::fromStdString(FormatRatioValue(site.Height)));
  FillRatioTable();
  if (!viewOnly && m_table->topLevelItemCount() > 0) SelectRow(m_table, 0);
  ApplyViewOnlyMode();
  const std::string suffix = tg::trim(titleSuffix);
  // A suffix of blanks counts as none and leaves the plain caption; "Edit" gives "Design site &
  // Speed up ratio - Edit".
  setWindowTitle(suffix.empty() ? m_caption : m_caption + " - " + QString::fromStdString(suffix));
}

void CDlgToolDesignSiteRatio::FillRatioTable() {
  m_table->clear();
  for (std::size_t k = 0; k < site.DesignWs.rows.size(); ++k) {
    auto* item = new QTreeWidgetItem(m_table);
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    // FillRatioRow finds the data row through this value, so it has to be stored before that call.
    // The item is already in the table by then, because constructing it with the table as parent
    // appends it.
    item->setData(0, Qt::UserRole, static_cast<int>(k));
    FillRatioRow(static_cast<int>(k));
  }
}

// `k` is the position in the table and gives the number shown, k + 1; the values come from the row
// index stored in the item. OnEditRatio keeps to the same split.
void CDlgToolDesignSiteRatio::FillRatioRow(int k) {
  QTreeWidgetItem* item = m_table->topLevelItem(k);
  const tg::gui::DesignWsRow& row = site.DesignWs.rows[static_cast<std::size_t>(RowData(item))];
  item->setText(0, QString::number(k + 1));
  // The order has to match the column headings after "No.": Direction, EtV, Yaw, EtS.
  const double values[4] = {row.WINDDIR, row.Etv, row.yaw, row.Ets};
  for (int c = 0; c < 4; ++c)
    item->setText(c + 1, QString::fromStdString(FormatRatioValue(values[c])));
}

// Goes one way only: it locks the dialog and never unlocks it, so viewOnly has to be set before
// OnInitDialog. Repeated calls change nothing more, which lets the handlers call it freely.
void CDlgToolDesignSiteRatio::ApplyViewOnlyMode() {
  if (!viewOnly) return;
  for (QLineEdit* edit : {m_name, m_position[0], m_position[1], m_position[2], m_position[3],
                          m_position[4], m_position[5], m_height}) {
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
  }
  m_table->setEnabled(false);
  m_table->setFocusPolicy(Qt::NoFocus);
  for (QPushButton* button : {m_edit, m_ok}) {
    button->setVisible(false);
    button->setEnabled(false);
    button->setFocusPolicy(Qt::NoFocus);
  }
  m_cancel->setText(tr("&Close"));
}

void CDlgToolDesignSiteRatio::OnOkClicked() {
  // View only accepts without reading the fields, so `site` stays exactly as the caller gave it.
  if (viewOnly) {
    accept();
    return;
  }
  const auto text = [](const QLineEdit* edit) { return edit->text().toStdString(); };
  // The fields are stored before the name is checked. After a refusal the dialog stays open, and
  // the next OK reads all of them again.
  site.SiteName = tg::trim(text(m_name));
  site.Latitude = DegreesFromFields(text(m_position[0]), text(m_position[1]), text(m_position[2]));
  site.Longitude = DegreesFromFields(text(m_position[3]), text(m_position[4]), text(m_position[5]));
  site.Height = FieldValue(text(m_height));
  const SiteNameCheck check = CheckSiteName(site.SiteName, otherSiteNames);
  if (check != SiteNameCheck::Ok) {
    m_name->setFocus();
    m_ui.ShowMessage(SiteNameMessage(check), tg::gui::MessageButtons::Ok);
    // Puts the cursor back in the name field once the message box has closed.
    m_name->setFocus();
    return;
  }
  site.ratio_file_type = 0;
  accept();
}

void CDlgToolDesignSiteRatio::OnEditRatio() {
  QTreeWidgetItem* item = m_table->currentItem();
  // With no current item the position is -1 and nothing opens. The stored row index is checked
  // separately, since it is what indexes DesignWs.rows.
  const int position = item ? m_table->indexOfTopLevelItem(item) : -1;
  if (position < 0 || position >= m_table->topLevelItemCount()) return;
  const auto k = static_cast<std::size_t>(RowData(item));
  if (k >= site.DesignWs.rows.size()) return;
  CDlgToolDesignSiteRatioEdit dialog(this);
  dialog.row = site.DesignWs.rows[k];
  if (m_runRatioDialog(dialog) == QDialog::Accepted) {
    // The whole row can be replaced because the dialog started from a copy of it: columns it does
    // not show come back unchanged. Only this one table row is then redrawn, so the selection
    // stays.
    site.DesignWs.rows[k] = dialog.row;
    FillRatioRow(position);
  }
  m_table->setFocus();
  ApplyViewOnlyMode();
}

int CDlgToolDesignSiteRatio::DoModal() {
  OnInitDialog();
  return exec();
}

}  // namespace tg::designsite
