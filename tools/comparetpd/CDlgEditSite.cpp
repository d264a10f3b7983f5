/*
 * Turns a site's name and decimal position into editable texts and back. exec() fills the fields
 * from the public members before the modal loop; OnOK reads the fields into the same members and
 * closes only when SiteNameProblem returns an empty text. A refused OK has already overwritten the
 * members, so the caller may use them only when exec() returned Accepted.
 */
#include "tools/comparetpd/CDlgEditSite.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/text.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "tools/comparetpd/compare_sites.h"

namespace tg::comparetpd {

namespace {

const QString kCaption = QStringLiteral("Create Wind Speed Ratio - Edit Site");

// The parameter is a reference to an array of exactly three edits, in the order degrees, minutes,
// seconds; an array of another size does not compile.
DegreeTexts TextsOf(QLineEdit* const (&edits)[3]) {
  return {edits[0]->text().toStdString(), edits[1]->text().toStdString(),
          edits[2]->text().toStdString()};
}

void Show(QLineEdit* const (&edits)[3], const DegreeTexts& texts) {
  edits[0]->setText(QString::fromStdString(texts.degrees));
  edits[1]->setText(QString::fromStdString(texts.minutes));
  edits[2]->setText(QString::fromStdString(texts.seconds));
}

}  // namespace

CDlgEditSite::CDlgEditSite(gui::UiService& ui, QWidget* parent) : CDlgOkCancel(parent), m_ui(ui) {
  setObjectName(QStringLiteral("131"));
  setWindowTitle(kCaption);
  m_name = gui::Named(new QLineEdit(this), 1021);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Site name"), this), 0, 0);
  grid->addWidget(m_name, 0, 1, 1, 6);
  const char* rows[] = {"Latitude", "Longitude"};
  for (int r = 0; r < 2; ++r) {
    QLineEdit** edits = r == 0 ? m_latitude : m_longitude;
    grid->addWidget(new QLabel(tr(rows[r]), this), r + 1, 0);
    for (int k = 0; k < 3; ++k) {
      // Ids and columns follow from row and part: the longitude minutes (r = 1, k = 1) get edit
      // 1027 in column 3 and unit label 1075 in column 4.
      edits[k] = gui::Named(new QLineEdit(this), 1023 + 3 * r + k);
      edits[k]->setAlignment(Qt::AlignRight);
      m_units[3 * r + k] = gui::Named(new QLabel(this), 1071 + 3 * r + k);
      grid->addWidget(edits[k], r + 1, 1 + 2 * k);
      grid->addWidget(m_units[3 * r + k], r + 1, 2 + 2 * k);
    }
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
}

void CDlgEditSite::OnInitDialog() {
  m_name->setText(QString::fromStdString(m_SiteName));
  Show(m_latitude, SplitDegreeTexts(m_Latitude));
  Show(m_longitude, SplitDegreeTexts(m_Longitude));
  const QString units[] = {QStringLiteral("°"), QStringLiteral("′"), QStringLiteral("″")};
  // The three signs repeat for both rows: label 4, the longitude minutes, takes sign 4 % 3 = 1.
  for (int k = 0; k < 6; ++k) m_units[k]->setText(units[k % 3]);
  const std::string subTitle = tg::trim(m_SubTitle);
  // The caption is rebuilt on every run, so a subtitle from an earlier run does not linger.
  setWindowTitle(subTitle.empty()
                     ? kCaption
                     : kCaption + QStringLiteral(" - ") + QString::fromStdString(subTitle));
}

void CDlgEditSite::OnOK() {
  m_SiteName = tg::trim(m_name->text().toStdString());
  m_Latitude = ReadDegreeTexts(TextsOf(m_latitude));
  m_Longitude = ReadDegreeTexts(TextsOf(m_longitude));
  // The check gets the trimmed name, the same text that GetSite() hands out.
  if (const std::string problem = SiteNameProblem(m_SiteName, m_NamesInUse); !problem.empty()) {
    gui::RefuseAt(m_ui, m_name, QString::fromStdString(problem));
    return;
  }
  EndOk();
}

int CDlgEditSite::exec() {
  OnInitDialog();
  return QDialog::exec();
}

}  // namespace tg::comparetpd
