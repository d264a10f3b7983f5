/*
 * Plays the user's part in dialogs from a queue of prepared answers. Each dialog method first logs
 * its arguments and then has Take match the front of the queue against the kind of dialog, so
 * answers must be queued in the order the dialogs will appear. On a mismatch Take throws or, with
 * a handler set, returns nothing, and the dialog method falls back to a cancelling result.
 */
#include "gui/foundation/core/kit/scripted_ui_service.h"

namespace tg::gui {

namespace {

const char* KindName(ScriptedUiService::Kind kind) {
  switch (kind) {
    case ScriptedUiService::Kind::Message:
      return "message box";
    case ScriptedUiService::Kind::FileDialog:
      return "file dialog";
    case ScriptedUiService::Kind::BrowseForFolder:
      return "folder browser";
  }
  return "?";
}

}  // namespace

void ScriptedUiService::ExpectMessage(MessageAnswer answer) {
  m_answers.push_back({Kind::Message, answer, std::nullopt});
}

void ScriptedUiService::ExpectFileDialog(std::optional<std::string> chosen) {
  // The message answer only fills its field; ShowFileDialog reads the path alone, where nullopt
  // stands for a cancelled dialog.
  m_answers.push_back({Kind::FileDialog, MessageAnswer::Cancel, std::move(chosen)});
}

void ScriptedUiService::ExpectBrowseForFolder(std::optional<std::string> chosen) {
  m_answers.push_back({Kind::BrowseForFolder, MessageAnswer::Cancel, std::move(chosen)});
}

void ScriptedUiService::SetUnexpectedCallHandler(std::function<void(const std::string&)> handler) {
  m_onUnexpected = std::move(handler);
}

std::optional<ScriptedUiService::Answer> ScriptedUiService::Take(Kind kind,
                                                                 const std::string& what) {
  // Only the front is looked at, and a mismatch leaves it queued: with a file dialog answer in
  // front, a message box is reported and the next file dialog still gets its answer.
  if (!m_answers.empty() && m_answers.front().kind == kind) {
    Answer a = std::move(m_answers.front());
    m_answers.pop_front();
    return a;
  }
  std::string report = std::string("unexpected ") + KindName(kind) + ": \"" + what + "\"";
  if (!m_answers.empty())
    report += std::string(" (next answer is for a ") + KindName(m_answers.front().kind) + ")";
  if (m_onUnexpected) {
    m_onUnexpected(report);
    return std::nullopt;
  }
  throw UnexpectedUiCall(report);
}

MessageAnswer ScriptedUiService::ShowMessage(const std::string& text, MessageButtons buttons,
                                             MessageIcon icon) {
  Call call;
  call.kind = Kind::Message;
  call.text = text;
  call.buttons = buttons;
  call.icon = icon;
  // Logged before Take, which may throw, so the log holds the unexpected call too.
  m_calls.push_back(call);
  const auto answer = Take(Kind::Message, text);
  if (answer) return answer->message;
  return buttons == MessageButtons::Ok      ? MessageAnswer::Ok
         : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                            : MessageAnswer::Cancel;
}

std::optional<std::string> ScriptedUiService::ShowFileDialog(const FileDialogRequest& request) {
  Call call;
  call.kind = Kind::FileDialog;
  call.text = request.title;
  call.file_request = request;
  m_calls.push_back(call);
  const auto answer = Take(Kind::FileDialog, request.title);
  return answer ? answer->path : std::nullopt;
}

std::optional<std::string> ScriptedUiService::BrowseForFolder(const std::string& title,
                                                              const std::string& initial_folder) {
  Call call;
  call.kind = Kind::BrowseForFolder;
  call.text = title;
  call.initial_folder = initial_folder;
  m_calls.push_back(call);
  const auto answer = Take(Kind::BrowseForFolder, title);
  return answer ? answer->path : std::nullopt;
}

void ScriptedUiService::BeginWaitCursor() {
  // The depth returns to 0 when begins and ends balance, while the uses only grow: two nested
  // pairs leave depth 0 and uses 2.
  ++m_waitDepth;
  ++m_waitUses;
}

void ScriptedUiService::EndWaitCursor() { --m_waitDepth; }

}  // namespace tg::gui
