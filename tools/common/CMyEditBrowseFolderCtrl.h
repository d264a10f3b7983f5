// CMyEditBrowseFolderCtrl: the tools' folder box, the path-edit widget with
// the tools' folder browse. The tool programs browse with the system folder
// browser (m_ShellBrowser, set at start-up): it starts at the box's text, a
// new folder replaces the text (marked modified), and m_Browsed becomes 1
// whether or not a folder was chosen. Without it the fallback browser starts
// at the text or m_DefaultPath and m_Browsed tells whether a folder was
// chosen. The notifying variant (CMyEditBrowseFolderCtrl_Local) emits
// pathBrowsed() whenever m_Browsed is 1.
#pragma once

#include <QString>

#include "gui/foundation/qt/CEditBrowseCtrl.h"

namespace tg::tools {

class CMyEditBrowseFolderCtrl : public gui::CEditBrowseCtrl {
  Q_OBJECT

 public:
  explicit CMyEditBrowseFolderCtrl(QWidget* parent = nullptr, gui::UiService* ui = nullptr)
      : gui::CEditBrowseCtrl(parent, ui) {}

  // The folder browse in folder mode, the widget's own browse in other modes.
  void OnBrowse() override;

  int m_NewStyleDialog = 0;    // kept for the dialogs that set it; the browser has one style
  QString m_DefaultPath;       // start of the fallback browser when the box is empty
  int m_Browsed = 0;           // see the class comment
  bool m_ShellBrowser = true;  // the tool's start-up provides the system browser

 Q_SIGNALS:
  // Emitted by the notifying variant after a browse that set m_Browsed.
  void pathBrowsed();
};

}  // namespace tg::tools
