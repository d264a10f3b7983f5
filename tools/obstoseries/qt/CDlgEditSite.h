// CDlgEditSite: the station dialog "Site - New" / "Site - Edit": number,
// names and position of one station of the station table. The texts are
// limited to the display widths of the station index fields.
#pragma once

#include <QDialog>
#include <QString>

#include "tools/obstoseries/core/amedas_input.h"

class QLineEdit;

namespace tg::gui {
class UiService;
}

namespace tg::obs {

class CDlgEditSite : public QDialog {
  Q_OBJECT

 public:
  CDlgEditSite(const QString& titleSuffix, const StationRecord& station, gui::UiService* ui,
               QWidget* parent = nullptr);

  // The station as the fields gave it when OK was accepted.
  const StationRecord& Station() const { return m_station; }

  // Takes the fields; refuses an empty or negative site ID with a message.
  void OnOkClicked();
  // Enter and Escape do nothing; OK, Cancel and the close box end the dialog.
  void accept() override {}
  void reject() override {}

 private:
  void CopySiteToDialog();
  void CopySiteFromDialog();

  gui::UiService* m_ui = nullptr;
  StationRecord m_station;
  QLineEdit* m_siteId = nullptr;      // 1101
  QLineEdit* m_kanji = nullptr;       // 1102
  QLineEdit* m_katakana = nullptr;    // 1103
  QLineEdit* m_shortName = nullptr;   // 1104
  QLineEdit* m_latDegrees = nullptr;  // 1105
  QLineEdit* m_latMinutes = nullptr;  // 1106
  QLineEdit* m_lonDegrees = nullptr;  // 1107
  QLineEdit* m_lonMinutes = nullptr;  // 1108
  QLineEdit* m_altitude = nullptr;    // 1109
};

}  // namespace tg::obs
