// The engine-run helper with the real process runner: the engine comes from
// "COMMON/" under the program folder, gets the control file as its only
// argument and the working folder, and a non-zero code is shown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "tools/common/engine_run.h"

namespace tg::tools {
namespace {

using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

TEST(EngineRun, PathAndMessage) {
  EXPECT_EQ(EnginePath("/opt/tg/bin/", "TsRemap"), "/opt/tg/bin/COMMON/TsRemap");
  EXPECT_EQ(EnginePath("/opt/tg/bin", "TsRemap"), "/opt/tg/bin/COMMON/TsRemap");
  // printf's "%05d": zero-padded to five places, the sign counted.
  EXPECT_EQ(ProcessErrorMessage(255), "Proccess Error. ExitCode=[00255]\n");
  EXPECT_EQ(ProcessErrorMessage(-1), "Proccess Error. ExitCode=[-0001]\n");
}

TEST(EngineRun, RunsFromCommonWithTheControlFileInTheWorkingFolder) {
  TempDir dir;
  // A stand-in engine: records its argument and folder, exits with the code
  // that the control file holds.
  const std::string engine = dir / "bin/COMMON/FakeEngine";
  write_file(engine, "#!/bin/sh\necho \"$1|$(pwd)\" > args.txt\nexit $(cat \"$1\")\n");
  ASSERT_EQ(chmod(engine.c_str(), 0755), 0);
  write_file(dir / "work/ok.tvi", "0\n");
  write_file(dir / "work/bad.tvi", "3\n");

  gui::ScriptedUiService ui;
  gui::ProcessRunner runner(ui);
  EXPECT_EQ(
      RunToolEngine(runner, ui, dir / "bin/", "FakeEngine", dir / "work/ok.tvi", dir / "work/"), 0);
  EXPECT_TRUE(ui.calls().empty());
  EXPECT_EQ(read_file(dir / "work/args.txt"), dir / "work/ok.tvi|" + dir.path() + "work\n");

  ui.ExpectMessage();
  EXPECT_EQ(
      RunToolEngine(runner, ui, dir / "bin/", "FakeEngine", dir / "work/bad.tvi", dir / "work/"),
      3);
  ASSERT_EQ(ui.calls().size(), 1u);
  EXPECT_EQ(ui.calls()[0].text, "Proccess Error. ExitCode=[00003]\n");

  // Not started: the runner's message, then the code.
  ui.ExpectMessage();
  ui.ExpectMessage();
  EXPECT_EQ(RunToolEngine(runner, ui, dir / "bin/", "Absent", dir / "work/ok.tvi", dir / "work/"),
            gui::kNotStarted);
  ASSERT_EQ(ui.calls().size(), 3u);
  EXPECT_NE(ui.calls()[1].text.find("COMMON/Absent"), std::string::npos);
  EXPECT_EQ(ui.calls()[2].text, "Proccess Error. ExitCode=[-0001]\n");
}

}  // namespace
}  // namespace tg::tools
