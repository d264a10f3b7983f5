/*
 * Builds an engine's path, runs it to its end and reports a failing exit code, which the caller
 * also gets back.
 */
#include "tools/common/engine_run.h"

#include <fmt/format.h>

#include "common/paths.h"
#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/core/kit/ui_service.h"

namespace tg::tools {

std::string EnginePath(std::string_view programFolder, std::string_view engine) {
  // An empty folder stays empty, giving the relative path "COMMON/<engine>" and not one from the
  // root.
  std::string path = programFolder.empty() ? std::string() : tg::with_trailing_slash(programFolder);
  path += kEngineFolder;
  path += engine;
  return path;
}

std::string ProcessErrorMessage(int exitCode) {
  // Zeros pad to a width of five: 3 gives "00003", while a longer code is printed in full.
  return fmt::format("Proccess Error. ExitCode=[{:05d}]\n", exitCode);
}

int RunToolEngine(gui::ProcessRunner& runner, gui::UiService& ui, std::string_view programFolder,
                  std::string_view engine, const std::string& controlFile,
                  const std::string& workingFolder) {
  const int code =
      runner.RunProcessAndWait(EnginePath(programFolder, engine), {controlFile}, workingFolder,
                               gui::kShowNormal, gui::kNormalPriorityClass);
  if (code != 0) ui.ShowMessage(ProcessErrorMessage(code), gui::MessageButtons::Ok);
  return code;
}

}  // namespace tg::tools
