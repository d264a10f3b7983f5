// The project lifecycle's entry points as the rest of the program calls them:
// the application's start-up (a project named on the command line), the main
// window (closing, a dropped file) and the project commands. The lifecycle
// fills them; each may be left empty (tests fill their own).
#pragma once

#include <functional>
#include <string>

namespace tg::shell {

struct ProjectHooks {
  // Opens a project file; false when it could not be opened.
  std::function<bool(const std::string& path)> openProjectPath;
  // Asks to save a modified project; false when the person cancelled.
  std::function<bool()> saveModifiedProject;
  // The project commands ID_FILE_NEW_PROJECT to ID_FILE_SAVE_PROJECT.
  std::function<void(int id)> onProjectCommand;
  // A file dropped on the main window.
  std::function<void(const std::string& path)> openDroppedFile;
  // Their enable rules (besides "no calculation runs").
  std::function<bool(int id)> isProjectCommandEnabled;
};

}  // namespace tg::shell
