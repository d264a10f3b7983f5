#include "gui/foundation/core/kit/paths.h"

#include <mutex>

#include "common/paths.h"

namespace tg::gui {

namespace {

std::mutex g_documentsMutex;
std::string g_documentsFolder;

}  // namespace

void SetMyDocumentsFolder(std::string folder) {
  const std::lock_guard lock(g_documentsMutex);
  g_documentsFolder = tg::without_trailing_slash(tg::to_slash(folder));
}

std::string GetMyDocumentsFolder() {
  const std::lock_guard lock(g_documentsMutex);
  return g_documentsFolder;
}

std::string GetDefaultProjectFolder() { return GetMyDocumentsFolder(); }

}  // namespace tg::gui
