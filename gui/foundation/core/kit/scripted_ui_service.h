// A UiService for tests: answers come from a queue filled beforehand, every
// call is recorded, and a call that finds no answer of its kind at the front
// of the queue is a failure (by default it throws UnexpectedUiCall).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/ui_service.h"

namespace tg::gui {

class UnexpectedUiCall : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ScriptedUiService : public UiService {
 public:
  enum class Kind { Message, FileDialog, BrowseForFolder };

  // One call as it was made.
  struct Call {
    Kind kind = Kind::Message;
    std::string text;  // the message, the dialog's title
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    FileDialogRequest file_request;  // file dialogs only
    std::string initial_folder;      // folder browser only
  };

  // Queue the answer to the next message box, file dialog or folder browser.
  void ExpectMessage(MessageAnswer answer = MessageAnswer::Ok);
  void ExpectFileDialog(std::optional<std::string> chosen);
  void ExpectBrowseForFolder(std::optional<std::string> chosen);

  // Replaces the default reaction to an unexpected call (throwing), e.g. by a
  // test framework's failure report. The call then gets a cancelling answer.
  void SetUnexpectedCallHandler(std::function<void(const std::string&)> handler);

  const std::vector<Call>& calls() const { return m_calls; }
  std::size_t pending() const { return m_answers.size(); }
  int wait_cursor_depth() const { return m_waitDepth; }
  int wait_cursor_uses() const { return m_waitUses; }
  void set_documents_folder(std::string folder) { m_documents = std::move(folder); }

  MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                            MessageIcon icon = MessageIcon::None) override;
  std::optional<std::string> ShowFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> BrowseForFolder(const std::string& title,
                                             const std::string& initial_folder) override;
  void SetClipboardText(const std::string& text) override { m_clipboard = text; }
  std::string ClipboardText() override { return m_clipboard; }
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  std::string DocumentsFolder() override { return m_documents; }

 private:
  struct Answer {
    Kind kind;
    MessageAnswer message = MessageAnswer::Ok;
    std::optional<std::string> path;
  };
  // The queued answer for a call of `kind`, or nothing after reporting it.
  std::optional<Answer> Take(Kind kind, const std::string& what);

  std::deque<Answer> m_answers;
  std::vector<Call> m_calls;
  std::function<void(const std::string&)> m_onUnexpected;
  std::string m_clipboard;
  std::string m_documents;
  int m_waitDepth = 0;
  int m_waitUses = 0;
};

}  // namespace tg::gui
