// A temporary program folder whose COMMON/ holds the stand-in engine under
// each engine's name, a project with cases in it, and the recording monitor
// host and UI.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/talvengale/shell/core/run_queue.h"
#include "gui/talvengale/shell/core/tests/recording_host.h"

namespace tg::shell::testing {

namespace fs = std::filesystem;
namespace tt = tg::testing;

inline const char* const kEngineNames[] = {"Gale2", "Gale3",   "GaleGround",
                                           "Gale5", "GaleWsr", "TSB_WCD"};

class RunQueueFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(m_engineRoot + "COMMON");
    for (const char* name : kEngineNames)
      fs::copy_file(TALVEN_FAKE_ENGINE, m_engineRoot + "COMMON/" + name);
    m_projects.resize(1);
    project().Folder = m_dir / "My Project/";
    project().FileName = "P.tgp";
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
    m_queue.SetCalcWcd([this] { return m_calcWcd; });
    ResultConversion conversion;
    conversion.convertCase = [this](const std::string& root, const tg::gui::CaseData& c,
                                    std::vector<tg::gui::YmaxSummary>& summaries,
                                    std::vector<tg::gui::YmaxResult>& results) {
      m_converted.push_back(root + c.CaseName);
      summaries.assign(c.Sites.size(), tg::gui::YmaxSummary());
      results.assign(c.Sites.size(), tg::gui::YmaxResult());
      for (std::size_t i = 0; i < c.Sites.size(); ++i) summaries[i].SiteName = c.Sites[i].SiteName;
      if (m_fillResults) m_fillResults(summaries, results);
      return true;
    };
    conversion.convertWsr = [this](const tg::gui::CaseData& c, const std::string& root,
                                   std::vector<tg::gui::YmaxResult>&) {
      m_wsrConverted.push_back(c.CaseName);
      m_wsrFileAtConversion = tt::exists(root + c.CaseName + "/GaleWsr_result.dat");
    };
    m_queue.SetConversion(conversion);
  }

  tg::gui::ProjectData& project() { return m_projects.front(); }
  std::string CaseFolder(const std::string& name) const {
    return m_projects.front().Folder + "Project/EtV/" + name + "/";
  }

  // A case with its folder, its typhoon database file and `sites` sites S1...
  tg::gui::CaseData& AddCase(const std::string& name, int sites) {
    tg::gui::CaseData c;
    c.CaseName = name;
    const std::string folder = CaseFolder(name);
    fs::create_directories(folder);
    tt::write_file(folder + "db.tgdb", "db\n");
    c.DB_information_file = folder + "db.tgdb";
    for (int i = 1; i <= sites; ++i) {
      tg::gui::DesignSite s;
      s.SiteName = "S" + std::to_string(i);
      c.Sites.push_back(s);
    }
    project().TyphoonCases.push_back(c);
    return project().TyphoonCases.back();
  }

  // The orders of the stand-in `engine`, for every case or (with a case
  // name) for that case alone.
  void Fake(const std::string& engine, const std::string& orders,
            const std::string& caseName = {}) {
    tt::write_file(caseName.empty() ? m_engineRoot + "COMMON/" + engine + ".fake"
                                    : CaseFolder(caseName) + engine + ".fake",
                   orders);
  }

  // The engine runs so far: "<engine>|<arguments>|...|<working folder>".
  std::vector<std::string> Calls() const {
    return tg::split_lines(tt::read_file(m_engineRoot + "COMMON/calls.log"));
  }
  // How many runs of `engine` (in the case folder of `caseName`, if given).
  int CountCalls(const std::string& engine, const std::string& caseName = {}) const {
    int n = 0;
    for (const std::string& call : Calls()) {
      if (call.rfind(engine + "|", 0) != 0) continue;
      if (!caseName.empty() && !call.ends_with("/" + caseName)) continue;
      ++n;
    }
    return n;
  }

  // Starts a run (answering Yes) of one case or all.
  void Start(bool restart, tg::gui::CaseData* chosen) {
    m_ui.ExpectMessage(tg::gui::MessageAnswer::Yes);
    m_queue.StartRun(project(), restart, chosen);
  }
  void Tick() { m_queue.OnTimer(&project()); }
  // The Gale5 process of case `c` in this run, 0 when none.
  pid_t ProcessOf(const tg::gui::CaseData& c) const {
    const CaseRun* run = m_queue.RunOf(c);
    return run ? run->processId : 0;
  }

  // Waits until the Gale5 of case `c` has ended (the monitor has not seen it
  // yet); false after a minute.
  bool WaitForGale5(const tg::gui::CaseData& c) {
    const CaseRun* run = m_queue.RunOf(c);
    if (!run || run->processId == 0) return true;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (m_runner.QueryProcessExitCode(run->processId, run->programPath) ==
           tg::gui::kStillActive) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Ticks until the project is idle, letting each Gale5 end first; false
  // when it never gets there. Expect the closing boxes before.
  bool RunToEnd(int maxTicks = 100) {
    for (int i = 0; i < maxTicks && project().RunState != tg::gui::kRunIdle; ++i) {
      for (const tg::gui::CaseData& c : project().TyphoonCases)
        if (!WaitForGale5(c)) return false;
      Tick();
    }
    return project().RunState == tg::gui::kRunIdle;
  }

  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const std::string& e : m_host.events)
      if (e.rfind("box:", 0) == 0) boxes.push_back(e.substr(4));
    return boxes;
  }

  tt::TempDir m_dir;
  std::string m_engineRoot = m_dir / "bin/";
  std::vector<tg::gui::ProjectData> m_projects;
  RecordingHost m_host;
  RecordingUi m_ui{m_host};
  tg::gui::ProcessRunner m_runner{m_ui};
  RunQueue m_queue{m_runner, m_ui, m_host, m_engineRoot, "TALVEN Gale"};
  bool m_calcWcd = true;
  std::function<void(std::vector<tg::gui::YmaxSummary>&, std::vector<tg::gui::YmaxResult>&)>
      m_fillResults;
  std::vector<std::string> m_converted;
  std::vector<std::string> m_wsrConverted;
  bool m_wsrFileAtConversion = false;
};

}  // namespace tg::shell::testing
