// RUN without the dialog, against a stand-in CTPD in a temporary program
// folder: the messages, the control file, which result tables become ratio
// files, and the label checks that stop a run before anything is written.
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "tools/comparetpd/compare_run.h"

namespace tg::comparetpd {
namespace {

using tg::testing::exists;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

constexpr const char* kNoRatio = "No ratio file was written for these sites:\n";

// A usable 16-direction result table (ratio 1.25, deflection 2 degrees).
std::string UsableResult() {
  std::string text = "        16\nid,winddirection,windspeed,windspeed_ratio,\n";
  for (int p = 1; p <= 16; ++p)
    text += fmt::format("{:3d},{:10.5f},  30.00000,   1.25000,   2.00000,   1.50000,   0.00000,\n",
                        p, 22.5 * (p - 1));
  return text;
}

// Each test builds its own Fixture, so the files, recorded messages and settings of one run cannot
// leak into the next. `runner` is initialised from `ui`, so `ui` must stay declared before it.
struct Fixture {
  TempDir dir;
  gui::ScriptedUiService ui;
  gui::ProcessRunner runner{ui};
  CompareSettings settings;

  Fixture() {
    write_file(dir / "basic/talven.tvi", "");
    // The file is there so that its folder exists: RUN reports a missing output folder instead of
    // creating it.
    write_file(dir / "out/keep", "");
    // Kept outside the output folder, so a site has a result there only if the engine script
    // copies one. A plain cp gives the copy a new modification time, which makes it count as
    // fresh.
    write_file(dir / "bin/result.csv", UsableResult());
    // One site with a blank label sits between two labelled ones. Blank labels are named by
    // position counted from 1, so this one becomes site2.
    settings.predictionSites = {{"A", 35.5, 139.5}, {"", 35.6, 139.6}, {"B", 35.7, 139.7}};
    ui.SetUnexpectedCallHandler([](const std::string&) {});  // record every message
  }
  // The stand-in engine: `body` runs in the working folder with the control
  // file as $1; "$R" is a usable result table.
  void Engine(const std::string& body) {
    const std::string engine = dir / "bin/COMMON/CTPD";
    // args.txt is written by a relative name, so finding it in the output folder also shows where
    // the engine was started. Its one line holds the control file and the working folder, split by
    // "|".
    write_file(engine,
               "#!/bin/sh\nR=\"$(dirname \"$0\")/../result.csv\"\n"
               "echo \"$1|$(pwd)\" > args.txt\n" +
                   body + "\n");
    // The script needs its execute bit before the runner can start it. ASSERT_EQ returns from this
    // helper only, not from the calling test, and it needs the helper to return void.
    ASSERT_EQ(chmod(engine.c_str(), 0755), 0);
  }
  // The inputs are untidy on purpose: a height with blanks around it, a height that is no number,
  // and an output folder ending in a backslash. RunCompare stores the cleaned values in
  // `settings`, where a test can check them afterwards.
  CompareRunOutcome Run(const std::string& description = "") {
    return RunCompare(settings, {dir / "basic", " 50 ", "abc", description, dir / "out\\"},
                      dir / "bin/", runner, ui);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& call : ui.calls()) texts.push_back(call.text);
    return texts;
  }
};

TEST(CompareRun, ConvertsFreshResultsAndListsTheRest) {
  struct Case {
    std::string name;
    std::string body;  // of the stand-in engine
    std::vector<std::string> messages;
  };
  // None of the engine bodies below produces a table for B, so this message closes every case,
  // whatever the exit code.
  const std::string skipB = std::string(kNoRatio) + "B: no result file\n";
  const Case cases[] = {
      // A labelled site and a site without label (looked up as site2).
      {"exit 0", "cp \"$R\" extract_A_result.csv; cp \"$R\" extract_site2_result.csv", {skipB}},
      {"exit 3",
       "cp \"$R\" extract_A_result.csv; cp \"$R\" extract_site2_result.csv; exit 3",
       {"Proccess Error. ExitCode=[00003]\n", skipB}},
      // A signal death is a failure (128 + 9); what it left is converted.
      {"killed",
       "cp \"$R\" extract_A_result.csv; cp \"$R\" extract_site2_result.csv; kill -9 $$",
       {"Proccess Error. ExitCode=[00137]\n", skipB}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Engine(c.body);
    const CompareRunOutcome outcome = f.Run();
    // A failing engine does not count as a stop: the exit code is reported by message and
    // conversion still goes ahead.
    EXPECT_EQ(outcome.stop, CompareRunStop::None);
    EXPECT_EQ(f.Messages(), c.messages);
    EXPECT_EQ(outcome.controlFile, f.dir / "out/CompareTPD.tvi");
    EXPECT_EQ(read_file(f.dir / "out/args.txt"),
              f.dir / "out/CompareTPD.tvi|" + f.dir.path() + "out\n");
    // Ratio files are listed in the order of the prediction sites, with the skipped B left out.
    EXPECT_EQ(outcome.ratioFiles,
              (std::vector<std::string>{f.dir / "out/A_Ratio.txt", f.dir / "out/site2_Ratio.txt"}));
    // Row 17 repeats direction 0 as 360 to close the circle. Ratio 1.25 and deflection 2 come from
    // the result table, while its sixth column, 1.5, is not carried over: the row ends in 1.9950.
    EXPECT_NE(read_file(f.dir / "out/A_Ratio.txt")
                  .find("\n 17 360.0000   1.2500   2.0000 -99999.9900   1.9950\n"),
              std::string::npos);
    EXPECT_EQ(f.settings.extract_height_ref, 50.0);
    EXPECT_EQ(f.settings.extract_height_pred, 0.0);  // "abc" reads 0
    EXPECT_EQ(f.settings.outputFolder, f.dir / "out/");
    EXPECT_EQ(f.ui.wait_cursor_depth(), 0);
  }
}

// Engine() is not called, so the program folder holds no CTPD. The code is padded to five places
// including the sign, hence -0001 beside 00003 above. The sites are still examined, and all three
// end up in a single message.
TEST(CompareRun, MissingEngineShowsTheRunnerMessageThenTheCode) {
  Fixture f;
  const CompareRunOutcome outcome = f.Run();
  EXPECT_EQ(outcome.exitCode, gui::kNotStarted);
  const std::vector<std::string> messages = f.Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_NE(messages[0].find("COMMON/CTPD"), std::string::npos);
  EXPECT_EQ(messages[1], "Proccess Error. ExitCode=[-0001]\n");
  EXPECT_EQ(messages[2], std::string(kNoRatio) +
                             "A: no result file\nsite2: no result file\nB: no result file\n");
}

TEST(CompareRun, StaleResultIsNotConverted) {
  Fixture f;
  f.Engine("cp \"$R\" extract_site2_result.csv; cp \"$R\" extract_B_result.csv; exit 0");
  // A's table is left from an earlier run, and so is its ratio file.
  write_file(f.dir / "out/extract_A_result.csv", UsableResult());
  write_file(f.dir / "out/A_Ratio.txt", "earlier");
  // A full hour back keeps the file clearly older than the run, however coarse the file system's
  // time stamps are.
  std::filesystem::last_write_time(
      f.dir / "out/extract_A_result.csv",
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  const CompareRunOutcome outcome = f.Run();
  EXPECT_EQ(f.Messages(), std::vector<std::string>{std::string(kNoRatio) +
                                                   "A: the result file is older than this run\n"});
  EXPECT_EQ(read_file(f.dir / "out/A_Ratio.txt"), "earlier");
  EXPECT_EQ(outcome.ratioFiles.size(), 2u);
}

TEST(CompareRun, UnusableResultIsNotConverted) {
  Fixture f;
  f.Engine(
      "cp \"$R\" extract_A_result.csv; cp \"$R\" extract_site2_result.csv\n"
      "printf '        15\\nid\\n' > extract_B_result.csv");
  f.Run();
  // A count without its rows is a cut table: named with its file and line.
  EXPECT_EQ(f.Messages(),
            std::vector<std::string>{std::string(kNoRatio) + "B: file read error!! [" +
                                     std::string(f.dir / "out/extract_B_result.csv") +
                                     ": the direction count is 15 but the file holds 0 rows: it "
                                     "is cut, line 2]\n"});
  EXPECT_FALSE(exists(f.dir / "out/B_Ratio.txt"));
}

TEST(CompareRun, DescriptionNamesControlFileAndResultFolder) {
  Fixture f;
  // With A as the one remaining site, no other site can add a "no result file" message, and the
  // message list can be expected empty.
  f.settings.predictionSites.resize(1);
  f.Engine("mkdir -p d1 && cp \"$R\" d1/extract_A_result.csv");
  // The blanks around the description are dropped before it is used as file prefix, as result
  // folder and as the quoted value in the control file.
  const CompareRunOutcome outcome = f.Run(" d1 ");
  EXPECT_TRUE(f.Messages().empty());
  EXPECT_EQ(outcome.controlFile, f.dir / "out/d1_CompareTPD.tvi");
  EXPECT_TRUE(exists(f.dir / "out/d1/A_Ratio.txt"));
  EXPECT_NE(read_file(outcome.controlFile).find("\nDescription = 'd1'\n"), std::string::npos);
}

TEST(CompareRun, MissingOutputFolderAndUnwritableControlFile) {
  Fixture f;
  CompareRunOutcome outcome = RunCompare(
      f.settings, {f.dir / "basic", "1", "1", "", f.dir / "none"}, f.dir / "bin/", f.runner, f.ui);
  EXPECT_EQ(outcome.stop, CompareRunStop::OutputFolder);
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"Folder not found.\n[" + f.dir / "none]"});

  // A folder in the control file's place: the run ends without a message
  // and without starting the engine.
  Fixture g;
  g.Engine("touch started");
  // A folder of that name makes opening the file for writing fail for any user, which permission
  // bits would not do for root.
  std::filesystem::create_directories(g.dir / "out/CompareTPD.tvi");
  outcome = g.Run();
  EXPECT_EQ(outcome.stop, CompareRunStop::ControlFile);
  EXPECT_TRUE(g.Messages().empty());
  EXPECT_FALSE(exists(g.dir / "out/started"));
  EXPECT_EQ(g.ui.wait_cursor_depth(), 0);
}

TEST(CompareRun, ChecksStopBeforeAnythingIsWritten) {
  struct Case {
    std::string basic;  // relative to the temporary folder
    std::string description;
    std::vector<std::string> labels;  // prediction sites; the first is the reference
    CompareRunStop stop;
    std::string message;  // "%s": the temporary folder
  };
  const std::string tooWide = "ABCDEFGHIJKLMNOPQRSTU";  // 21 columns
  const Case cases[] = {
      {"", "", {"R", "A"}, CompareRunStop::BasicFolder, "Folder not found.\n[]"},
      {"nothere", "", {"R", "A"}, CompareRunStop::BasicFolder, "Folder not found.\n[%snothere]"},
      {"basic",
       "x/y",
       {"R", "A"},
       CompareRunStop::Description,
       "Description [x/y] cannot be part of a file name."},
      {"basic",
       "",
       {"R", "a/b"},
       CompareRunStop::PredictionSite,
       "Prediction site 1: the label [a/b] cannot be part of a file name."},
      {"basic",
       "",
       {"R", "A", ".."},
       CompareRunStop::PredictionSite,
       "Prediction site 2: the label [..] cannot be part of a file name."},
      {"basic",
       "",
       {"it's", "A"},
       CompareRunStop::ReferenceSite,
       "Reference site: the label [it's] cannot be part of a file name."},
      {"basic",
       "",
       {"R", tooWide},
       CompareRunStop::PredictionSite,
       "Prediction site 1: the label [" + tooWide + "] is longer than 20 columns."},
      // Eleven full-width characters are 22 columns.
      {"basic",
       "",
       {"R", "東京都千代田区丸の内一"},
       CompareRunStop::PredictionSite,
       "Prediction site 1: the label [東京都千代田区丸の内一] is longer than 20 columns."},
      {"basic",
       "",
       {"R", "a", "A"},
       CompareRunStop::PredictionSite,
       "Prediction site 2: the label [A] is used by another site."},
      // A blank label becomes site1, which another label already holds.
      {"basic",
       "",
       {"SITE1", ""},
       CompareRunStop::PredictionSite,
       "Prediction site 1: the label [site1] is used by another site."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Fixture f;
    f.settings.referenceSite.label = c.labels[0];
    f.settings.predictionSites.clear();
    // The labels after the first become prediction sites in order, so labels[i] is the site that
    // the messages call "Prediction site i".
    for (std::size_t i = 1; i < c.labels.size(); ++i)
      f.settings.predictionSites.push_back({c.labels[i], 35, 139});
    const CompareRunOutcome outcome = RunCompare(
        f.settings,
        {c.basic.empty() ? "  " : f.dir / c.basic, "1", "1", c.description, f.dir / "out"},
        f.dir / "bin/", f.runner, f.ui);
    EXPECT_EQ(outcome.stop, c.stop);
    std::string expected = c.message;
    if (const auto at = expected.find("%s"); at != std::string::npos)
      expected.replace(at, 2, f.dir.path());
    EXPECT_EQ(f.Messages(), std::vector<std::string>{expected});
    EXPECT_TRUE(outcome.controlFile.empty());
    // This counts uses, not depth: a refused run must not even have shown the wait cursor.
    EXPECT_EQ(f.ui.wait_cursor_uses(), 0);
  }

  // Twenty columns of full-width text fit; 1001 sites do not.
  CompareSettings s;
  // Ten characters of two columns each make exactly 20, the longest label allowed. The same text
  // is 30 bytes in UTF-8, so a limit counted in bytes would refuse it.
  s.predictionSites = {{"東京都千代田区丸の内", 0, 0}};
  EXPECT_EQ(CheckCompareSettings(s).field, CompareRunStop::None);
  s.predictionSites.resize(kMaxPredictionSites + 1);
  EXPECT_EQ(CheckCompareSettings(s).field, CompareRunStop::TooManySites);
}

}  // namespace
}  // namespace tg::comparetpd
