/*
 * Runs the folder browse with one of two browsers and sets m_Browsed, which a derived box reads
 * afterwards.
 */
#include "tools/common/CMyEditBrowseFolderCtrl.h"

#include <QGuiApplication>
#include <QLineEdit>

#include "gui/foundation/core/kit/ui_service.h"

namespace tg::tools {

void CMyEditBrowseFolderCtrl::OnBrowse() {
  m_Browsed = 0;
  if (GetMode() != BrowseMode::Folder) {
    gui::CEditBrowseCtrl::OnBrowse();
    return;
  }
  if (m_ShellBrowser) {
    BrowseFolder(Edit()->text());
    m_Browsed = 1;
  } else {
    QString start = Edit()->text().trimmed();
    if (start.isEmpty()) start = m_DefaultPath;
    const auto chosen = Ui().BrowseForFolder(
        QGuiApplication::applicationDisplayName().toStdString(), start.toStdString());
    // Cancelling leaves the text as it was and m_Browsed at 0, so a derived box reports nothing.
    if (!chosen) return;
    Edit()->setText(QString::fromStdString(*chosen));
    m_Browsed = 1;
  }
  Edit()->setFocus();
}

}  // namespace tg::tools
