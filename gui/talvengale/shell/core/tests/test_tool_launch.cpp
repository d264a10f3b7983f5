// Starting the tools of the Tool menu: their command lines and folders, the
// default ObsToSeries.ini, and a tool's failure.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/talvengale/shell/core/tool_launch.h"

namespace tg::shell {
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;

// Each row gives a command id, whether a project is open, and the exact argument list and folder
// expected. The project folder contains a space on purpose: the settings path must stay one list
// element, with no quoting or splitting.
TEST(ToolLaunchTest, CommandLinesWithAndWithoutProject) {
  tg::gui::ProjectData project;
  project.Folder = "/data/my project/";
  project.FileName = "P.tgp";
  const std::string bin = "/opt/talven/";
  struct Row {
    int command;
    bool withProject;
    std::vector<std::string> arguments;
    std::string toolFolder;
  };
  const Row rows[] = {
      {32894,
       true,
       {"/tool", "/data/my project/Library/CompareTPD/CompareTPD.tvi", "/TGPROJ",
        "/data/my project/P.tgp"},
       "/data/my project/Library/CompareTPD/"},
      {32897,
       true,
       {"/tool", "/data/my project/Library/CompositionWxmix/TSB_Razez2.tvi", "/TGPROJ",
        "/data/my project/P.tgp"},
       "/data/my project/Library/CompositionWxmix/"},
      // ObsToSeries never gets the project.
      {32893,
       true,
       {"/tool", "/data/my project/Library/AMeDAS_TS/ObsToSeries.ini"},
       "/data/my project/Library/AMeDAS_TS/"},
      // Without a project the folders lie under the program folder.
      {32898,
       false,
       {"/tool", "/opt/talven/Library/CompositionWxmix/CompositionCyclone.tvi"},
       "/opt/talven/Library/CompositionWxmix/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    const ToolEntry* tool = FindTool(row.command);
    // Must be an assertion that ends the test, because the pointer is dereferenced on the next
    // line.
    ASSERT_NE(tool, nullptr);
    const ToolLaunch launch = ToolLaunchFor(*tool, bin, row.withProject ? &project : nullptr);
    EXPECT_EQ(launch.program, bin + tool->program);
    EXPECT_EQ(launch.arguments, row.arguments);
    EXPECT_EQ(launch.toolFolder, row.toolFolder);
  }
  // An id outside the tool table yields null instead of some default entry.
  EXPECT_EQ(FindTool(32890), nullptr);
}

// Runs LaunchTool against copies of a fake engine placed in a temporary program folder under the
// names of real tools, so that exit codes, arguments and working folder can be observed.
class ToolRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(m_bin);
    // Only these two programs exist in the folder. Any other tool, such as the one behind 32895,
    // therefore fails to start.
    fs::copy_file(TALVEN_FAKE_ENGINE, m_bin + "ObsToSeries");
    fs::copy_file(TALVEN_FAKE_ENGINE, m_bin + "CompareTPD");
    m_project.Folder = m_dir / "my project/";
    m_project.FileName = "P.tgp";
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
  }
  // The result of FindTool is dereferenced unchecked, so the command must be in the tool table.
  // Log lines are collected in m_log.
  int Launch(int command) {
    return LaunchTool(*FindTool(command), m_bin, &m_project, m_runner, m_ui,
                      [this](const std::string& line) { m_log.push_back(line); });
  }

  // Declared first because m_bin is built from it. Likewise m_ui must precede m_runner, which is
  // constructed with it.
  tt::TempDir m_dir;
  std::string m_bin = m_dir / "bin/";
  tg::gui::ProjectData m_project;
  tg::gui::ScriptedUiService m_ui;
  tg::gui::ProcessRunner m_runner{m_ui};
  std::vector<std::string> m_log;
};

// The tool runs in its folder with its arguments; ObsToSeries.ini is written
// the first time only, so the user's changes survive.
TEST_F(ToolRunTest, RunsInToolFolderAndWritesObsToSeriesIniOnce) {
  const std::string folder = m_project.Folder + "Library/AMeDAS_TS/";
  EXPECT_EQ(Launch(32893), 0);
  const std::string ini = tt::read_file(folder + "ObsToSeries.ini");
  EXPECT_NE(ini.find("AMeDAS_Parameter"), std::string::npos) << ini;
  // A marker text the program would not write itself: if the second launch rewrote the file, the
  // comparison below would fail.
  tt::write_file(folder + "ObsToSeries.ini", "changed by the user\n");
  EXPECT_EQ(Launch(32893), 0);
  EXPECT_EQ(tt::read_file(folder + "ObsToSeries.ini"), "changed by the user\n");
  // The fake engine adds one line per start to calls.log beside itself: its name, the arguments
  // and the working folder, separated by '|'. The folder is logged without its final slash, hence
  // the substr below.
  const std::vector<std::string> calls = tg::split_lines(tt::read_file(m_bin + "calls.log"));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "ObsToSeries|/tool|" + folder + "ObsToSeries.ini|" +
                          folder.substr(0, folder.size() - 1));
  EXPECT_TRUE(m_log.empty());
  EXPECT_TRUE(m_ui.calls().empty());

  EXPECT_TRUE(IsToolAvailable(*FindTool(32893), m_bin));
  EXPECT_FALSE(IsToolAvailable(*FindTool(32895), m_bin));
}

// A non-zero exit is shown and logged; a program that cannot start gives -1
// after the runner's own message.
TEST_F(ToolRunTest, NonZeroExitIsShownAndLogged) {
  // This file beside the fake engine scripts its behaviour, here an exit with code 3.
  tt::write_file(m_bin + "CompareTPD.fake", "exit 3\n");
  m_ui.ExpectMessage();
  EXPECT_EQ(Launch(32894), 3);
  // Two messages are expected for one failed start: the runner's own, then LaunchTool's report of
  // the -1.
  m_ui.ExpectMessage();
  m_ui.ExpectMessage();
  EXPECT_EQ(Launch(32895), -1);
  // The sign counts towards the five characters, so -1 becomes -0001 while 3 becomes 00003.
  EXPECT_EQ(m_log, (std::vector<std::string>{"Proccess Error. ExitCode=[00003]",
                                             "Proccess Error. ExitCode=[-0001]"}));
  // One message from the first launch and two from the second. The runner's text names the full
  // program path and is not passed to the log, which holds two lines only.
  ASSERT_EQ(m_ui.calls().size(), 3u);
  EXPECT_EQ(m_ui.calls()[0].text, "Proccess Error. ExitCode=[00003]");
  EXPECT_EQ(m_ui.calls()[1].text, "Error. The process not created.\n[" + m_bin + "TsRemapDesk]");
}

}  // namespace
}  // namespace tg::shell
