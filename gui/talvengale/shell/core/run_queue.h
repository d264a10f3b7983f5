// The run queue and run monitor of TalvenGale: the Run commands queue the
// cases of a project (StartRun), and every tick of the main window's timer
// (OnTimer) works through the queue one case at a time. A case runs Gale3 and
// GaleGround (waited for), then Gale5 in the background; once a tick finds
// Gale5 ended, the case's wind-speed classes (TSB_WCD per design site), the
// result conversion, the recurrence uncertainty (GaleWsr, or the monitor's
// own table) and its conversion follow, and the next queued case starts.
//
// Toolkit-free: the window around it (output pane, progress window, result
// windows, running flag) is a RunMonitorHost, and the result conversion comes
// in as two functions, so the whole state machine runs under tests by direct
// OnTimer calls.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::shell {

// What the monitor shows and asks of the window around it.
class RunMonitorHost {
 public:
  virtual ~RunMonitorHost() = default;
  // The output pane.
  virtual void ClearOutput() = 0;
  virtual void AddOutputLine(const std::string& line) = 0;
  // Closes the result windows of the case named; every case's when null.
  virtual void CloseResultDocuments(const std::string* caseName) = 0;
  // The progress window: it exists from the first case start of a run to the
  // end of the run. CreateProgress makes and shows it with the caption (empty:
  // the window's own) and the two message lines.
  virtual bool ProgressExists() const = 0;
  virtual void CreateProgress(const std::string& caption, const std::string& first,
                              const std::string& second) = 0;
  virtual void SetProgressTexts(const std::string& first, const std::string& second) = 0;
  virtual void SetProgressPosition(int position) = 0;  // 0-100
  virtual void DestroyProgress() = 0;
  // Waits `ms` milliseconds, letting the window repaint.
  virtual void Pause(int ms) = 0;
  // The application's running flag (a calculation runs).
  virtual void SetRunning(bool running) = 0;
};

// The result conversion after the engines of a case.
struct ResultConversion {
  // Reads the engines' results of case `c` below `caseRoot` (the folder of
  // the project's typhoon cases, ending in '/'), writes the case's drawing
  // data and fills one summary and one result per design site. False when
  // the annual maxima could not be summarised (the reason logged): the
  // recurrence step is then skipped.
  std::function<bool(const std::string& caseRoot, const tg::gui::CaseData& c,
                     std::vector<tg::gui::YmaxSummary>& summaries,
                     std::vector<tg::gui::YmaxResult>& results)>
      convertCase;
  // Takes the recurrence-uncertainty result of case `c` below `caseRoot`
  // into `results` and writes the predicted-wind-speed drawing data.
  std::function<void(const tg::gui::CaseData& c, const std::string& caseRoot,
                     std::vector<tg::gui::YmaxResult>& results)>
      convertWsr;
};

// Program names of the engines in <engine root>/COMMON/.
struct EnginePrograms {
  std::string gale2 = "Gale2";
  std::string gale3 = "Gale3";
  std::string galeGround = "GaleGround";
  std::string gale5 = "Gale5";
  std::string galeWsr = "GaleWsr";
  std::string wcd = "TSB_WCD";
};

// Every engine's standard output and error go to <engine>_console.txt in
// the case folder; the output pane shows the last lines of a failed engine.
inline constexpr const char* kConsoleSuffix = "_console.txt";
inline constexpr std::size_t kConsoleLinesShown = 10;

// Texts the monitor shows.
inline constexpr const char* kCalculationFinished = "Calculation finished.";
// Closes a run in which a case failed, stopped or did not start, in place of
// "Calculation finished.": the pane line and the warning box, followed by
// the problem lines.
inline constexpr const char* kCalculationNotFinished =
    "Calculation ended. These cases did not finish as they should:";
inline constexpr const char* kCouldNotStart = "Could not start the calculation module.\n[Sitewind]";
inline constexpr const char* kModuleDoesNotStart = "Error. The module does not start.";
inline constexpr const char* kAskCalculate = "Does it calculate?";

// The run queue's record of one case's run, kept under the case's identity
// in its project (tg::gui::CaseId); never stored.
struct CaseRun {
  pid_t processId = 0;  // the case's running Gale5, 0 when none
  std::string programPath;
  int32_t state = tg::gui::kRunIdle;  // one kRun bit at a time
  bool restart = false;               // the run skips Gale3 and GaleGround
};

class RunQueue {
 public:
  // `engineRoot` ends in '/'; the engines are COMMON/<name> below it.
  // `appName` is the progress window's caption.
  RunQueue(tg::gui::ProcessRunner& runner, tg::gui::UiService& ui, RunMonitorHost& host,
           std::string engineRoot, std::string appName);
  // The default conversions refer to this queue's UI service.
  RunQueue(const RunQueue&) = delete;
  RunQueue& operator=(const RunQueue&) = delete;

  void SetEnginePrograms(EnginePrograms programs) { m_programs = std::move(programs); }
  // The conversion is ConvertCaseResults and ConvertWsrResults unless set.
  void SetConversion(ResultConversion conversion) { m_conversion = std::move(conversion); }
  // Whether TSB_WCD runs after Gale5 (the project settings' IsCalcWCD); asked
  // for every case that ends. Without it the control files are still written.
  void SetCalcWcd(std::function<bool()> isCalcWcd) { m_isCalcWcd = std::move(isCalcWcd); }

  // Queues `chosen` (a case of `project`), or every case when null. Refused
  // with a message, nothing queued or deleted, when any case's typhoon
  // database file is missing; then asks "Does it calculate?". Clears the
  // output pane, logs what each queued case's control files keep against the
  // case and writes again those that disagree with it (ReconcileControlFiles),
  // closes the result windows of the queued cases and deletes
  // their earlier results (a restart keeps Gale3's and Gale2's, as it reuses
  // them, and skips Gale3 and GaleGround). The project's cases get their
  // identities (IdentifyCases): the run of each is kept under it, so a case
  // renamed, moved, added or removed during the run never takes another's.
  void StartRun(tg::gui::ProjectData& project, bool restart, tg::gui::CaseData* chosen);

  // Stops every running Gale5 of the project. A stopped case is not
  // converted; it is logged and listed at the end of the run. Queued cases
  // still start on later ticks.
  void OnRunStop(tg::gui::ProjectData& project);

  // One step of the monitor for the current project (nothing without one):
  // polls the started case, post-processes it once ended, starts the next
  // queued case, or finishes the run (which forgets the cases' runs). A tick
  // that arrives while an earlier one waits in a message box returns at once.
  void OnTimer(tg::gui::ProjectData* current);

  // Starts case `c` in `caseFolder` (ending in '/'): Gale3 and GaleGround
  // waited for (unless the case restarts), then Gale5 in the background. True
  // when Gale5 started; its process is kept in the case's run record.
  bool RunCaseStep(const std::string& caseFolder, const tg::gui::CaseData& c);

  // The run of case `c` in this run, or null (a case not queued, or one
  // without an identity).
  const CaseRun* RunOf(const tg::gui::CaseData& c) const;
  // Its state: kRunIdle without a run.
  int32_t RunStateOf(const tg::gui::CaseData& c) const;
  // Ends every Gale5 the queue keeps (the program goes).
  void TerminateProcesses();

  // The engine runs that are waited for: true when the engine ended with 0.
  // Each runs <engine root>/COMMON/<name> with its control file in the case
  // folder (ending in '/'), which is also its working folder.
  bool RunGale2(const std::string& caseFolder);
  bool RunGale3(const std::string& caseFolder);
  bool RunGaleGround(const std::string& caseFolder);
  bool RunGaleWsr(const std::string& caseFolder);
  bool RunWcd(const std::string& caseFolder, const std::string& controlFile);

  // The lines of the closing problem list collected so far in this run.
  const std::vector<std::string>& problems() const { return m_problems; }

 private:
  // Runs an engine that is waited for, its start and end in the output pane
  // (the end of a run that succeeded only with `endLine`: Gale2, Gale3 and
  // GaleGround have their callers' "succeeded." lines).
  int RunEngine(const std::string& name, const std::string& controlFile,
                const std::string& caseFolder, bool endLine = true);
  static std::string ConsoleFile(const std::string& name, const std::string& caseFolder);
  // For exit code 0 "<name> ended." (with `endLine`); else the exit code and
  // the engine's last output lines.
  void LogEngineEnd(const std::string& prefix, const std::string& name, int code,
                    const std::string& caseFolder, bool endLine);
  std::string EnginePath(const std::string& name) const;
  void Log(const std::string& line);
  void Problem(const std::string& line);
  void SetPosition(int position);
  CaseRun* FindRun(const tg::gui::CaseData& c);
  // Steps after Gale5 for case `c` of run `run`, which started at progress
  // `position`.
  void FinishCase(tg::gui::ProjectData& project, const tg::gui::CaseData& c, CaseRun& run,
                  int status, int position, int half);
  void RunWindSpeedClasses(const std::string& caseFolder, const tg::gui::CaseData& c,
                           const std::string& prefix, int& position, int half);
  void RunRecurrence(const std::string& caseFolder, const tg::gui::CaseData& c,
                     const std::string& prefix, const std::vector<tg::gui::YmaxSummary>& summaries,
                     const std::vector<tg::gui::YmaxResult>& results);
  void StartNextCase(tg::gui::ProjectData& project);
  void FinishRun();

  tg::gui::ProcessRunner& m_runner;
  tg::gui::UiService& m_ui;
  RunMonitorHost& m_host;
  std::string m_engineRoot;
  std::string m_appName;
  EnginePrograms m_programs;
  ResultConversion m_conversion;
  std::function<bool()> m_isCalcWcd;
  bool m_inTick = false;
  std::map<tg::gui::CaseId, CaseRun> m_runs;  // the runs of this run's cases
  std::set<pid_t> m_stopped;                  // Gale5 processes that Stop ended
  std::vector<std::string> m_problems;
};

}  // namespace tg::shell
