// The tools on TalvenGale's Tool menu: separate programs beside TalvenGale in
// the program folder, each started with a settings file in its own folder
// below the project's "Library/" and with the project file, and waited for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/docview/core/command_ids.h"

namespace tg::shell {

// One tool: its command id, program file, folder below "Library/" (ending in
// '/'), settings file name, and whether it is given the project file.
struct ToolEntry {
  int command;
  const char* program;
  const char* folder;
  const char* settings;
  bool projectArgument;
};

// The six tool commands; BlendDesk2's has no menu item but works when the
// command is sent.
inline constexpr ToolEntry kTools[] = {
    {tg::docview::ID_TOOL_COMPARE_TPD, "CompareTPD", "CompareTPD/", "CompareTPD.tvi", true},
    {tg::docview::ID_TOOL_TS_REMAP_DESK, "TsRemapDesk", "TsRemapDesk/", "TsRemapDesk.tvi", true},
    {tg::docview::ID_TOOL_OBS_TO_SERIES, "ObsToSeries", "AMeDAS_TS/", "ObsToSeries.ini", false},
    {tg::docview::ID_TOOL_BLEND_DESK_1, "BlendDesk1", "CompositionWxmix/", "DivideWindVelocity.tvi",
     true},
    {tg::docview::ID_TOOL_BLEND_DESK_2, "BlendDesk2", "CompositionWxmix/", "TSB_Razez2.tvi", true},
    {tg::docview::ID_TOOL_BLEND_DESK_3, "BlendDesk3", "CompositionWxmix/", "CompositionCyclone.tvi",
     true},
};

// The tool of a command id, or null.
const ToolEntry* FindTool(int command);

// What a tool start needs, as ToolLaunchFor builds it.
struct ToolLaunch {
  std::string program;                 // program folder + program file
  std::string libraryFolder;           // base folder + "Library/"
  std::string toolFolder;              // library folder + the tool's folder; its working folder
  std::string settingsFile;            // tool folder + settings file name
  std::vector<std::string> arguments;  // "/tool", settings [, "/TGPROJ", project file]
};

// The start of `tool` for the program folder `programFolder` (ending in '/')
// and the current project (null: none). The base folder is the project's
// folder, or the program folder without a project; the project file is given
// only when there is one.
ToolLaunch ToolLaunchFor(const ToolEntry& tool, const std::string& programFolder,
                         const tg::gui::ProjectData* project);

// The enable rule of a tool command: its program file exists in the program
// folder.
bool IsToolAvailable(const ToolEntry& tool, const std::string& programFolder);

// Starts `tool` and waits for it to end: creates the library and tool
// folders when missing, writes the default "ObsToSeries.ini" when the tool is
// ObsToSeries and the file does not exist yet, and runs the program in the
// tool folder. A non-zero exit (or -1 when it could not start, after the
// runner's own message) is shown and passed to `log` as "Proccess
// Error. ExitCode=[%05d]". Returns the exit code.
int LaunchTool(const ToolEntry& tool, const std::string& programFolder,
               const tg::gui::ProjectData* project, tg::gui::ProcessRunner& runner,
               tg::gui::UiService& ui, const std::function<void(const std::string&)>& log);

}  // namespace tg::shell
