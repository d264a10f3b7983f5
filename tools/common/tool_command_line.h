// The command line of the tool programs and what start-up makes of it: tool
// mode, the settings file and the project file that the desktop program's
// Tools menu passes ("/tool <settings file> [/TGPROJ <project file>]").
// Plain C++, no toolkit: the start-up of every tool calls it with its argv.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tg::tools {

// What start-up keeps of the command line. Folders end in '/'.
struct ToolCommandLine {
  bool IsToolMode = false;       // the switch "tool" was given
  std::string SettingsFolder;    // folder of the settings file; empty without one
  std::string SettingsFileName;  // its name and extension
  std::string ProjectFolder;     // folder of the file after "/TGPROJ"
  std::string ProjectFileName;   // its name and extension
};

// Whether `token` is a switch: '/' or '-' followed by one or more letters,
// digits or '_'. A path such as "/p/proj.tgp" or "/x.tvi" is no switch, so
// absolute Linux paths reach the program as paths.
bool IsToolSwitch(std::string_view token);

// Reads the arguments (argv without the program name) in order. Each is
// trimmed and empty ones are dropped. Switches compare without regard to
// case: "tool" sets tool mode, "TGPROJ" makes the next bare token the project
// file when no other switch comes between; other switches are ignored but end
// the wait for a project file. Any other bare token is the settings file (a
// later one replaces an earlier one). Relative paths are made full against
// `currentFolder`; a settings file without a folder part lies in
// `programFolder`. Nothing is checked against the disk.
ToolCommandLine ParseToolCommandLine(const std::vector<std::string>& arguments,
                                     std::string_view programFolder,
                                     std::string_view currentFolder);

// The settings folder as a tool's main dialog keeps it: trimmed, and a text
// longer than one character ends in exactly one '/'.
std::string NormalizeSettingsFolder(std::string_view folder);

}  // namespace tg::tools
