// CDlgEditSite (dialog 131, "Create Wind Speed Ratio - Edit Site"): the label
// and position of one site, the position in degrees, minutes and seconds.
// The caller fills the members, runs the dialog and takes GetSite() after OK.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "tools/comparetpd/CDlgOkCancel.h"
#include "tools/comparetpd/compare_settings.h"

class QLabel;
class QLineEdit;

namespace tg::gui {
class UiService;
}

namespace tg::comparetpd {

class CDlgEditSite : public CDlgOkCancel {
  Q_OBJECT

 public:
  // Messages go through `ui`.
  explicit CDlgEditSite(gui::UiService& ui, QWidget* parent = nullptr);

  std::string m_SiteName;
  double m_Latitude = 0.0;                // decimal degrees
  double m_Longitude = 0.0;               // decimal degrees
  std::vector<std::string> m_NamesInUse;  // labels the name must not equal (ignoring case)
  std::string m_SubTitle;                 // added to the caption when not blank

  CompareSite GetSite() const { return {m_SiteName, m_Latitude, m_Longitude}; }

  // Shows the members; exec() does this first.
  void OnInitDialog();
  // Takes the name (trimmed) and the position (stored even when a check then
  // refuses the name), checks the name and closes with OK when it passes.
  void OnOK() override;

  int exec() override;

 private:
  gui::UiService& m_ui;
  QLineEdit* m_name = nullptr;     // 1021
  QLineEdit* m_latitude[3] = {};   // 1023, 1024, 1025
  QLineEdit* m_longitude[3] = {};  // 1026, 1027, 1028
  QLabel* m_units[6] = {};         // 1071 .. 1076
};

}  // namespace tg::comparetpd
