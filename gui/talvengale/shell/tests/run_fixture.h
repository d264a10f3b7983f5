// The program over stand-in engines: every engine of the chain in the
// program folder's COMMON/ is the fake engine, and the main window's output
// pane and the end of a run are at hand.
#pragma once

#include <QStringList>
#include <QTest>
#include <filesystem>
#include <string>

#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/COutputList.h"
#include "gui/talvengale/shell/COutputWnd.h"
#include "gui/talvengale/shell/RunControl.h"
#include "gui/talvengale/shell/tests/project_fixture.h"

namespace tg::shell {

class RunFixture : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    const std::string bin = programFolder().toStdString();
    std::filesystem::create_directories(bin + "COMMON");
    for (const char* name : {"Gale2", "Gale3", "GaleGround", "Gale5", "GaleWsr", "TSB_WCD"})
      std::filesystem::copy_file(TALVEN_FAKE_ENGINE, bin + "COMMON/" + name);
  }

  CMainFrame& frame() { return *m_app->mainFrame(); }
  RunControl& run() { return *m_app->runControl(); }
  QStringList OutputLines() {
    QStringList lines;
    const COutputList* list = frame().outputPane()->list();
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }
  // The lines as one text, for a failure message.
  std::string Lines() { return OutputLines().join('\n').toStdString(); }
  // Waits for the run to end (a run just started is queued before the timer
  // starts it); the test's boxes must be queued before.
  bool WaitForEnd() {
    return QTest::qWaitFor(
        [&] {
          const tg::gui::ProjectData* project = m_app->session().GetCurrentProject();
          return m_ui.pending() == 0 && !m_app->session().isRunning() && !run().progressDialog() &&
                 (!project || project->RunState == tg::gui::kRunIdle);
        },
        30000);
  }
};

}  // namespace tg::shell
