/*
 * Turns Run and Tool command ids into calls on the run queue and the tool launcher, and carries
 * the queue's reports back to the window. A Run command passes through StartRun, which hands the
 * queue the open project and, for a single-case run, the selected case; the engines are started in
 * later OnTimer calls. During those calls the queue calls back through the RunMonitorHost methods
 * to write output and move the progress window. The running flag lies in the session, where
 * IsCommandEnabled reads it to switch the start commands off and the stop command on.
 */
#include "gui/talvengale/shell/RunControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QThread>

#include "common/paths.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/qt/CDlgProgress.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/shell/ShellWindow.h"
#include "gui/talvengale/shell/core/tool_launch.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework

namespace {

// The list is read by position, and a missing or empty entry leaves the default name in
// EnginePrograms. With {"Gale2", ""} the list sets gale2 while gale3 keeps its default. Entries
// from the seventh on are not read.
EnginePrograms ProgramsFrom(const AppSettings& settings) {
  EnginePrograms programs;
  const auto& names = settings.enginePrograms;
  auto pick = [&](std::size_t i, std::string& name) {
    if (i < names.size() && !names[i].empty()) name = names[i];
  };
  pick(0, programs.gale2);
  pick(1, programs.gale3);
  pick(2, programs.galeGround);
  pick(3, programs.gale5);
  pick(4, programs.galeWsr);
  pick(5, programs.wcd);
  return programs;
}

}  // namespace

// The queue is given the runner, so the runner is made first. Members are destroyed in reverse
// order: progress window, queue, runner.
RunControl::RunControl(tg::gui::UiService& ui, ProjectSession& session,
                       tg::docview::ViewRegistry& views, ShellWindow& window,
                       const AppSettings& settings, const std::string& programFolder,
                       SelectedCase selectedCase)
    : QObject(nullptr),
      m_ui(ui),
      m_session(session),
      m_views(views),
      m_window(window),
      m_programFolder(programFolder),
      m_selectedCase(std::move(selectedCase)),
      m_runner(std::make_unique<tg::gui::ProcessRunner>(ui)),
      m_queue(std::make_unique<RunQueue>(
          *m_runner, ui, static_cast<RunMonitorHost&>(*this), programFolder,
          QCoreApplication::translate("CMainFrame", "TALVEN Gale").toStdString())) {
  m_queue->SetEnginePrograms(ProgramsFrom(settings));
  // Asked again for each case whose Gale5 ended well, so settings reloaded during a run count from
  // the next such case.
  m_queue->SetCalcWcd([this] { return m_session.projectSettings().IsCalcWCD; });
}

RunControl::~RunControl() {
  // A Gale5 still running when the program goes is stopped with it.
  m_queue->TerminateProcesses();
}

// The range test needs the Run ids to stay consecutive, with ID_RUN_ALL_START lowest and
// ID_RUN_STOP highest; an id numbered between them is taken as a Run command.
bool RunControl::IsRunOrToolCommand(int id) {
  return (id >= ID_RUN_ALL_START && id <= ID_RUN_STOP) || FindTool(id) != nullptr;
}

bool RunControl::IsCommandEnabled(int id) const {
  // Tools are judged first because this test needs no open project; the Run commands below do.
  if (const ToolEntry* tool = FindTool(id)) return IsToolAvailable(*tool, m_programFolder);
  tg::gui::ProjectData* project = m_session.GetCurrentProject();
  if (!project) return false;
  switch (id) {
    case ID_RUN_ALL_START:
    case ID_RUN_ALL_RESTART:
      return !project->TyphoonCases.empty() && !m_session.isRunning();
    case ID_RUN_START:
    case ID_RUN_RESTART: {
      if (m_session.isRunning() || !m_selectedCase) return false;
      const tg::gui::CaseData* c = m_selectedCase(project);
      if (!c || !tg::gui::IsCaseReadable(*c) || c->DB_information_file.empty() ||
          !tg::file_exists(c->DB_information_file))
        return false;
      return tg::gui::CaseResultsExist(
          *c, *project, id == ID_RUN_START ? tg::gui::kCheckStationFile : tg::gui::kCheckRestart);
    }
    case ID_RUN_STOP:
      return m_session.isRunning();
    default:
      return false;
  }
}

void RunControl::OnCommand(int id) {
  switch (id) {
    case ID_RUN_ALL_START:
      StartRun(false, false);
      break;
    case ID_RUN_ALL_RESTART:
      StartRun(true, false);
      break;
    case ID_RUN_START:
      StartRun(false, true);
      break;
    case ID_RUN_RESTART:
      StartRun(true, true);
      break;
    case ID_RUN_STOP:
      if (tg::gui::ProjectData* project = m_session.GetCurrentProject())
        m_queue->OnRunStop(*project);
      break;
    default:
      LaunchTool(id);
      break;
  }
}

void RunControl::StartRun(bool restart, bool selectedCase) {
  tg::gui::ProjectData* project = m_session.GetCurrentProject();
  if (!project) return;
  tg::gui::CaseData* chosen = nullptr;
  if (selectedCase) {
    chosen = m_selectedCase ? m_selectedCase(project) : nullptr;
    // To the queue a null case means all cases, so a missing selection has to end here; otherwise
    // a single-case command would run the whole project.
    if (!chosen) return;
  } else if (project->TyphoonCases.empty()) {
    return;
  }
  // The queue compares `chosen` by address, so it must point into the project's own TyphoonCases,
  // not at a copy.
  m_queue->StartRun(*project, restart, chosen);
}

void RunControl::LaunchTool(int id) {
  const ToolEntry* tool = FindTool(id);
  if (!tool) return;
  // The qualified name is needed: inside the class, plain LaunchTool would find this method
  // instead.
  tg::shell::LaunchTool(*tool, m_programFolder, m_session.GetCurrentProject(), *m_runner, m_ui,
                        [this](const std::string& line) { AddOutputLine(line); });
}

void RunControl::OnTimer() { m_queue->OnTimer(m_session.GetCurrentProject()); }

// --- RunMonitorHost ---------------------------------------------------------------

void RunControl::ClearOutput() { m_window.ClearOutput(); }

void RunControl::AddOutputLine(const std::string& line) {
  m_window.AppendOutput(QString::fromStdString(line));
}

void RunControl::CloseResultDocuments(const std::string* caseName) {
  if (caseName)
    m_views.CloseResultDocuments(QString::fromStdString(*caseName));
  else
    m_views.CloseResultDocuments();
}

bool RunControl::ProgressExists() const { return m_progress != nullptr; }

void RunControl::CreateProgress(const std::string& caption, const std::string& first,
                                const std::string& second) {
  m_progress = std::make_unique<tg::gui::CDlgProgress>(m_window.DialogParent());
  if (!caption.empty()) m_progress->setWindowTitle(QString::fromStdString(caption));
  m_progress->SetProgressText(QString::fromStdString(first));
  m_progress->SetMessage2Text(QString::fromStdString(second));
  m_progress->CreateProgressDialog(m_window.DialogParent());
}

void RunControl::SetProgressTexts(const std::string& first, const std::string& second) {
  if (!m_progress) return;
  m_progress->SetProgressText(QString::fromStdString(first));
  m_progress->SetMessage2Text(QString::fromStdString(second));
}

void RunControl::SetProgressPosition(int position) {
  if (!m_progress) return;
  m_progress->m_nPos = position;
  if (auto* bar = m_progress->findChild<QProgressBar*>("28001")) bar->setValue(position);
}

void RunControl::DestroyProgress() {
  m_progress.reset();  // the window goes now, before the closing message
}

// Waits at least `ms` while the window can still repaint. Timer events are delivered too, so
// OnTimer can be called again from inside a queue step; the queue's own guard turns that call
// away. User input is held back until normal event handling resumes.
void RunControl::Pause(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QThread::msleep(5);
  }
}

void RunControl::SetRunning(bool running) { m_session.SetRunning(running); }

}  // namespace tg::shell
