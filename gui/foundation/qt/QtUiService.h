// The UiService on Qt: QMessageBox, the non-native QFileDialog, the folder
// browser, QClipboard, the override cursor and QStandardPaths.
#pragma once

#include "gui/foundation/core/kit/ui_service.h"

class QWidget;

namespace tg::gui {

class QtUiService : public UiService {
 public:
  // Dialogs are owned by `parent`; without one, by the active window.
  explicit QtUiService(QWidget* parent = nullptr) : m_parent(parent) {}

  MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                            MessageIcon icon = MessageIcon::None) override;
  std::optional<std::string> ShowFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> BrowseForFolder(const std::string& title,
                                             const std::string& initial_folder) override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  std::string DocumentsFolder() override;

 private:
  QWidget* Owner() const;

  QWidget* m_parent = nullptr;
};

// Gives the core's GetMyDocumentsFolder the platform's documents location (as
// QtUiService::DocumentsFolder reads it); a program calls it once at start-up.
void SetMyDocumentsFolderFromPlatform();

}  // namespace tg::gui
