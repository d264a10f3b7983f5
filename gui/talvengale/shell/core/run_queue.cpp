/*
 * Runs a project's typhoon cases one after another as external engine programs, driven by timer
 * ticks. StartRun checks the cases, asks, clears old results and marks the cases queued in m_runs,
 * keyed by case Id. An OnTimer tick then finishes a case whose Gale5 has ended, combines the case
 * states into project.RunState and, if nothing runs, starts the next queued case. The other
 * engines are waited for; Gale5 is left running and polled by process id. Failures gather in
 * m_problems, which decides the closing message in FinishRun.
 */
#include "gui/talvengale/shell/core/run_queue.h"

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/chain/wind_class_control_file.h"
#include "gui/foundation/core/drawdata/result_conversion.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/project/case_folder_loading.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/case_results_cleanup.h"
#include "gui/foundation/core/results/wsr_result_file.h"

namespace tg::shell {

using tg::gui::CaseData;
using tg::gui::ProjectData;
using tg::gui::YmaxResult;
using tg::gui::YmaxSummary;

namespace {

// Sets a flag for the lifetime of the object.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
  // Clears the flag on every way out of the scope, early returns and exceptions included. It sets
  // false, not the former value, so two scopes must not nest on one flag.
  ~FlagScope() { m_flag = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& m_flag;
};

// "[name] " before a case's log lines; empty for a case without a name.
std::string CasePrefix(const CaseData& c) {
  return c.CaseName.empty() ? std::string() : "[" + c.CaseName + "] ";
}

std::string CaseFolderOf(const ProjectData& project, const CaseData& c) {
  return tg::gui::GetCaseFolder(&c, &project, tg::gui::kTyphoonCaseKind);
}

// A case's typhoon database file: relative names lie in the case folder.
std::string DatabaseFileOf(const ProjectData& project, const CaseData& c) {
  const std::string& file = c.DB_information_file;
  // An empty name is passed on as empty, so StartRun can report it as missing instead of testing
  // the case folder's path.
  if (file.empty() || tg::gui::IsAbsolutePath(file)) return file;
  return tg::gui::MakeAbsolutePath(file, CaseFolderOf(project, c));
}

// "[name] " for the case whose folder (ending in '/') is given.
std::string FolderPrefix(const std::string& caseFolder) {
  // The slashes go first so that the last path part is the folder's own name: "/p/T1/" gives "[T1]
  // ", while "/" leaves nothing and gives an empty prefix.
  std::string folder = caseFolder;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const std::string name = tg::file_name_of(folder);
  return name.empty() ? std::string() : "[" + name + "] ";
}

}  // namespace

// The runner, ui and host must outlive the queue. The two conversion handlers capture `this`, so
// the queue must also stay at one address.
RunQueue::RunQueue(tg::gui::ProcessRunner& runner, tg::gui::UiService& ui, RunMonitorHost& host,
                   std::string engineRoot, std::string appName)
    : m_runner(runner),
      m_ui(ui),
      m_host(host),
      m_engineRoot(std::move(engineRoot)),
      m_appName(std::move(appName)) {
  // The conversions block the window while they read and write the case's
  // files: the wait cursor shows it.
  m_conversion.convertCase = [this](const std::string& root, const CaseData& c,
                                    std::vector<YmaxSummary>& summaries,
                                    std::vector<YmaxResult>& results) {
    tg::gui::WaitCursor wait(m_ui);
    std::optional<tg::Error> error;
    if (tg::gui::ConvertCaseResults(root, c, summaries, results, &error)) return true;
    Problem(CasePrefix(c) + (error ? error->what() : "The results were not converted."));
    return false;
  };
  m_conversion.convertWsr = [this](const CaseData& c, const std::string& root,
                                   std::vector<YmaxResult>& results) {
    tg::gui::WaitCursor wait(m_ui);
    std::optional<tg::Error> error;
    if (!tg::gui::ConvertWsrResults(c, root, results, &error))
      Problem(CasePrefix(c) + (error ? error->what() : "The results were not converted."));
  };
}

std::string RunQueue::EnginePath(const std::string& name) const {
  return m_engineRoot + "COMMON/" + name;
}

void RunQueue::Log(const std::string& line) { m_host.AddOutputLine(line); }

// Logs the line at once and also remembers it: a single entry in m_problems is enough to make
// FinishRun report the run as not finished.
void RunQueue::Problem(const std::string& line) {
  Log(line);
  m_problems.push_back(line);
}

void RunQueue::SetPosition(int position) {
  if (m_host.ProgressExists()) m_host.SetProgressPosition(position);
}

CaseRun* RunQueue::FindRun(const CaseData& c) {
  // Id 0 owns no run. A pointer returned from here is invalid once StartRun or FinishRun clears
  // m_runs.
  if (c.Id == 0) return nullptr;
  const auto it = m_runs.find(c.Id);
  return it == m_runs.end() ? nullptr : &it->second;
}

const CaseRun* RunQueue::RunOf(const CaseData& c) const {
  return const_cast<RunQueue*>(this)->FindRun(c);
}

int32_t RunQueue::RunStateOf(const CaseData& c) const {
  const CaseRun* run = RunOf(c);
  return run ? run->state : tg::gui::kRunIdle;
}

void RunQueue::TerminateProcesses() {
  for (const auto& [id, run] : m_runs)
    if (run.processId != 0) m_runner.TerminateProcessById(run.processId, run.programPath);
}

// --- Commands -------------------------------------------------------------------

void RunQueue::StartRun(ProjectData& project, bool restart, CaseData* chosen) {
  // The checks and the question come before the first change, so a refused start leaves the
  // output, the old results and the run records as they were. `chosen` is compared by address;
  // null selects all cases.
  for (const CaseData& c : project.TyphoonCases) {
    if (chosen && chosen != &c) continue;
    // A case that could not be read is never run: its settings are not known.
    if (!tg::gui::IsCaseReadable(c)) {
      m_ui.ShowMessage(
          fmt::format("The case cannot be read.\n[Case:{}]\n{}", c.CaseName, c.ReadError->what()),
          tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
      return;
    }
  }
  for (const CaseData& c : project.TyphoonCases) {
    const std::string db = DatabaseFileOf(project, c);
    if (db.empty() || !tg::file_exists(db)) {
      m_ui.ShowMessage(
          fmt::format("The \"Typhoon database\" does not exist.\n[Case:{}]\n[{}]", c.CaseName, db));
      return;
    }
  }
  if (m_ui.ShowMessage(kAskCalculate, tg::gui::MessageButtons::YesNo,
                       tg::gui::MessageIcon::Question) != tg::gui::MessageAnswer::Yes)
    return;
  m_host.ClearOutput();
  m_host.CloseResultDocuments(chosen ? &chosen->CaseName : nullptr);

  m_stopped.clear();
  m_problems.clear();
  m_runs.clear();
  project.RunState = tg::gui::kRunIdle;
  // Runs are keyed by Id and FindRun never finds Id 0, so the Ids must be settled before the
  // entries are made below.
  tg::gui::IdentifyCases(project);
  tg::gui::CaseResultsCleanup cleanup;
  cleanup.keepGale3Results = restart;  // Gale5 reads them again
  for (const CaseData& c : project.TyphoonCases) {
    if (chosen && chosen != &c) continue;
    // The control files the engines read, against the case: what a file
    // keeps is said, what disagrees with the case is written again.
    for (const std::string& line :
         tg::gui::ReconcileControlFiles(CaseFolderOf(project, c), c, project))
      Log(CasePrefix(c) + line);
    for (const std::string& label :
         tg::gui::DeleteCaseResults(CaseFolderOf(project, c), c, cleanup))
      Log(fmt::format("{}The results of site \"{}\" were kept: the label cannot name a file.",
                      CasePrefix(c), label));
  }
  // Nothing is started here. The queued bit in RunState is what makes OnTimer enter its run
  // branch; with three cases queued, the first tick there takes up the first and leaves two
  // waiting.
  for (const CaseData& c : project.TyphoonCases) {
    if (chosen && chosen != &c) continue;
    CaseRun& run = m_runs[c.Id];
    run.state = tg::gui::kRunQueued;
    run.restart = restart;
    project.RunState |= tg::gui::kRunQueued;
  }
}

void RunQueue::OnRunStop(ProjectData& project) {
  for (const CaseData& c : project.TyphoonCases) {
    CaseRun* run = FindRun(c);
    if (!run || run->processId == 0) continue;
    const pid_t pid = run->processId;
    // Only a Gale5 that is still active counts as stopped. One that has already ended keeps its
    // own exit code, so FinishCase can still convert its results if that code is 0.
    if (m_runner.QueryProcessExitCode(pid, run->programPath) == tg::gui::kStillActive)
      m_stopped.insert(pid);
    m_runner.TerminateProcessById(pid, run->programPath);
  }
}

// --- Engine runs ----------------------------------------------------------------

std::string RunQueue::ConsoleFile(const std::string& name, const std::string& caseFolder) {
  return caseFolder + name + kConsoleSuffix;
}

void RunQueue::LogEngineEnd(const std::string& prefix, const std::string& name, int code,
                            const std::string& caseFolder, bool endLine) {
  // With `endLine` false a success is silent, because RunCaseStep writes its own "succeeded" line
  // for Gale3 and GaleGround.
  if (code == 0) {
    if (endLine) Log(prefix + name + " ended.");
    return;
  }
  const std::vector<std::string> lines =
      tg::gui::LastOutputLines(ConsoleFile(name, caseFolder), kConsoleLinesShown);
  Log(fmt::format("{}{} ended with exit code {}{}", prefix, name, code,
                  lines.empty() ? "." : ". Its last lines:"));
  for (const std::string& line : lines) Log(prefix + "  " + line);
}

// Blocks until the engine ends and returns its exit code. The engine gets the control file as its
// one argument, and its console text goes to the same file that LogEngineEnd quotes after a
// failure. The log prefix is taken from the folder name because no case is passed in.
int RunQueue::RunEngine(const std::string& name, const std::string& controlFile,
                        const std::string& caseFolder, bool endLine) {
  const std::string prefix = FolderPrefix(caseFolder);
  Log(prefix + name + " started.");
  const int code = m_runner.RunProcessAndWait(
      EnginePath(name), {controlFile}, caseFolder, tg::gui::kShowMinNoActive,
      tg::gui::kNormalPriorityClass, ConsoleFile(name, caseFolder));
  LogEngineEnd(prefix, name, code, caseFolder, endLine);
  return code;
}

bool RunQueue::RunGale2(const std::string& caseFolder) {
  return RunEngine(m_programs.gale2, caseFolder + tg::gui::kGale2ControlName, caseFolder, false) ==
         0;
}

bool RunQueue::RunGale3(const std::string& caseFolder) {
  return RunEngine(m_programs.gale3, caseFolder + tg::gui::kGale3ControlName, caseFolder, false) ==
         0;
}

bool RunQueue::RunGaleGround(const std::string& caseFolder) {
  return RunEngine(m_programs.galeGround, caseFolder + tg::gui::kGaleGroundControlName, caseFolder,
                   false) == 0;
}

bool RunQueue::RunGaleWsr(const std::string& caseFolder) {
  return RunEngine(m_programs.galeWsr, caseFolder + tg::gui::kGaleWsrControlName, caseFolder) == 0;
}

bool RunQueue::RunWcd(const std::string& caseFolder, const std::string& controlFile) {
  return RunEngine(m_programs.wcd, controlFile, caseFolder) == 0;
}

// Takes one queued case up to a running Gale5. A fresh run first waits for Gale3 and then
// GaleGround; a restart skips both and uses the Gale3 results that StartRun kept. It returns false
// at the first step that fails, with the reason already in m_problems. True means processId and
// programPath are set, which OnTimer needs for polling.
bool RunQueue::RunCaseStep(const std::string& caseFolder, const CaseData& c) {
  tg::gui::WaitCursor wait(m_ui);
  const std::string prefix = CasePrefix(c);
  CaseRun& run = m_runs[c.Id];
  if (!run.restart) {
    struct Step {
      const std::string& name;
      bool (RunQueue::*run)(const std::string&);
    };
    for (const Step& step : {Step{m_programs.gale3, &RunQueue::RunGale3},
                             Step{m_programs.galeGround, &RunQueue::RunGaleGround}}) {
      if ((this->*step.run)(caseFolder)) {
        Log(prefix + step.name + " succeeded.");
        continue;
      }
      Problem(prefix + step.name + " Error !");
      Log(prefix + "The \"" + step.name + "\" module does not started.");
      m_ui.ShowMessage(kModuleDoesNotStart);
      return false;
    }
  }
  const std::string program = EnginePath(m_programs.gale5);
  Log(prefix + m_programs.gale5 + " started.");
  const pid_t pid = m_runner.StartProcess(program, {caseFolder + tg::gui::kGale5ControlName},
                                          caseFolder, tg::gui::kShowMinNoActive, 0,
                                          ConsoleFile(m_programs.gale5, caseFolder));
  if (pid <= 0) {
    Problem(prefix + m_programs.gale5 + " did not start.");
    return false;
  }
  run.processId = pid;
  run.programPath = program;
  m_host.SetRunning(true);
  return true;
}

// --- The monitor ----------------------------------------------------------------

void RunQueue::OnTimer(ProjectData* project) {
  // The host's Pause handles events in the middle of a tick, so the timer can fire again before
  // the tick is over. Such a nested call must return at once, or it would work on run records the
  // outer tick is still using.
  if (m_inTick || !project) return;
  FlagScope inTick(m_inTick);

  if (project->RunState != tg::gui::kRunIdle) {
    const int n = static_cast<int>(project->TyphoonCases.size());
    // Each case gets an equal whole share of the bar, and FinishCase moves it by halves of that
    // share. Three cases give step 33 and half 16, with shares beginning at 0, 33 and 66;
    // FinishRun makes up the rounding loss by setting 100.
    const int step = n > 0 ? 100 / n : 0;
    const int half = step / 2;
    for (int i = 0; i < n; ++i) {
      const CaseData& c = project->TyphoonCases[static_cast<std::size_t>(i)];
      const int position = step * i;
      SetPosition(position);
      CaseRun* run = FindRun(c);
      if (!run || run->processId == 0) continue;
      const int status = m_runner.QueryProcessExitCode(run->processId, run->programPath);
      if (status == tg::gui::kStillActive) continue;
      // processId is kept after a case ends, so a finished case comes past here again on later
      // ticks. Its idle state keeps FinishCase from running twice.
      if ((run->state & tg::gui::kRunRunning) == 0) continue;
      FinishCase(*project, c, *run, status, position, half);
    }

    // Gathered only after the loop, since FinishCase has just set ended cases to idle. One tick
    // can therefore finish a case and start the next.
    int state = tg::gui::kRunIdle;
    for (const CaseData& c : project->TyphoonCases) state |= RunStateOf(c);
    project->RunState = state;
    if (state & tg::gui::kRunRunning) {
      // Gale5 of a case still runs.
    } else if (state & tg::gui::kRunQueued) {
      StartNextCase(*project);
    } else {
      FinishRun();
    }
  }

  if ((project->RunState & tg::gui::kRunStartFailed) &&
      !(project->RunState & tg::gui::kRunQueued)) {
    project->RunState = tg::gui::kRunIdle;
    m_ui.ShowMessage(kCouldNotStart);
  }
  m_host.SetRunning(project->RunState != tg::gui::kRunIdle);
}

// Closes a case whose Gale5 has gone; `status` is its exit code. A stop or a nonzero code is only
// noted as a problem. After 0 come the wind speed classes, the conversion of the case's results,
// the recurrence step and the conversion of its table. That order matters: convertCase fills the
// `summaries` and `results` that the recurrence step uses.
void RunQueue::FinishCase(ProjectData& project, const CaseData& c, CaseRun& run, int status,
                          int position, int half) {
  const std::string caseFolder = CaseFolderOf(project, c);
  const std::string prefix = CasePrefix(c);
  const pid_t pid = run.processId;
  run.state = tg::gui::kRunIdle;
  // A stopped or failed Gale5 may have cut its last rows: nothing of it is
  // converted.
  if (m_stopped.count(pid) != 0) {
    // The stop is tested before the exit code, so a stop the user asked for is not reported as an
    // engine error.
    Problem(prefix + m_programs.gale5 + " stopped.");
  } else if (status != 0) {
    LogEngineEnd(prefix, m_programs.gale5, status, caseFolder, true);
    Problem(fmt::format("{}{} Error ! (exit code {})", prefix, m_programs.gale5, status));
  } else {
    LogEngineEnd(prefix, m_programs.gale5, status, caseFolder, true);
    RunWindSpeedClasses(caseFolder, c, prefix, position, half);
    std::vector<YmaxSummary> summaries;
    std::vector<YmaxResult> results;
    const std::string caseRoot = tg::gui::GetTyphoonCaseRoot(&project);
    // Annual maxima that cannot be summarised give no recurrence result: the
    // earlier GaleWsr.tvi stays, and the result views find none.
    if (!m_conversion.convertCase || m_conversion.convertCase(caseRoot, c, summaries, results)) {
      RunRecurrence(caseFolder, c, prefix, summaries, results);
      if (m_conversion.convertWsr) m_conversion.convertWsr(c, caseRoot, results);
    }
    // Reached only when Gale5 ended with 0; a stopped or failed run leaves its fort.* files in the
    // folder.
    tg::gui::DeleteFilesByPattern(caseFolder + "fort.*");
  }
  // `position` is this method's own copy, which RunWindSpeedClasses may have moved. Starting at 33
  // with half 16 and two sites, it is 49 here and the bar goes to 65, just short of the next
  // case's 66. After a stop it goes from 33 straight to 49.
  SetPosition(position + half);
}

void RunQueue::RunWindSpeedClasses(const std::string& caseFolder, const CaseData& c,
                                   const std::string& prefix, int& position, int half) {
  // A control file is written for each site with a usable label, even when the setting leaves the
  // engine out. A site that fails is noted as a problem and the next one is still handled.
  const int m = static_cast<int>(c.Sites.size());
  const bool runWcd = m_isCalcWcd && m_isCalcWcd();
  for (const tg::gui::DesignSite& site : c.Sites) {
    const std::string& label = site.SiteName;
    if (!label.empty() && !tg::gui::IsSafeFileLabel(label)) {
      Problem(fmt::format("{}{} skipped: the site label \"{}\" cannot name a file.", prefix,
                          m_programs.wcd, label));
    } else {
      tg::gui::WsClassCaseRecord settings;
      settings.Description = label;
      if (!label.empty()) settings.tcFile = caseFolder + label + "_result.txt";
      settings.simulationYears = c.L;
      // Label "A" gives A_TyphoonWCD.tvi, with A_result.txt as its tcFile; an empty label gives
      // plain TyphoonWCD.tvi and leaves tcFile unset.
      const std::string control =
          caseFolder + (label.empty() ? std::string() : label + "_") + "TyphoonWCD.tvi";
      if (!tg::gui::WriteWcdControl(settings, control)) {
        Problem(fmt::format("{}The control file was not written. [{}]", prefix, control));
      } else if (runWcd) {
        const int code = RunEngine(m_programs.wcd, control, caseFolder);
        if (code != 0)
          Problem(fmt::format("{}{} Error ! (site {}, exit code {})", prefix, m_programs.wcd, label,
                              code));
      }
    }
    // Inside the loop m is at least 1, so a case without sites never divides by zero. The division
    // drops the remainder: half 16 with three sites moves the bar 5 each time, 15 in all.
    position += half / m;
    SetPosition(position);
  }
}

void RunQueue::RunRecurrence(const std::string& caseFolder, const CaseData& c,
                             const std::string& prefix, const std::vector<YmaxSummary>& summaries,
                             const std::vector<YmaxResult>& results) {
  // With the uncertainty, the GaleWsr engine is run on a control file written from the summaries.
  // Without it no engine runs, and the table is written directly from the summaries and results.
  if (c.Consideration_of_the_uncertainty) {
    tg::gui::CalucWsrParameters parameters = tg::gui::WsrParametersOf(c);
    parameters.ResultPath = caseFolder;
    const std::string control = caseFolder + tg::gui::kGaleWsrControlName;
    if (!tg::gui::WriteGaleWsrControl(parameters, control, summaries)) {
      Problem(fmt::format("{}The control file was not written. [{}]", prefix, control));
      return;
    }
    const int code = RunEngine(m_programs.galeWsr, control, caseFolder);
    if (code != 0)
      Problem(fmt::format("{}{} Error ! (exit code {})", prefix, m_programs.galeWsr, code));
    return;
  }
  // GaleWsr's table without the uncertainty. Nothing reads the write's result
  // back but the conversion after it, which finds the file or not; a failed
  // write shows up there.
  tg::gui::WriteWsrUncertaintyTable(caseFolder + tg::gui::kWsrResultName,
                                    tg::gui::WsrTableWithoutUncertainty(c, summaries, results));
}

void RunQueue::StartNextCase(ProjectData& project) {
  // Takes the first queued case in project order and returns after that one attempt, whether it
  // started or not.
  for (const CaseData& c : project.TyphoonCases) {
    CaseRun* run = FindRun(c);
    if (!run || (run->state & tg::gui::kRunQueued) == 0) continue;
    if (!RunCaseStep(CaseFolderOf(project, c), c)) {
      // This replaces the queued state, so a case that could not start is not tried again on the
      // next tick.
      run->state = tg::gui::kRunStartFailed;
      return;
    }
    run->state = tg::gui::kRunRunning;
    const std::string first = c.CaseName.empty() ? std::string() : "Case [" + c.CaseName + "]";
    const std::string second = "Calculating...";
    if (!m_host.ProgressExists()) {
      m_host.CreateProgress(tg::trim(m_appName), first, second);
      m_host.SetProgressPosition(0);
    }
    m_host.SetProgressTexts(first, second);
    Log(first + " " + second);
    return;
  }
}

void RunQueue::FinishRun() {
  // The pause gives the full bar time to be painted before the progress window is destroyed.
  SetPosition(100);
  m_host.Pause(100);
  m_runs.clear();
  m_stopped.clear();
  if (m_problems.empty()) {
    Log(kCalculationFinished);
    m_host.DestroyProgress();
    m_ui.ShowMessage(kCalculationFinished, tg::gui::MessageButtons::Ok,
                     tg::gui::MessageIcon::Information);
    return;
  }
  // A run with a failed, stopped or unstarted case is never called finished:
  // its closing line and box name those cases instead.
  std::string text = kCalculationNotFinished;
  Log(text);
  // These lines were already logged when the problems arose. They are repeated under the closing
  // line so that the output and the box both end with the whole list.
  for (const std::string& line : m_problems) {
    Log(line);
    text += "\n" + line;
  }
  m_problems.clear();
  m_host.DestroyProgress();
  m_ui.ShowMessage(text, tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Warning);
}

}  // namespace tg::shell
