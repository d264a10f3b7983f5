// The one way the GUI code talks to the person at the screen: message boxes,
// file and folder dialogs, the clipboard's text, the wait cursor and the
// documents folder. The Qt layer implements it with real dialogs; tests use
// ScriptedUiService, so nothing ever blocks on a modal box.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tg::gui {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// One file dialog, already in the toolkit's terms (see ShowFileDialog).
struct FileDialogRequest {
  bool open = true;                  // open an existing file (true) or name a file to save
  std::string title;                 // empty: the toolkit's own title
  std::vector<std::string> filters;  // "description (pattern pattern ...)", in order
  std::string folder;                // folder shown first; empty: the current folder
  std::string file_name;             // name proposed in the file-name field
  std::string default_suffix;        // appended to a typed name without one; no dot
};

class UiService {
 public:
  virtual ~UiService() = default;

  // Shows `text` and waits for an answer; the title is the program's name.
  virtual MessageAnswer ShowMessage(const std::string& text,
                                    MessageButtons buttons = MessageButtons::Ok,
                                    MessageIcon icon = MessageIcon::None) = 0;
  // The full path chosen, or nothing when the person cancelled.
  virtual std::optional<std::string> ShowFileDialog(const FileDialogRequest& request) = 0;
  // A folder chosen in a folder browser that opens at `initial_folder`
  // (empty: none), or nothing when the person cancelled.
  virtual std::optional<std::string> BrowseForFolder(const std::string& title,
                                                     const std::string& initial_folder) = 0;
  // Replaces the clipboard's contents by one UTF-8 text.
  virtual void SetClipboardText(const std::string& text) = 0;
  // The clipboard's text; empty when it holds none.
  virtual std::string ClipboardText() = 0;
  // Wait cursor on (nesting counts) and off again; see WaitCursor.
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
  // The user's documents folder, without trailing '/'; empty when unknown.
  virtual std::string DocumentsFolder() = 0;
};

// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
 public:
  explicit WaitCursor(UiService& ui) : m_ui(ui) { m_ui.BeginWaitCursor(); }
  ~WaitCursor() { m_ui.EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  UiService& m_ui;
};

}  // namespace tg::gui
