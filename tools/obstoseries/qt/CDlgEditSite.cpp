/*
 * Shows one station record in edit boxes and gives back a changed copy. The constructor copies the
 * caller's record, builds the boxes and fills them; OK checks the site ID, reads the boxes back
 * into the copy and ends the dialog, and the caller fetches the result through Station(). The
 * caller's own record is not touched, so a cancelled dialog changes nothing. Both buttons end the
 * dialog through done(), because accept() and reject() are overridden to be empty.
 */
#include "tools/obstoseries/qt/CDlgEditSite.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "tools/obstoseries/core/station_edit.h"

namespace tg::obs {

namespace {

// Accepts a text only while it fits `columns` display columns (a full-width
// character counts two), the byte width of code page 932.
class DisplayWidthValidator : public QValidator {
 public:
  DisplayWidthValidator(int columns, QObject* parent) : QValidator(parent), m_columns(columns) {}
  State validate(QString& input, int&) const override {
    // Invalid makes the line edit drop the input that went over. With 10 columns, five full-width
    // characters fit and a sixth, making 12, is refused. setText() is not validated, so a longer
    // stored text is still shown.
    return tg::display_width(input.toStdString()) <= m_columns ? Acceptable : Invalid;
  }

 private:
  int m_columns = 0;
};

QLineEdit* Field(int id, QWidget* parent, int columns = 0) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::number(id));
  // 0 columns means no limit. The edit box owns the validator and deletes it.
  if (columns > 0) edit->setValidator(new DisplayWidthValidator(columns, edit));
  return edit;
}

// Minutes are kept as whole tenths: 305 is shown as 30.5.
QString Tenths(int tenths) { return QString::fromStdString(fmt::format("{:.1f}", tenths / 10.0)); }

// A text that gives no number counts as 0, so an empty degree or altitude box does not hold OK
// back.
int IntOf(const QLineEdit* edit) {
  return gui::ParseLeadingInt(edit->text().toStdString()).value_or(0);
}

}  // namespace

CDlgEditSite::CDlgEditSite(const QString& titleSuffix, const StationRecord& station,
                           gui::UiService* ui, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_station(station) {
  setObjectName(QStringLiteral("130"));
  setWindowTitle(tr("Site") + QStringLiteral(" - ") + titleSuffix);
  m_siteId = Field(1101, this, kSiteIdColumns);
  m_kanji = Field(1102, this, kKanjiNameColumns);
  m_katakana = Field(1103, this, kKatakanaNameColumns);
  m_shortName = Field(1104, this, kShortNameColumns);
  m_latDegrees = Field(1105, this);
  m_latMinutes = Field(1106, this);
  m_lonDegrees = Field(1107, this);
  m_lonMinutes = Field(1108, this);
  m_altitude = Field(1109, this);

  auto* grid = new QGridLayout;
  int row = 0;
  // The first element fixes the type of the list, so the later ones can be bare braces. These
  // boxes span the four columns that the position rows split into degrees, unit, minutes and unit.
  for (auto [label, edit] : {std::pair{tr("Site ID"), m_siteId},
                             {tr("Site name"), m_kanji},
                             {tr("Site name(katakana)"), m_katakana},
                             {tr("Site name(short)"), m_shortName}}) {
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(edit, row++, 1, 1, 4);
  }
  for (auto [label, degrees, minutes] : {std::tuple{tr("Latitude"), m_latDegrees, m_latMinutes},
                                         {tr("Longitude"), m_lonDegrees, m_lonMinutes}}) {
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(degrees, row, 1);
    grid->addWidget(new QLabel(tr("Deg."), this), row, 2);
    grid->addWidget(minutes, row, 3);
    grid->addWidget(new QLabel(tr("Min."), this), row++, 4);
  }
  grid->addWidget(new QLabel(tr("Altitude"), this), row, 0);
  grid->addWidget(m_altitude, row, 1);

  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setObjectName(QStringLiteral("1001"));
  // Enter would click an auto-default button, and it must do nothing here.
  ok->setAutoDefault(false);
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("1002"));
  cancel->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &CDlgEditSite::OnOkClicked);
  connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  CopySiteToDialog();
}

void CDlgEditSite::CopySiteToDialog() {
  const StationRecord& s = m_station;
  // -99999 is shown as an empty box; other numbers are padded to five digits, so 123 reads 00123.
  m_siteId->setText(s.m_number == -99999
                        ? QString()
                        : QStringLiteral("%1").arg(s.m_number, 5, 10, QLatin1Char('0')));
  m_kanji->setText(QString::fromStdString(s.m_nameKanji));
  m_katakana->setText(QString::fromStdString(s.m_nameKatakana));
  m_shortName->setText(QString::fromStdString(s.m_shortName));
  m_latDegrees->setText(QString::number(s.m_latitudeDegrees));
  m_latMinutes->setText(Tenths(s.m_latitudeMinutes10));
  m_lonDegrees->setText(QString::number(s.m_longitudeDegrees));
  m_lonMinutes->setText(Tenths(s.m_longitudeMinutes10));
  m_altitude->setText(QString::number(s.m_altitude));
}

// OnOkClicked calls this after the site ID has parsed, so the fallback 0 is not reached from
// there. The record is updated in place: a member without a box keeps its value.
void CDlgEditSite::CopySiteFromDialog() {
  StationRecord& s = m_station;
  s.m_number = ParseSiteId(m_siteId->text().toStdString()).value_or(0);
  s.m_nameKanji = m_kanji->text().toStdString();
  s.m_nameKatakana = m_katakana->text().toStdString();
  s.m_shortName = m_shortName->text().toStdString();
  s.m_latitudeDegrees = IntOf(m_latDegrees);
  s.m_latitudeMinutes10 = MinutesToTenths(m_latMinutes->text().toStdString());
  s.m_longitudeDegrees = IntOf(m_lonDegrees);
  s.m_longitudeMinutes10 = MinutesToTenths(m_lonMinutes->text().toStdString());
  s.m_altitude = IntOf(m_altitude);
}

// The ID is checked before anything is copied, so a refusal leaves the record as it was and the
// dialog open. m_ui is used unchecked, so the caller must pass a service.
void CDlgEditSite::OnOkClicked() {
  if (!ParseSiteId(m_siteId->text().toStdString())) {
    m_ui->ShowMessage("[Site ID] is not right.");
    return;
  }
  CopySiteFromDialog();
  done(QDialog::Accepted);
}

}  // namespace tg::obs
