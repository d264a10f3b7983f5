// The run queue and monitor driven tick by tick over stand-in engines.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/foundation/core/results/wsr_result_file.h"
#include "gui/talvengale/shell/core/tests/run_queue_fixture.h"

namespace tg::shell {
namespace {

using testing::RunQueueFixture;
namespace fs = std::filesystem;
namespace tt = tg::testing;
using tg::gui::CaseData;

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

using RunQueueTest = RunQueueFixture;

// Three cases: every tick sets the bar to 0, 33 and 66 (step 100 / 3); the
// first case's four sites move it by 16 / 4 = 4 each, the case's end by
// half a step (16) to 32; the finish sets 100. Then the closing lines and
// boxes come in order.
TEST_F(RunQueueTest, ProgressOfThreeCasesAndClosingOrder) {
  AddCase("A", 4);
  AddCase("B", 1);
  AddCase("C", 1);
  Fake("Gale5", "waitfor go\nwrite fort.10\n");
  for (const char* name : {"B", "C"}) tt::write_file(CaseFolder(name) + "go", "");
  Start(false, nullptr);
  EXPECT_EQ(project().RunState, tg::gui::kRunQueued);

  Tick();  // starts A
  CaseData& a = project().TyphoonCases[0];
  ASSERT_EQ(m_queue.RunStateOf(a), tg::gui::kRunRunning);
  ASSERT_NE(ProcessOf(a), 0);
  EXPECT_TRUE(m_host.progress);
  EXPECT_EQ(m_host.caption, "TALVEN Gale");
  EXPECT_TRUE(m_host.running);
  // The window appears with the first start; the bar then starts at 0.
  EXPECT_EQ(m_host.positions, (std::vector<int>{0}));

  m_host.positions.clear();
  Tick();  // A's Gale5 still runs
  EXPECT_EQ(m_host.positions, (std::vector<int>{0, 33, 66}));

  tt::write_file(CaseFolder("A") + "go", "");
  ASSERT_TRUE(WaitForGale5(a));
  m_host.positions.clear();
  Tick();  // A post-processed, B started
  EXPECT_EQ(m_host.positions, (std::vector<int>{0, 4, 8, 12, 16, 32, 33, 66}));
  EXPECT_EQ(m_converted, (std::vector<std::string>{project().Folder + "Project/EtV/A"}));
  EXPECT_FALSE(tt::exists(CaseFolder("A") + "fort.10"));
  EXPECT_EQ(m_queue.RunStateOf(project().TyphoonCases[1]), tg::gui::kRunRunning);

  m_ui.ExpectMessage();  // Calculation finished.
  m_host.positions.clear();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(m_host.positions.back(), 100);
  EXPECT_FALSE(m_host.running);
  EXPECT_FALSE(m_host.progress);
  for (const CaseData& c : project().TyphoonCases) {
    EXPECT_EQ(ProcessOf(c), 0);
    EXPECT_EQ(m_queue.RunStateOf(c), tg::gui::kRunIdle);
  }
  const auto& e = m_host.events;
  const std::vector<std::string> closing(e.end() - 3, e.end());
  EXPECT_EQ(closing, (std::vector<std::string>{"line:Calculation finished.", "destroy",
                                               "box:Calculation finished."}));
  EXPECT_EQ(m_ui.calls().back().icon, tg::gui::MessageIcon::Information);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Does it calculate?", "Calculation finished."}));
  EXPECT_EQ(m_converted.size(), 3u);
  EXPECT_EQ(m_wsrConverted, (std::vector<std::string>{"A", "B", "C"}));

  // Each case ran Gale3, GaleGround and Gale5 in its folder, in that order.
  const std::string folder = project().Folder + "Project/EtV/A";
  const std::vector<std::string> calls = Calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "Gale3|" + folder + "/Gale3.tvi|" + folder);
  EXPECT_EQ(calls[1], "GaleGround|" + folder + "/GaleGround.tvi|" + folder);
  EXPECT_EQ(calls[2], "Gale5|" + folder + "/Gale5.tvi|" + folder);
  // Each engine's start and end are logged.
  const std::vector<std::string> first(m_host.lines.begin(), m_host.lines.begin() + 6);
  EXPECT_EQ(first, (std::vector<std::string>{"[A] Gale3 started.", "[A] Gale3 succeeded.",
                                             "[A] GaleGround started.", "[A] GaleGround succeeded.",
                                             "[A] Gale5 started.", "Case [A] Calculating..."}));
  for (const char* line : {"[A] Gale5 ended.", "[A] TSB_WCD started.", "[A] TSB_WCD ended.",
                           "[A] GaleWsr started.", "[A] GaleWsr ended."})
    EXPECT_TRUE(Contains(m_host.lines, line)) << line;
}

// A failed engine: the output pane names it, gives its exit code and the last
// ten lines it printed (its whole output stays in <engine>_console.txt).
TEST_F(RunQueueTest, FailedEngineShowsItsExitCodeAndLastLines) {
  struct Row {
    const char* engine;
    int boxes;  // message boxes after "Does it calculate?"
  };
  for (const Row row : {Row{"Gale3", 3}, Row{"Gale5", 1}, Row{"GaleWsr", 1}}) {
    SCOPED_TRACE(row.engine);
    project().TyphoonCases.clear();
    m_host.lines.clear();
    AddCase(row.engine, 1);
    std::string orders;
    for (int i = 1; i <= 12; ++i) orders += "print line " + std::to_string(i) + "\n";
    Fake(row.engine, orders + "print Cannot find file or folder!!\nexit 7\n", row.engine);
    Start(false, nullptr);
    for (int i = 0; i < row.boxes; ++i) m_ui.ExpectMessage();
    ASSERT_TRUE(RunToEnd());
    const std::string prefix = "[" + std::string(row.engine) + "] ";
    const auto& lines = m_host.lines;
    const auto end = std::find(lines.begin(), lines.end(),
                               prefix + row.engine + " ended with exit code 7. Its last lines:");
    ASSERT_NE(end, lines.end());
    std::vector<std::string> shown(end + 1, end + 11);
    std::vector<std::string> want;
    for (int i = 4; i <= 12; ++i) want.push_back(prefix + "  line " + std::to_string(i));
    want.push_back(prefix + "  Cannot find file or folder!!");
    EXPECT_EQ(shown, want);
    EXPECT_TRUE(tt::exists(CaseFolder(row.engine) + row.engine + "_console.txt"));
  }
}

// The wind-speed-class control file is written for every site; TSB_WCD runs
// only when the project asks for the classes.
TEST_F(RunQueueTest, WindSpeedClassesFollowIsCalcWcd) {
  for (const bool calcWcd : {false, true}) {
    SCOPED_TRACE(calcWcd);
    m_calcWcd = calcWcd;
    project().TyphoonCases.clear();
    AddCase(calcWcd ? "on" : "off", 2);
    Start(false, nullptr);
    m_ui.ExpectMessage();
    ASSERT_TRUE(RunToEnd());
    const std::string folder = CaseFolder(calcWcd ? "on" : "off");
    for (const char* site : {"S1", "S2"}) {
      const std::string control = folder + site + "_TyphoonWCD.tvi";
      const std::string text = tt::read_file(control);
      EXPECT_NE(text.find("./" + std::string(site) + "_result.txt"), std::string::npos) << text;
      EXPECT_EQ(CountCalls("TSB_WCD", calcWcd ? "on" : "off"), calcWcd ? 2 : 0);
    }
  }
}

// How the end of Gale5 is judged: only exit 0 is converted; another code, a
// signal or Stop is logged, and the run then closes with the list of such
// cases, never with "Calculation finished.".
TEST_F(RunQueueTest, Gale5EndIsJudged) {
  struct Row {
    const char* orders;
    bool stop;
    const char* line;  // logged and listed; empty for none
  };
  const Row rows[] = {
      {"exit 0\n", false, ""},
      {"exit 3\n", false, "[A] Gale5 Error ! (exit code 3)"},
      {"signal 9\n", false, "[A] Gale5 Error ! (exit code 137)"},
      {"waitfor never\n", true, "[A] Gale5 stopped."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.orders);
    project().TyphoonCases.clear();
    m_converted.clear();
    m_host.events.clear();
    m_host.lines.clear();
    AddCase("A", 1);
    AddCase("B", 1);
    Fake("Gale5", row.orders, "A");
    Start(false, nullptr);
    Tick();
    if (row.stop) {
      m_queue.OnRunStop(project());
      EXPECT_TRUE(WaitForGale5(project().TyphoonCases[0]));
    }
    m_ui.ExpectMessage();  // the closing box
    ASSERT_TRUE(RunToEnd());
    const bool ok = !*row.line;
    EXPECT_EQ(Contains(m_converted, project().Folder + "Project/EtV/A"), ok);
    EXPECT_TRUE(Contains(m_converted, project().Folder + "Project/EtV/B"));  // B still ran
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Contains(m_host.lines, kCalculationFinished), ok);
    if (ok) {
      EXPECT_EQ(boxes[1], kCalculationFinished);
      continue;
    }
    EXPECT_EQ(boxes[1], std::string(kCalculationNotFinished) + "\n" + row.line);
    EXPECT_EQ(m_ui.calls().back().icon, tg::gui::MessageIcon::Warning);
    // The pane closes with the same list, after the failure was logged.
    const auto& e = m_host.events;
    const auto closing =
        std::find(e.begin(), e.end(), std::string("line:") + kCalculationNotFinished);
    ASSERT_NE(closing, e.end());
    EXPECT_EQ(*(closing + 1), std::string("line:") + row.line);
    EXPECT_EQ(*(closing + 2), "destroy");
    EXPECT_LT(std::find(e.begin(), e.end(), std::string("line:") + row.line), closing);
  }
}

// One of three cases cannot start (its Gale3 fails): the other two run, then
// the run closes with the failed case listed (not "Calculation finished."),
// then "Could not start ...".
TEST_F(RunQueueTest, OneOfThreeFailsToStart) {
  AddCase("A", 1);
  AddCase("B", 1);
  AddCase("C", 1);
  Fake("Gale3", "exit 2\n", "B");
  Start(false, nullptr);
  m_ui.ExpectMessage();  // Error. The module does not start.
  m_ui.ExpectMessage();  // the closing list
  m_ui.ExpectMessage();  // Could not start ...
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"Does it calculate?", kModuleDoesNotStart,
                                      std::string(kCalculationNotFinished) + "\n[B] Gale3 Error !",
                                      kCouldNotStart}));
  EXPECT_FALSE(Contains(m_host.lines, kCalculationFinished));
  EXPECT_TRUE(Contains(m_host.lines, "[B] Gale3 Error !"));
  EXPECT_TRUE(Contains(m_host.lines, "[B] The \"Gale3\" module does not started."));
  EXPECT_EQ(CountCalls("GaleGround", "B"), 0);
  EXPECT_EQ(CountCalls("Gale5", "A"), 1);
  EXPECT_EQ(CountCalls("Gale5", "C"), 1);
  EXPECT_FALSE(m_host.running);
}

// A tick inside a tick's message box returns at once: the failed case is not
// started again, and the finish is not repeated.
TEST_F(RunQueueTest, NestedTickInsideMessageBoxDoesNothing) {
  AddCase("A", 1);
  Fake("Gale3", "exit 1\n");
  Start(false, nullptr);
  m_ui.onMessage = [this](const std::string&) { Tick(); };
  m_ui.ExpectMessage();  // Error. The module does not start.
  m_ui.ExpectMessage();  // the closing list
  m_ui.ExpectMessage();  // Could not start ...
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(CountCalls("Gale3"), 1);
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"Does it calculate?", kModuleDoesNotStart,
                                      std::string(kCalculationNotFinished) + "\n[A] Gale3 Error !",
                                      kCouldNotStart}));
}

// Restart skips Gale3 and GaleGround and keeps what Gale5 reads again
// (Result_Part3/) and Gale2's outputs; the earlier site results go.
TEST_F(RunQueueTest, RestartKeepsGale3ResultsAndRerunsFromGale5) {
  AddCase("A", 1);
  AddCase("B", 1);
  const std::string folder = CaseFolder("A");
  for (const char* name :
       {"Result_Part3/step5/Oc101.txt", "dxlog.txt", "rsim_time1.txt", "S1_result.txt",
        "S1_result_ymxV_S.log", "DrawData_ODM.dat", "trace_1.txt"})
    tt::write_file(folder + name, "x\n");
  Start(true, &project().TyphoonCases[0]);
  EXPECT_EQ(m_queue.RunStateOf(project().TyphoonCases[1]), tg::gui::kRunIdle);
  for (const char* kept : {"Result_Part3/step5/Oc101.txt", "dxlog.txt", "rsim_time1.txt"})
    EXPECT_TRUE(tt::exists(folder + kept)) << kept;
  for (const char* gone :
       {"S1_result.txt", "S1_result_ymxV_S.log", "DrawData_ODM.dat", "trace_1.txt"})
    EXPECT_FALSE(tt::exists(folder + gone)) << gone;
  EXPECT_EQ(m_host.events[1], "clear");
  EXPECT_EQ(m_host.events[2], "close:A");
  m_ui.ExpectMessage();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(CountCalls("Gale3"), 0);
  EXPECT_EQ(CountCalls("GaleGround"), 0);
  EXPECT_EQ(CountCalls("Gale5", "A"), 1);
  EXPECT_EQ(CountCalls("Gale5", "B"), 0);
}

// Start on one case while another lacks its database: the message names the
// other case and nothing is queued or deleted.
TEST_F(RunQueueTest, MissingDatabaseOfAnyCaseStopsTheStart) {
  AddCase("A", 1);
  AddCase("B", 1);
  project().TyphoonCases[1].DB_information_file = CaseFolder("B") + "gone.tgdb";
  tt::write_file(CaseFolder("A") + "S1_result.txt", "x\n");
  m_ui.ExpectMessage();
  m_queue.StartRun(project(), false, &project().TyphoonCases[0]);
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"The \"Typhoon database\" does not exist.\n[Case:B]\n[" +
                                      CaseFolder("B") + "gone.tgdb]"}));
  EXPECT_EQ(project().RunState, tg::gui::kRunIdle);
  EXPECT_EQ(m_queue.RunStateOf(project().TyphoonCases[0]), tg::gui::kRunIdle);
  EXPECT_TRUE(tt::exists(CaseFolder("A") + "S1_result.txt"));
}

// Without the uncertainty the monitor writes GaleWsr's table itself; each
// site's Y column carries its reduced variate Y, not its probability F.
TEST_F(RunQueueTest, OwnWsrTableCarriesReducedVariateInYColumn) {
  CaseData& c = AddCase("A", 2);
  c.Consideration_of_the_uncertainty = false;
  c.Recurrence_period = 100;
  m_fillResults = [](std::vector<tg::gui::YmaxSummary>& s, std::vector<tg::gui::YmaxResult>& r) {
    for (std::size_t i = 0; i < r.size(); ++i) {
      s[i].N_real = 40 + static_cast<int>(i);
      s[i].Data_index_0[0].u_real = 30.0 + static_cast<double>(i);
      s[i].Data_index_0[0].u_flat = 25.0;
      r[i].RecurrenceF = 0.99;
      r[i].RecurrenceY = 4.6001492 + static_cast<double>(i);
      r[i].Theta_d = 112.5;
    }
  };
  Start(false, nullptr);
  m_ui.ExpectMessage();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(CountCalls("GaleWsr"), 0);
  EXPECT_TRUE(m_wsrFileAtConversion);
  tg::gui::RecurrenceSettings table;
  ASSERT_TRUE(tg::gui::ReadWsrResult(CaseFolder("A") + "GaleWsr_result.dat", table));
  EXPECT_EQ(table.Recurrence_period, 100);
  EXPECT_DOUBLE_EQ(table.F, 0.99);
  EXPECT_DOUBLE_EQ(table.Y, 4.6001492);
  ASSERT_EQ(table.rows.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const tg::gui::WsrResult& row = table.rows[i];
    EXPECT_DOUBLE_EQ(row.Y, 4.6001492 + static_cast<double>(i));
    EXPECT_DOUBLE_EQ(row.Theta_d, 112.5);
    EXPECT_EQ(row.components[0].N, 40 + static_cast<int>(i));
    EXPECT_DOUBLE_EQ(row.components[0].U_hat, 30.0 + static_cast<double>(i));
    EXPECT_DOUBLE_EQ(row.components[1].U_hat, 25.0);
    EXPECT_DOUBLE_EQ(row.EtV0, (30.0 + static_cast<double>(i)) / 25.0);  // U^ real / U^ flat
  }
}

// GaleWsr and TSB_WCD failures are logged with the site and the code, and
// listed when the run closes.
TEST_F(RunQueueTest, WsrAndWcdFailuresAreListed) {
  AddCase("A", 1);
  Fake("GaleWsr", "exit 4\n");
  Fake("TSB_WCD", "exit 2\n");
  Start(false, nullptr);
  m_ui.ExpectMessage();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(CountCalls("GaleWsr"), 1);
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1],
            "Calculation ended. These cases did not finish as they should:\n"
            "[A] TSB_WCD Error ! (site S1, exit code 2)\n"
            "[A] GaleWsr Error ! (exit code 4)");
}

// A missing Gale5 fails the start; the run's end lists it.
TEST_F(RunQueueTest, Gale5ThatCannotStartIsReportedAtTheEnd) {
  AddCase("A", 1);
  fs::remove(m_engineRoot + "COMMON/Gale5");
  Start(false, nullptr);
  Tick();
  EXPECT_EQ(m_queue.RunStateOf(project().TyphoonCases[0]), tg::gui::kRunStartFailed);
  EXPECT_EQ(Boxes().size(), 1u);
  m_ui.ExpectMessage();  // the closing list
  m_ui.ExpectMessage();  // Could not start ...
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "Does it calculate?",
                         std::string(kCalculationNotFinished) + "\n[A] Gale5 did not start.",
                         kCouldNotStart}));
}

// Each case's run stays with the case, whatever happens to the list while
// the run goes: A runs while B (queued) is removed, C is renamed and a new
// case D takes A's place at the front. A keeps its Gale5, D (not queued)
// never runs or takes A's, B's or C's run, and C runs under its new name.
TEST_F(RunQueueTest, RunsFollowTheirCasesWhenTheListChanges) {
  AddCase("A", 1);
  AddCase("B", 1);
  AddCase("C", 1);
  Fake("Gale5", "waitfor go\n", "A");
  Start(false, nullptr);
  Tick();  // starts A
  const pid_t gale5OfA = ProcessOf(project().TyphoonCases[0]);
  ASSERT_NE(gale5OfA, 0);

  auto& cases = project().TyphoonCases;
  cases.erase(cases.begin() + 1);  // B
  cases[1].CaseName = "C2";
  fs::create_directories(CaseFolder("C2"));
  AddCase("D", 1);
  std::rotate(cases.begin(), cases.end() - 1, cases.end());  // D, A, C2
  tg::gui::IdentifyCases(project());  // as the project tree does when it shows D
  ASSERT_EQ(cases[1].CaseName, "A");
  EXPECT_EQ(ProcessOf(cases[1]), gale5OfA);
  EXPECT_EQ(m_queue.RunStateOf(cases[1]), tg::gui::kRunRunning);
  EXPECT_EQ(m_queue.RunOf(cases[0]), nullptr);
  EXPECT_EQ(m_queue.RunStateOf(cases[2]), tg::gui::kRunQueued);

  Tick();  // A still runs
  EXPECT_EQ(CountCalls("Gale5", "D"), 0);
  tt::write_file(CaseFolder("A") + "go", "");
  m_ui.ExpectMessage();  // Calculation finished.
  ASSERT_TRUE(RunToEnd());
  const std::string root = project().Folder + "Project/EtV/";
  EXPECT_EQ(m_converted, (std::vector<std::string>{root + "A", root + "C2"}));
  for (const auto& [name, runs] :
       std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 0}, {"C2", 1}, {"D", 0}})
    EXPECT_EQ(CountCalls("Gale5", name), runs) << name;
}

}  // namespace
}  // namespace tg::shell
