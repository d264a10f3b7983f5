// A run-monitor host that records what the monitor does to the window, and
// a scripted UI whose message boxes join the host's event list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/talvengale/shell/core/run_queue.h"

namespace tg::shell::testing {

// Records what the monitor does to the window, in order.
class RecordingHost : public RunMonitorHost {
 public:
  std::vector<std::string> events;  // "clear", "line:<text>", "create", "destroy", "box:<text>"
  std::vector<int> positions;
  std::vector<std::string> lines;
  bool progress = false;
  bool running = false;
  std::string caption;

  void ClearOutput() override { events.push_back("clear"); }
  void AddOutputLine(const std::string& line) override {
    events.push_back("line:" + line);
    lines.push_back(line);
  }
  void CloseResultDocuments(const std::string* caseName) override {
    events.push_back("close:" + (caseName ? *caseName : std::string("*")));
  }
  bool ProgressExists() const override { return progress; }
  void CreateProgress(const std::string& cap, const std::string&, const std::string&) override {
    progress = true;
    caption = cap;
    events.push_back("create");
  }
  void SetProgressTexts(const std::string&, const std::string&) override {}
  void SetProgressPosition(int position) override { positions.push_back(position); }
  void DestroyProgress() override {
    progress = false;
    events.push_back("destroy");
  }
  void Pause(int) override {}
  void SetRunning(bool on) override { running = on; }
};

// Message boxes are recorded in the host's events too; `onMessage` runs
// inside a box, as a nested timer tick would.
class RecordingUi : public tg::gui::ScriptedUiService {
 public:
  explicit RecordingUi(RecordingHost& host) : m_host(host) {}
  std::function<void(const std::string&)> onMessage;
  tg::gui::MessageAnswer ShowMessage(const std::string& text, tg::gui::MessageButtons buttons,
                                     tg::gui::MessageIcon icon) override {
    m_host.events.push_back("box:" + text);
    if (onMessage) onMessage(text);
    return ScriptedUiService::ShowMessage(text, buttons, icon);
  }

 private:
  RecordingHost& m_host;
};

}  // namespace tg::shell::testing
