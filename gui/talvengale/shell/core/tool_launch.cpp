/*
 * Turns a menu command into a running tool: FindTool looks up the table entry, ToolLaunchFor
 * derives the paths and arguments from it without touching the disk, and LaunchTool prepares the
 * folder, runs the program and reports a non-zero exit. Folder strings are joined by plain
 * concatenation, so they must end in a slash.
 */
#include "gui/talvengale/shell/core/tool_launch.h"

#include <fmt/format.h>

#include "common/paths.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/project/obs_to_series_settings.h"

namespace tg::shell {

const ToolEntry* FindTool(int command) {
  for (const ToolEntry& tool : kTools)
    if (tool.command == command) return &tool;
  return nullptr;
}

ToolLaunch ToolLaunchFor(const ToolEntry& tool, const std::string& programFolder,
                         const tg::gui::ProjectData* project) {
  ToolLaunch launch;
  launch.program = programFolder + tool.program;
  // Only the library moves with the project; the program itself is always taken from the program
  // folder.
  const std::string base = project ? project->Folder : programFolder;
  launch.libraryFolder = base + "Library/";
  launch.toolFolder = launch.libraryFolder + tool.folder;
  launch.settingsFile = launch.toolFolder + tool.settings;
  launch.arguments = {"/tool", launch.settingsFile};
  const std::string projectFile = project ? project->Folder + project->FileName : std::string();
  if (tool.projectArgument && !projectFile.empty()) {
    launch.arguments.push_back("/TGPROJ");
    launch.arguments.push_back(projectFile);
  }
  return launch;
}

bool IsToolAvailable(const ToolEntry& tool, const std::string& programFolder) {
  return tg::file_exists(programFolder + tool.program);
}

int LaunchTool(const ToolEntry& tool, const std::string& programFolder,
               const tg::gui::ProjectData* project, tg::gui::ProcessRunner& runner,
               tg::gui::UiService& ui, const std::function<void(const std::string&)>& log) {
  // Lives until the function returns, so it also spans the wait for the tool and the error
  // message.
  tg::gui::WaitCursor wait(ui);
  const ToolLaunch launch = ToolLaunchFor(tool, programFolder, project);
  // A folder that cannot be made shows up as the tool's own error.
  tg::gui::CreateFolderPath(launch.toolFolder);
  // Has to come after the folder is created and before the tool starts, since the tool is given
  // this file's path.
  if (std::string(tool.settings) == tg::gui::kObsToSeriesIniName)
    tg::gui::EnsureObsToSeriesIni(launch.toolFolder);
  const int code = runner.RunProcessAndWait(launch.program, launch.arguments, launch.toolFolder,
                                            tg::gui::kShowNormal, tg::gui::kNormalPriorityClass);
  if (code != 0) {
    const std::string text = fmt::format("Proccess Error. ExitCode=[{:05d}]", code);
    // The log callback is optional; calling an empty std::function would throw.
    if (log) log(text);
    ui.ShowMessage(text, tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
  }
  return code;
}

}  // namespace tg::shell
