/*
 * Checks the typed text before a file browse and records in m_Browsed whether the browse
 * succeeded.
 */
#include "tools/common/CMyEditBrowseCtrl.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>

#include "gui/foundation/core/kit/ui_service.h"

namespace tg::tools {

void CMyEditBrowseCtrl::OnBrowse() {
  m_Browsed = 0;
  if (GetMode() != BrowseMode::File) {
    gui::CEditBrowseCtrl::OnBrowse();
    return;
  }
  QString text = Edit()->text();
  // "C:\data\" has no base name, so the proposal is cleared; m_DefaultPath is not used then, as it
  // serves only an empty box.
  if (!text.isEmpty()) {
    // A text without a file name proposes none.
    if (QFileInfo(QString(text).replace('\\', '/')).completeBaseName().trimmed().isEmpty())
      text.clear();
    // An override of OnIllegalFileName may correct the text and return true to go on.
    if (text.contains(QRegularExpression(QStringLiteral("[*?<>|]"))) && !OnIllegalFileName(text)) {
      Edit()->setFocus();
      return;
    }
  } else {
    text = m_DefaultPath;
  }
  if (BrowseFile(text)) m_Browsed = 1;
  if (parentWidget()) parentWidget()->update();
  Edit()->setFocus();
}

bool CMyEditBrowseCtrl::OnIllegalFileName(QString& fileName) {
  Ui().ShowMessage(tr("The file name is not valid.\n[%1]").arg(fileName).toStdString(),
                   gui::MessageButtons::Ok);
  return false;
}

}  // namespace tg::tools
