// CMyEditBrowseCtrl: the tools' file box, the path-edit widget with the
// tools' browse rules. An empty box proposes m_DefaultPath; a typed name with
// a wildcard or redirection character ("*?<>|") is reported and opens no
// dialog; m_Browsed tells whether the last browse put a new path into the box.
// The notifying variant (CMyEditBrowseCtrl_Local) emits pathBrowsed() then.
#pragma once

#include <QString>

#include "gui/foundation/qt/CEditBrowseCtrl.h"

namespace tg::tools {

class CMyEditBrowseCtrl : public gui::CEditBrowseCtrl {
  Q_OBJECT

 public:
  explicit CMyEditBrowseCtrl(QWidget* parent = nullptr, gui::UiService* ui = nullptr)
      : gui::CEditBrowseCtrl(parent, ui) {}

  // The file browse in file mode, the widget's own browse in other modes.
  void OnBrowse() override;
  // Shows "The file name is not valid.\n[<name>]" and refuses the browse.
  bool OnIllegalFileName(QString& fileName) override;

  QString m_DefaultPath;  // proposed when the box is empty; set by the dialog
  int m_Browsed = 0;      // 1 after a browse that put a new path into the box

 Q_SIGNALS:
  // Emitted by the notifying variant after a browse that set m_Browsed.
  void pathBrowsed();
};

}  // namespace tg::tools
