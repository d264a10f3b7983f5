// The sample project's case run through the run queue on the built engines:
// a generated typhoon database, the case's control files written by the
// project model, Gale2 run by its wrapper, 300 simulated years, local
// topography and the wind-speed classes on. Then a Restart, which reruns from
// Gale5, and a Stop, which leaves no process.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/paths.h"
#include "common/testkit/testkit.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/project_file.h"
#include "gui/foundation/core/results/wsr_result_file.h"
#include "gui/talvengale/shell/core/run_queue.h"
#include "gui/talvengale/shell/core/tests/recording_host.h"

namespace tg::shell {
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;
using testing::RecordingHost;
using testing::RecordingUi;

class RunQueueOnEngines : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
    m_queue.SetCalcWcd([] { return true; });
  }

  // Ticks every 50 ms until the project is idle; false after ten minutes.
  bool TickToEnd() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (m_projects.front().RunState != tg::gui::kRunIdle) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      m_queue.OnTimer(&m_projects.front());
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }

  tt::TempDir m_dir;
  std::vector<tg::gui::ProjectData> m_projects = std::vector<tg::gui::ProjectData>(1);
  RecordingHost m_host;
  RecordingUi m_ui{m_host};
  tg::gui::ProcessRunner m_runner{m_ui};
  RunQueue m_queue{m_runner, m_ui, m_host, std::string(TALVEN_BIN_DIR) + "/", "TALVEN Gale"};
};

TEST_F(RunQueueOnEngines, SampleCaseStartRestartStop) {
  fs::copy(tt::source_path("samples/project"), m_dir / "project", fs::copy_options::recursive);
  const auto made = tt::run_program(
      TALVEN_PYTHON,
      {tt::source_path("samples/make_typhoon_db.py"), m_dir / "typhoon-db/", "1961", "2007"},
      m_dir.path());
  ASSERT_EQ(made.exit_code, 0) << made.output;

  std::vector<tg::gui::RoughnessClass> table;
  ASSERT_TRUE(tg::gui::ReadRoughnessTable(
      tt::source_path("gui/foundation/data/FlatRoughnessTable.ini"), table));
  tg::gui::ProjectData& project = m_projects.front();
  tg::gui::ProjectSettings settings;
  ASSERT_TRUE(tg::gui::OpenProject(m_dir / "project/Sample.tgp", project, settings, table));
  ASSERT_EQ(project.TyphoonCases.size(), 1u);
  tg::gui::CaseData& c = project.TyphoonCases.front();
  c.L = 300;
  ASSERT_TRUE(c.Effect_of_local_topography);
  const std::string folder = tg::gui::GetCaseFolder(&c, &project, tg::gui::kTyphoonCaseKind);
  ASSERT_TRUE(tg::gui::CreateCaseFolders(c, project, tg::gui::kCreateChainControls, m_ui));
  ASSERT_TRUE(m_queue.RunGale2(folder));

  // Start.
  m_ui.ExpectMessage(tg::gui::MessageAnswer::Yes);
  m_queue.StartRun(project, false, nullptr);
  m_ui.ExpectMessage();  // Calculation finished.
  ASSERT_TRUE(TickToEnd());
  EXPECT_TRUE(m_queue.problems().empty());
  EXPECT_EQ(m_ui.calls().back().text, kCalculationFinished);
  for (const char* name :
       {"DrawData_ODM.dat", "DrawData_Incidence.dat", "DrawData_AnMax.dat",
        "DrawData_SimuPeriod.dat", "DrawData_Correl_E_OBS.dat", "DrawData_Correl_OBS.dat",
        "DrawData_Correl_E_MOD.dat", "DrawData_Correl_MOD.dat", "DrawData_Expect.dat",
        "DrawData_PredWS.dat", "GaleWsr_result.dat"})
    EXPECT_TRUE(tg::file_exists(folder + name)) << name;
  for (const tg::gui::DesignSite& site : c.Sites)
    for (const char* suffix : {"_result_ymxV_S.txt", "_result_ymxV_S.log", "_ws_class.dat"})
      EXPECT_TRUE(tg::file_exists(folder + site.SiteName + suffix)) << site.SiteName << suffix;
  // The table the run wrote in GaleWsr's place reads as GaleWsr's own.
  tg::gui::RecurrenceSettings wsr;
  EXPECT_TRUE(tg::gui::ReadWsrResult(folder + "GaleWsr_result.dat", wsr));
  EXPECT_EQ(wsr.rows.size(), c.Sites.size());
  std::vector<tg::gui::PredWsEntry> predicted;
  ASSERT_TRUE(tg::gui::ReadPredWsDrawData(folder + "DrawData_PredWS.dat", predicted));
  ASSERT_EQ(predicted.size(), 3u);
  EXPECT_EQ(c.Sites[1].SiteName, "SiteB");
  EXPECT_NEAR(predicted[1].EtS, 1.05, 1e-7);  // SiteB.tpk's EtS at the design direction

  // Restart: Gale3's results stay as they were, Gale5 and what follows run again.
  const std::string gale3Result = tg::find_path(folder + "Result_Part3/step5/Oc101.txt");
  ASSERT_TRUE(tg::file_exists(gale3Result));
  const auto gale3Time = fs::last_write_time(gale3Result);
  const auto summaryTime = fs::last_write_time(folder + "SiteA_result_ymxV_S.txt");
  m_ui.ExpectMessage(tg::gui::MessageAnswer::Yes);
  m_queue.StartRun(project, true, &c);
  EXPECT_FALSE(tg::file_exists(folder + "SiteA_result_ymxV_S.txt"));
  m_ui.ExpectMessage();
  ASSERT_TRUE(TickToEnd());
  EXPECT_TRUE(m_queue.problems().empty());
  EXPECT_EQ(fs::last_write_time(gale3Result), gale3Time);
  ASSERT_TRUE(tg::file_exists(folder + "SiteA_result_ymxV_S.txt"));
  EXPECT_GE(fs::last_write_time(folder + "SiteA_result_ymxV_S.txt"), summaryTime);
  EXPECT_TRUE(tg::file_exists(folder + "DrawData_PredWS.dat"));

  // Stop during Gale5.
  m_ui.ExpectMessage(tg::gui::MessageAnswer::Yes);
  m_queue.StartRun(project, true, &c);
  m_queue.OnTimer(&project);
  const tg::shell::CaseRun* run = m_queue.RunOf(c);
  ASSERT_TRUE(run);
  const pid_t pid = run->processId;
  ASSERT_NE(pid, 0);
  m_queue.OnRunStop(project);
  m_ui.ExpectMessage();  // the stopped case, listed in place of "Calculation finished."
  ASSERT_TRUE(TickToEnd());
  EXPECT_EQ(m_ui.calls().back().text,
            "Calculation ended. These cases did not finish as they should:\n"
            "[Sample] Gale5 stopped.");
  EXPECT_NE(::kill(pid, 0), 0);
  EXPECT_FALSE(tg::file_exists(folder + "DrawData_PredWS.dat"));
}

}  // namespace
}  // namespace tg::shell
