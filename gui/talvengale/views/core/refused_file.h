// How a result view tells that a file it needs was refused: a message box
// with the coded error, which names the file and the line. The view then
// shows no result rather than numbers the file did not hold.
#pragma once

#include <optional>
#include <string>

#include "common/error.h"
#include "gui/foundation/core/kit/ui_service.h"

namespace tg::views {

inline void ShowRefusedFile(tg::gui::UiService* ui, const std::optional<tg::Error>& error) {
  if (!ui) return;
  std::string text = "A result file cannot be read; no result is shown.";
  if (error) text += "\n" + std::string(error->what());
  ui->ShowMessage(text, tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
}

}  // namespace tg::views
