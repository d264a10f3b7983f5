// The tools' command line: switches, the settings file and the project file,
// as the desktop program's Tools menu passes them and as people type them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/common/tool_command_line.h"

namespace tg::tools {
namespace {

struct Case {
  const char* what;
  std::vector<std::string> args;
  ToolCommandLine expected;
};

TEST(ToolCommandLine, TableOfCommandLines) {
  const std::string program = "/opt/tg/bin/";
  const std::string current = "/home/u/work";
  const Case cases[] = {
      // The Tools menu's vector: "/tool", settings file, "/TGPROJ", project.
      {"tools menu",
       {"/tool", "/p/Library/CompositionWxmix/CompositionCyclone.tvi", "/TGPROJ", "/p/proj.tgp"},
       {true, "/p/Library/CompositionWxmix/", "CompositionCyclone.tvi", "/p/", "proj.tgp"}},
      {"upper-case dash switch", {"-TOOL", "/p/a.tvi"}, {true, "/p/", "a.tvi", "", ""}},
      // A path with blanks arrives as one argument; arguments are trimmed.
      {"blanks in a path",
       {" /tool ", " /p q/My Library/a b.tvi ", ""},
       {true, "/p q/My Library/", "a b.tvi", "", ""}},
      // "/tool" comes between: the bare token is neither project nor settings.
      {"project switch then another", {"/TGPROJ", "/tool", "proj.tgp"}, {true, "", "", "", ""}},
      {"relative paths",
       {"s/x.tvi", "-tgproj", "../proj.tgp"},
       {false, "/home/u/work/s/", "x.tvi", "/home/u/", "proj.tgp"}},
      {"unknown switch ends the wait for a project",
       {"/TGPROJ", "/other", "b.tvi"},
       {false, "", "", "", ""}},
      {"later settings replaces earlier",
       {"/a/one.tvi", "/b/two.tvi"},
       {false, "/b/", "two.tvi", "", ""}},
      {"backslashes are separators", {"\\p\\x.tvi"}, {false, "/p/", "x.tvi", "", ""}},
      {"no arguments", {}, {false, "", "", "", ""}},
  };
  for (const Case& c : cases) {
    const ToolCommandLine got = ParseToolCommandLine(c.args, program, current);
    EXPECT_EQ(got.IsToolMode, c.expected.IsToolMode) << c.what;
    EXPECT_EQ(got.SettingsFolder, c.expected.SettingsFolder) << c.what;
    EXPECT_EQ(got.SettingsFileName, c.expected.SettingsFileName) << c.what;
    EXPECT_EQ(got.ProjectFolder, c.expected.ProjectFolder) << c.what;
    EXPECT_EQ(got.ProjectFileName, c.expected.ProjectFileName) << c.what;
  }
}

TEST(ToolCommandLine, SwitchesAreWordsAndPathsAreNot) {
  for (const char* s : {"/tool", "-TOOL", "/TGPROJ", "/x1_y"}) EXPECT_TRUE(IsToolSwitch(s)) << s;
  for (const char* s : {"/", "-", "/p/proj.tgp", "/x.tvi", "tool", "-a b", ""})
    EXPECT_FALSE(IsToolSwitch(s)) << s;
}

TEST(ToolCommandLine, SettingsFolderForTheDialog) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                       {"  ", ""},
                                                       {"/", "/"},
                                                       {"/p/q", "/p/q/"},
                                                       {" /p/q/// ", "/p/q/"},
                                                       {"\\p\\q\\", "/p/q/"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(NormalizeSettingsFolder(in), out) << in;
}

}  // namespace
}  // namespace tg::tools
