// RunControl: the Run and Tool commands of TalvenGale's main window and the
// window side of the run monitor. It owns the process runner and the run
// queue, shows the monitor's lines in the output pane and its progress in a
// CDlgProgress that exists from the first case start of a run to its end, and
// starts the tools of the Tool menu. The main window's 500 ms timer calls
// OnTimer.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "gui/foundation/core/kit/process_runner.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/shell/core/run_queue.h"

namespace tg::gui {
class CDlgProgress;
}

namespace tg::shell {

class CMainFrame;
class CTalvenGaleApp;

class RunControl : public QObject, private RunMonitorHost {
  Q_OBJECT

 public:
  RunControl(CTalvenGaleApp& app, CMainFrame& frame);
  ~RunControl() override;

  // True for the Run commands and the tool commands this object serves.
  static bool HandlesCommand(int id);
  bool IsCommandEnabled(int id) const;
  void OnCommand(int id);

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

  CTalvenGaleApp& m_app;
  CMainFrame& m_frame;
  std::unique_ptr<tg::gui::ProcessRunner> m_runner;
  std::unique_ptr<RunQueue> m_queue;
  std::unique_ptr<tg::gui::CDlgProgress> m_progress;
};

}  // namespace tg::shell
