// RunControl: the Run and Tool commands of TalvenGale's main window and the
// window side of the run monitor. It owns the process runner and the run
// queue, shows the monitor's lines in the output pane and its progress in a
// CDlgProgress that exists from the first case start of a run to its end, and
// starts the tools of the Tool menu. The main window's 500 ms timer calls
// OnTimer. It serves the main window as one of its command targets and works
// on the open project of the session.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "gui/foundation/core/kit/process_runner.h"
#include "gui/talvengale/shell/CommandTarget.h"
#include "gui/talvengale/shell/core/app_settings.h"
#include "gui/talvengale/shell/core/run_queue.h"

namespace tg::gui {
class CDlgProgress;
}

namespace tg::docview {
class ViewRegistry;
}

namespace tg::shell {

class ProjectSession;
class ShellWindow;

class RunControl : public QObject, public CommandTarget, private RunMonitorHost {
  Q_OBJECT

 public:
  // The case the Run Start and Restart commands run: the project's case
  // selected in the project pane, or null.
  using SelectedCase = std::function<tg::gui::CaseData*(tg::gui::ProjectData* project)>;

  // The engines and tools are found under `programFolder` (ending in '/');
  // the monitor's lines go to the window's output pane and its progress
  // window over the window.
  RunControl(tg::gui::UiService& ui, ProjectSession& session, tg::docview::ViewRegistry& views,
             ShellWindow& window, const AppSettings& settings, const std::string& programFolder,
             SelectedCase selectedCase);
  ~RunControl() override;

  // True for the Run commands and the tool commands this object serves.
  static bool IsRunOrToolCommand(int id);

  // --- CommandTarget ---
  bool HandlesCommand(int id) const override { return IsRunOrToolCommand(id); }
  bool IsCommandEnabled(int id) const override;
  void OnCommand(int id) override;

  // One step of the run monitor for the current project.
  void OnTimer();

  RunQueue& queue() { return *m_queue; }
  tg::gui::ProcessRunner& runner() { return *m_runner; }
  // The progress window while a run shows it, else null.
  tg::gui::CDlgProgress* progressDialog() const { return m_progress.get(); }

 private:
  void StartRun(bool restart, bool selectedCase);
  void LaunchTool(int id);

  // RunMonitorHost
  void ClearOutput() override;
  void AddOutputLine(const std::string& line) override;
  void CloseResultDocuments(const std::string* caseName) override;
  bool ProgressExists() const override;
  void CreateProgress(const std::string& caption, const std::string& first,
                      const std::string& second) override;
  void SetProgressTexts(const std::string& first, const std::string& second) override;
  void SetProgressPosition(int position) override;
  void DestroyProgress() override;
  void Pause(int ms) override;
  void SetRunning(bool running) override;

  tg::gui::UiService& m_ui;
  ProjectSession& m_session;
  tg::docview::ViewRegistry& m_views;
  ShellWindow& m_window;
  std::string m_programFolder;
  SelectedCase m_selectedCase;
  std::unique_ptr<tg::gui::ProcessRunner> m_runner;
  std::unique_ptr<RunQueue> m_queue;
  std::unique_ptr<tg::gui::CDlgProgress> m_progress;
};

}  // namespace tg::shell
