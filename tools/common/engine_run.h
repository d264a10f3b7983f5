// The one way a tool runs an engine: the program "COMMON/<engine>" under the
// tool's program folder, the control file as its only argument, the given
// working folder, through the GUI's process runner. A non-zero code is shown
// to the user and ends the tool's sequence of runs.
#pragma once

#include <string>
#include <string_view>

namespace tg::gui {
class ProcessRunner;
class UiService;
}  // namespace tg::gui

namespace tg::tools {

// The engines' folder below the program folder.
inline constexpr std::string_view kEngineFolder = "COMMON/";

// `programFolder` (with or without trailing '/') + "COMMON/" + `engine`.
std::string EnginePath(std::string_view programFolder, std::string_view engine);

// "Proccess Error. ExitCode=[%05d]\n" for `exitCode` (-1 gives "[-0001]").
std::string ProcessErrorMessage(int exitCode);

// Runs the engine and waits for it. Returns its exit code; a program that
// could not be started gives gui::kNotStarted after the runner's own
// message. A non-zero result has been shown through `ui` with
// ProcessErrorMessage; the caller ends its sequence then.
int RunToolEngine(gui::ProcessRunner& runner, gui::UiService& ui, std::string_view programFolder,
                  std::string_view engine, const std::string& controlFile,
                  const std::string& workingFolder);

}  // namespace tg::tools
