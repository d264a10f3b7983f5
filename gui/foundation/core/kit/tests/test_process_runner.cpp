// The process runner on real child processes: a probe program that exits,
// sleeps, reports its argv and folder, kills itself or ignores SIGTERM, and
// the real Gale2 engine on a copy of the sample case.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"

namespace tg::gui {
namespace {

namespace fs = std::filesystem;
using tg::testing::TempDir;
namespace tt = tg::testing;

const std::string kProbe = std::string(TALVEN_TEST_BIN_DIR) + "/gui_runner_probe";

// The fields of /proc/<pid>/stat after the command name: state is [0], nice [16].
std::vector<std::string> ProcStat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  std::vector<std::string> fields;
  const auto close = line.rfind(')');
  if (close == std::string::npos) return fields;
  std::istringstream rest(line.substr(close + 2));
  for (std::string f; rest >> f;) fields.push_back(f);
  return fields;
}

// Waits (without a time limit the test could fail on) until `pred` holds;
// gives up after a minute so that a broken runner cannot hang the suite.
template <class Pred>
bool Eventually(Pred pred) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string Report(const std::string& file, const std::string& key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "<missing>";
}

class ProcessRunnerTest : public ::testing::Test {
 protected:
  ScriptedUiService ui;
  ProcessRunner runner{ui};
  TempDir dir;
};

TEST_F(ProcessRunnerTest, RunProcessAndWaitReturnsExitCodesAndSignalDeaths) {
  struct Case {
    std::vector<std::string> args;
    int expected;
  } cases[] = {
      {{"exit", "0"}, 0},
      {{"exit", "1"}, 1},
      {{"exit", "4"}, 4},
      {{"exit", "255"}, 255},
      {{"kill", std::to_string(SIGKILL)}, 128 + SIGKILL},
      {{"kill", std::to_string(SIGSEGV)}, 128 + SIGSEGV},
      {{"kill", std::to_string(SIGTERM)}, 128 + SIGTERM},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runner.RunProcessAndWait(kProbe, c.args, dir.path(), kShowMinNoActive,
                                       kNormalPriorityClass),
              c.expected)
        << c.args[0] << " " << c.args[1];
  }
  EXPECT_TRUE(ui.calls().empty());
  EXPECT_EQ(ui.wait_cursor_depth(), 0);
  EXPECT_GT(ui.wait_cursor_uses(), 0);
}

TEST_F(ProcessRunnerTest, ArgvIsProgramAndTrimmedNonEmptyArgumentsUnquoted) {
  const std::string report = dir / "report.txt";
  fs::create_directory(dir / "work folder");
  const int code =
      runner.RunProcessAndWait("  " + kProbe + "  ",
                               {"report", report, "  a b  ", "", "   ", "C:\\My Data\\x.tvi",
                                "say \"hi\"", "\\\\server\\share\\x y.tvi"},
                               "  " + dir.path() + "work folder///  ");
  ASSERT_EQ(code, 0);
  EXPECT_EQ(Report(report, "argv[0]"), kProbe);
  EXPECT_EQ(Report(report, "argv[1]"), "report");
  EXPECT_EQ(Report(report, "argv[3]"), "a b");
  EXPECT_EQ(Report(report, "argv[4]"), "C:\\My Data\\x.tvi");
  EXPECT_EQ(Report(report, "argv[5]"), "say \"hi\"");
  EXPECT_EQ(Report(report, "argv[6]"), "\\\\server\\share\\x y.tvi");
  EXPECT_EQ(Report(report, "argv[7]"), "<missing>");
  EXPECT_EQ(Report(report, "cwd"), fs::canonical(dir / "work folder").string());
  EXPECT_EQ(Report(report, "stdin_null"), "1");
  EXPECT_EQ(Report(report, "extra_fds"), "0");
}

TEST_F(ProcessRunnerTest, EmptyWorkingFolderIsTheCallersFolder) {
  const std::string report = dir / "report.txt";
  const std::string here = fs::current_path().string();
  fs::current_path(dir.path());
  const int code = runner.RunProcessAndWait(kProbe, {"report", report}, "   ");
  fs::current_path(here);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(Report(report, "cwd"), fs::canonical(dir.path()).string());
}

TEST_F(ProcessRunnerTest, ProgramThatCannotStartGivesMinusOneAndOneMessage) {
  // No PATH search: "true" exists in /usr/bin but not in the current folder.
  const std::string here = fs::current_path().string();
  fs::current_path(dir.path());
  EXPECT_EQ(runner.StartProcess("true", {}, ""), 0);
  fs::current_path(here);
  EXPECT_EQ(runner.StartProcess(dir / "missing", {}, ""), 0);
  EXPECT_EQ(runner.StartProcess(kProbe, {"exit", "0"}, dir / "no such folder"), 0);
  EXPECT_EQ(runner.StartProcess("   ", {}, ""), 0);

  ui.ExpectMessage();
  EXPECT_EQ(runner.RunProcessAndWait(dir / "missing", {"x"}, dir.path()), kNotStarted);
  ASSERT_EQ(ui.calls().size(), 1u);
  EXPECT_EQ(ui.calls()[0].text, "Error. The process not created.\n[" + dir / "missing" + "]");
}

TEST_F(ProcessRunnerTest, EndedChildStaysUnreapedUntilItsStatusIsRead) {
  const pid_t pid = runner.StartProcess(kProbe, {"exit", "7"}, dir.path());
  ASSERT_GT(pid, 0);
  // Ended but not read: the id is still held by the zombie, so no other
  // program can take it over.
  ASSERT_TRUE(Eventually([&] {
    const auto f = ProcStat(pid);
    return !f.empty() && f[0] == "Z";
  }));
  EXPECT_EQ(runner.QueryProcessExitCode(pid, kProbe), 7);
  // Read once, remembered: the same answer again, from the runner's table.
  EXPECT_EQ(runner.QueryProcessExitCode(pid, kProbe), 7);
  EXPECT_TRUE(ProcStat(pid).empty() || ProcStat(pid)[0] != "Z");
}

TEST_F(ProcessRunnerTest, QueryReadsRunningThenEndedAndComparesTheProgramName) {
  const pid_t pid = runner.StartProcess(kProbe, {"sleep", "300"}, dir.path(), kShowMinNoActive, 0);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(runner.QueryProcessExitCode(pid, kProbe), kStillActive);
  // Name and extension only, ASCII case ignored.
  EXPECT_EQ(runner.QueryProcessExitCode(pid, "/elsewhere/GUI_RUNNER_PROBE"), kStillActive);
  EXPECT_EQ(runner.QueryProcessExitCode(pid, "/elsewhere/gui_runner_probe.exe"), 0);
  EXPECT_EQ(runner.QueryProcessExitCode(pid, "Gale5"), 0);
  ASSERT_TRUE(Eventually([&] { return runner.QueryProcessExitCode(pid, kProbe) != kStillActive; }));
  EXPECT_EQ(runner.QueryProcessExitCode(pid, kProbe), 0);
}

TEST_F(ProcessRunnerTest, ProcessesThatAreNotOurChildrenRead260AndAreNeverSignalled) {
  EXPECT_EQ(runner.QueryProcessExitCode(getpid(), "x"), kStatusUnreadable);
  EXPECT_EQ(runner.QueryProcessExitCode(1, "init"), kStatusUnreadable);
  EXPECT_EQ(runner.TerminateProcessById(getppid(), {}), kStatusUnreadable);
  EXPECT_EQ(runner.TerminateProcessById(getpid(), "x"), kStatusUnreadable);
  EXPECT_EQ(runner.TerminateProcessById(0, "x"), 0);
  runner.CloseProcessWindows(getpid());  // must not touch this test program
  SUCCEED();
}

// Stopping succeeds with 0; the child's own status stays a signal death, so
// a poll never takes it for a run that ended well.
TEST_F(ProcessRunnerTest, StoppedChildStaysRecordedAsSignalDeathNeverZero) {
  const pid_t pid = runner.StartProcess(kProbe, {"sleep", "60000"}, dir.path());
  ASSERT_GT(pid, 0);
  EXPECT_EQ(runner.TerminateProcessById(pid, kProbe), 0);
  EXPECT_EQ(runner.QueryProcessExitCode(pid, kProbe), 128 + SIGTERM);
  EXPECT_EQ(runner.TerminateProcessById(pid), 128 + SIGTERM);  // already ended: its status
}

// Standard output and error go together into the output file, which the
// child holds as 1 and 2 only; a file that cannot be opened leaves them
// inherited and the program still runs.
TEST_F(ProcessRunnerTest, OutputFileTakesBothStreams) {
  const std::string output = dir / "Gale5_console.txt";
  tt::write_file(output, "an earlier run's lines\n");
  EXPECT_EQ(runner.RunProcessAndWait(kProbe, {"say", "3"}, dir.path(), kShowMinNoActive, 0, output),
            0);
  EXPECT_EQ(tt::read_file(output), "line 1\nline 2\nline 3\n");
  const std::string report = dir / "report.txt";
  EXPECT_EQ(
      runner.RunProcessAndWait(kProbe, {"report", report}, dir.path(), kShowMinNoActive, 0, output),
      0);
  EXPECT_EQ(Report(report, "extra_fds"), "0");
  EXPECT_EQ(runner.RunProcessAndWait(kProbe, {"exit", "4"}, dir.path(), kShowMinNoActive, 0,
                                     dir / "no such folder/out.txt"),
            4);
}

// The tail of an output file: the last lines that are not blank, the line cut
// at the start of the last 64 KiB dropped.
TEST(LastOutputLines, LastNonBlankLinesOfTheTail) {
  tt::TempDir dir;
  std::string text;
  for (int i = 1; text.size() < 70 * 1024; ++i) text += "row " + std::to_string(i) + "   \n\n";
  text += "Cannot find file or folder!!\r\n";
  tt::write_file(dir / "big.txt", text);
  const std::vector<std::string> last = LastOutputLines(dir / "big.txt", 3);
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[2], "Cannot find file or folder!!");
  EXPECT_EQ(last[1].rfind("row ", 0), 0u);
  EXPECT_EQ(LastOutputLines(dir / "big.txt", 100000).front().rfind("row ", 0), 0u);
  tt::write_file(dir / "short.txt", "a\nb");
  EXPECT_EQ(LastOutputLines(dir / "short.txt", 10), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(LastOutputLines(dir / "missing.txt", 10).empty());
}

TEST_F(ProcessRunnerTest, TerminateLeavesEndedAndOtherProgramsAlone) {
  const pid_t ended = runner.StartProcess(kProbe, {"exit", "3"}, dir.path());
  ASSERT_GT(ended, 0);
  ASSERT_TRUE(
      Eventually([&] { return runner.QueryProcessExitCode(ended, kProbe) != kStillActive; }));
  EXPECT_EQ(runner.TerminateProcessById(ended, kProbe), 3);

  // Another expected program: nothing is stopped, 0 is returned.
  const pid_t running = runner.StartProcess(kProbe, {"sleep", "60000"}, dir.path());
  ASSERT_GT(running, 0);
  EXPECT_EQ(runner.TerminateProcessById(running, "/x/Gale5"), 0);
  EXPECT_EQ(runner.QueryProcessExitCode(running, kProbe), kStillActive);
  // Without an expected program the child is stopped.
  EXPECT_EQ(runner.TerminateProcessById(running), 0);
  EXPECT_EQ(runner.QueryProcessExitCode(running, kProbe), 128 + SIGTERM);
}

TEST_F(ProcessRunnerTest, ChildIgnoringSigtermIsKilledAfterTheGracePeriod) {
  const std::string ready = dir / "ready";
  const pid_t pid = runner.StartProcess(kProbe, {"ignore-term", ready}, dir.path());
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(Eventually([&] { return fs::exists(ready); }));
  runner.CloseProcessWindows(pid);
  EXPECT_EQ(runner.QueryProcessExitCode(pid, kProbe), 128 + SIGKILL);
  EXPECT_EQ(ui.wait_cursor_depth(), 0);
}

TEST(ProcessPriority, CreationFlagsMapToNiceValues) {
  struct Case {
    uint32_t flags;
    unsigned cpus;
    int nice;
  } cases[] = {
      {0, 1, 10},  // automatic on one processor: below normal
      {0, 8, 0},   // automatic on several: high, which is 0 here
      {kNormalPriorityClass, 1, 0},
      {kHighPriorityClass, 1, 0},
      {kAboveNormalPriorityClass, 1, 0},
      {kBelowNormalPriorityClass, 8, 10},
      {kIdlePriorityClass, 8, 19},
      {kIdlePriorityClass | 0x00000400 /* unicode environment */, 8, 19},
  };
  for (const auto& c : cases) EXPECT_EQ(NiceForCreationFlags(c.flags, c.cpus), c.nice) << c.flags;
}

TEST_F(ProcessRunnerTest, ChildRunsAtTheNiceValueOfItsPriorityClass) {
  const int own = std::stoi(ProcStat(getpid()).at(16));
  const pid_t idle =
      runner.StartProcess(kProbe, {"sleep", "60000"}, dir.path(), kShowNormal, kIdlePriorityClass);
  const pid_t normal = runner.StartProcess(kProbe, {"sleep", "60000"}, dir.path(), kShowNormal,
                                           kNormalPriorityClass);
  ASSERT_GT(idle, 0);
  ASSERT_GT(normal, 0);
  EXPECT_EQ(std::stoi(ProcStat(idle).at(16)), std::max(own, 19));
  EXPECT_EQ(std::stoi(ProcStat(normal).at(16)), own);
  runner.TerminateProcessById(idle);
  runner.TerminateProcessById(normal);
}

// The real engine on a copy of the sample case, as the run control starts it.
TEST(ProcessRunnerEngine, Gale2OnTheSampleCaseEndsWithZeroAndAMissingControlFileWithOne) {
  TempDir dir;
  fs::copy(tg::testing::source_path("gui/foundation/core/chain/tests/data/sample_case_controls/"),
           dir / "case", fs::copy_options::recursive);
  const auto db = tg::testing::run_program(
      TALVEN_PYTHON,
      {tg::testing::source_path("samples/make_typhoon_db.py"), dir / "typhoon-db", "1961", "2007"},
      dir.path());
  ASSERT_EQ(db.exit_code, 0) << db.output;

  ScriptedUiService ui;
  ProcessRunner runner(ui);
  const std::string gale2 = tg::testing::engine_path("Gale2");
  const std::string case_folder = dir / "case/";
  EXPECT_EQ(runner.RunProcessAndWait(gale2, {case_folder + "Gale2.tvi"}, case_folder,
                                     kShowMinNoActive, kNormalPriorityClass),
            0);
  EXPECT_TRUE(fs::file_size(dir / "case/y2out/y2out101") > 0);
  EXPECT_EQ(runner.RunProcessAndWait(gale2, {case_folder + "Missing.tvi"}, case_folder,
                                     kShowMinNoActive, kNormalPriorityClass),
            1);
  EXPECT_TRUE(ui.calls().empty());
}

}  // namespace
}  // namespace tg::gui
