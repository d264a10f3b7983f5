/*
 * Turns the argument vector into tool mode, settings file and project file in one pass. The pass
 * carries the last switch seen and whether a project file is awaited; the settings path is split
 * only after the loop, when the last bare token is known.
 */
#include "tools/common/tool_command_line.h"

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::tools {

namespace {

bool IsSwitchCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

bool IsToolSwitch(std::string_view token) {
  if (token.size() < 2 || (token[0] != '/' && token[0] != '-')) return false;
  for (const char c : token.substr(1))
    if (!IsSwitchCharacter(c)) return false;
  return true;
}

ToolCommandLine ParseToolCommandLine(const std::vector<std::string>& arguments,
                                     std::string_view programFolder,
                                     std::string_view currentFolder) {
  ToolCommandLine line;
  std::string lastSwitch;
  bool projectExpected = false;
  std::string settingsPath;
  for (const std::string& argument : arguments) {
    const std::string token = tg::trim(argument);
    if (token.empty()) continue;
    if (IsToolSwitch(token)) {
      // Dropping the first character makes "-tool" and "/TOOL" both compare as TOOL.
      lastSwitch = tg::to_upper_ascii(token.substr(1));
      if (lastSwitch == "TOOL") line.IsToolMode = true;
      if (lastSwitch == "TGPROJ") projectExpected = true;
      continue;
    }
    if (projectExpected) {
      // The token after "/TGPROJ" is the project only when no other switch
      // came between; either way it is used for nothing else.
      if (lastSwitch == "TGPROJ") {
        const gui::FolderAndFileName parts =
            gui::SplitFolderAndFileName(gui::MakeAbsolutePath(token, currentFolder));
        line.ProjectFolder = parts.folder;
        line.ProjectFileName = parts.fileName;
      }
      // For "/TGPROJ /tool proj.tgp" the last switch is TOOL, so the token is dropped; clearing
      // the flag lets a later bare token be the settings file.
      projectExpected = false;
      continue;
    }
    settingsPath = gui::MakeAbsolutePath(token, currentFolder);
  }
  if (!tg::trim(settingsPath).empty()) {
    const gui::FolderAndFileName parts = gui::SplitFolderAndFileName(settingsPath);
    line.SettingsFolder = tg::trim(parts.folder);
    line.SettingsFileName = tg::trim(parts.fileName);
    if (line.SettingsFolder.empty()) line.SettingsFolder = std::string(programFolder);
  }
  return line;
}

std::string NormalizeSettingsFolder(std::string_view folder) {
  std::string text = tg::to_slash(tg::trim(folder));
  // A lone "/" stays as it is, while "/p/q///" loses three slashes and gets one back, and "//"
  // ends as "/".
  if (text.size() > 1) {
    while (!text.empty() && text.back() == '/') text.pop_back();
    text += '/';
  }
  return text;
}

}  // namespace tg::tools
