// CDlgSiteEdit (dialog 132, "Site edit"): one site of BlendDesk3's list with
// its name and simulation result shown and its annual-maximum file chosen.
// Works on a copy that the caller takes back on OK.
#pragma once

#include <QDialog>
#include <QString>

#include "tools/blenddesk/core/blenddesk3_records.h"

class QLineEdit;

namespace tg::gui {
class UiService;
}

namespace tg::tools {

class CMyEditBrowseCtrl;

class CDlgSiteEdit : public QDialog {
  Q_OBJECT

 public:
  // `site` is copied; `settingsFolder` ends in '/'.
  CDlgSiteEdit(const blenddesk::CompositionSiteEntry& site, const QString& settingsFolder,
               gui::UiService* ui, QWidget* parent = nullptr);

  const blenddesk::CompositionSiteEntry& Site() const { return m_Site; }

  void OnInitDialog();
  // YmaxFile = the text of the file box as it stands.
  void OnOK();
  int exec() override;

 private:
  blenddesk::CompositionSiteEntry m_Site;
  QString m_SettingsFolder;
  QLineEdit* m_label = nullptr;             // 1001
  QLineEdit* m_simulation = nullptr;        // 1009
  CMyEditBrowseCtrl* m_ymaxFile = nullptr;  // 1013
};

}  // namespace tg::tools
