// Screenshot scenes of runs: the main window's output pane with the run's
// log and the progress window over it, while the second of three cases
// computes, and the close of a run whose Gale5 failed (the engines are the
// tests' stand-in).
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <fstream>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/qt/CDlgProgress.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/CProjectView.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/ProjectLifecycle.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/shell/RunControl.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework

namespace {

namespace fs = std::filesystem;

// Drives a run by hand to a fixed point and grabs it: the engines are scripted through files, and
// the run control advances only where OnTimer() is called here. Case1 finds a `go` file and ends,
// while Case2 finds none and stays busy during the grab. The engines are real child processes, so
// the scene waits for Case1's process between ticks.
QImage RunInProgressScene() {
  QTemporaryDir dir;
  // Set before the program is built, so that the settings it opens lie in the temporary folder and
  // not among the user's own.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("settings"));
  const std::string root = dir.path().toStdString() + "/";
  // Ends in '/', because file names are appended to it by plain concatenation.
  const std::string bin = root + "bin/";
  fs::create_directories(bin + "COMMON");
  for (const char* name : {"Gale3", "GaleGround", "Gale5", "GaleWsr", "TSB_WCD"})
    fs::copy_file(TALVEN_FAKE_ENGINE, bin + "COMMON/" + name);
  // Gale5 of the second case runs until the scene ends.
  std::ofstream(bin + "COMMON/Gale5.fake") << "waitfor go\n";

  // The service and the printer are declared before the program that gets them, so they are
  // destroyed after it.
  tg::gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  FakePrinterService printer;
  CTalvenGaleApp app(ui, printer, QString::fromStdString(bin));
  app.InitInstance({});
  CMainFrame* frame = app.mainFrame();

  tg::gui::ProjectData project;
  project.Folder = root + "Sample/";
  project.FileName = "Sample.tgp";
  project.Title = "Sample";
  for (const char* name : {"Case1", "Case2", "Case3"}) {
    tg::gui::CaseData c;
    c.CaseName = name;
    const std::string folder = project.Folder + "Project/EtV/" + name + "/";
    // The folder has to exist first: an ofstream creates no folders and would fail without a sign.
    fs::create_directories(folder);
    std::ofstream(folder + "db.tgdb") << "db\n";
    c.DB_information_file = folder + "db.tgdb";
    for (const char* site : {"SiteA", "SiteB"}) {
      tg::gui::DesignSite s;
      s.SiteName = site;
      c.Sites.push_back(s);
    }
    project.TyphoonCases.push_back(c);
  }
  // Written before the run starts, and for Case1 only. This lets Case1 past `waitfor go`; without
  // it the wait for its process below would not end.
  std::ofstream(project.Folder + "Project/EtV/Case1/go") << "";
  app.session().SetCurrentProject(project);
  app.lifecycle().UpdateMainTitle();
  app.projectView()->RebuildProjectTree();
  frame->resize(1024, 700);
  frame->show();

  // The answer is queued before the command, because the question comes up while the command is
  // handled.
  ui.ExpectMessage(tg::gui::MessageAnswer::Yes);
  frame->OnCommand(ID_RUN_ALL_START);
  RunControl& run = *app.runControl();
  run.OnTimer();  // Case1 starts
  tg::gui::ProjectData& open = *app.session().GetCurrentProject();
  // Polls every 10 ms until Case1's process has ended, so that the next tick finds it finished and
  // can go on to Case2. When the queue has no run for the case, the wait is skipped.
  if (const CaseRun* first = run.queue().RunOf(open.TyphoonCases[0]))
    while (run.runner().QueryProcessExitCode(first->processId, first->programPath) ==
           tg::gui::kStillActive)
      QThread::msleep(10);
  run.OnTimer();  // Case1 converted, Case2 starts
  run.OnTimer();  // Case2 computes
  tg::gui::SettleWindows();

  // The grab holds the main window alone. The progress window is a window of its own, so it is
  // grabbed separately and painted in; without one, the picture stays as it is.
  QImage image = frame->grab().toImage();
  if (tg::gui::CDlgProgress* progress = run.progressDialog()) {
    const QImage dialog = progress->grab().toImage();
    QPainter painter(&image);
    // Half of the space left over on each axis: a 400 by 200 dialog on a 1024 by 700 picture goes
    // to (312, 250).
    const QPoint at((image.width() - dialog.width()) / 2, (image.height() - dialog.height()) / 2);
    // The grey area is one pixel larger than the dialog on each side and is painted first, so a
    // thin border remains around it.
    painter.fillRect(QRect(at, dialog.size()).adjusted(-1, -1, 1, 1), Qt::darkGray);
    painter.drawImage(at, dialog);
  }
  // The stand-in ends; the run control stops whatever still runs.
  std::ofstream(project.Folder + "Project/EtV/Case2/go") << "";
  app.session().SetRunning(false);
  frame->close();
  return image;
}

// Paints `box` (shown, then grabbed) in the middle of `image`.
void PaintCentred(QImage& image, QWidget& box) {
  // Shown and settled before the grab, so that its layout and size are final. The box stays open
  // afterwards; the caller owns it.
  box.show();
  tg::gui::SettleWindows();
  const QImage shot = box.grab().toImage();
  QPainter painter(&image);
  const QPoint at((image.width() - shot.width()) / 2, (image.height() - shot.height()) / 2);
  painter.fillRect(QRect(at, shot.size()).adjusted(-1, -1, 1, 1), Qt::darkGray);
  painter.drawImage(at, shot);
}

// A run whose Gale5 fails: the output pane's closing lines and the closing
// box that lists the case (the stand-in Gale5 ends with exit code 3).
QImage RunFailedScene() {
  QTemporaryDir dir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("settings"));
  const std::string root = dir.path().toStdString() + "/";
  const std::string bin = root + "bin/";
  fs::create_directories(bin + "COMMON");
  for (const char* name : {"Gale3", "GaleGround", "Gale5", "GaleWsr", "TSB_WCD"})
    fs::copy_file(TALVEN_FAKE_ENGINE, bin + "COMMON/" + name);
  // The script waits for nothing, so this scene needs no `go` file and the process ends by itself.
  std::ofstream(bin + "COMMON/Gale5.fake")
      << "print Gale5: reading the simulated typhoons\nprint error!! ecode=(3)\nexit 3\n";

  tg::gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  FakePrinterService printer;
  CTalvenGaleApp app(ui, printer, QString::fromStdString(bin));
  app.InitInstance({});
  CMainFrame* frame = app.mainFrame();
  tg::gui::ProjectData project;
  project.Folder = root + "Sample/";
  project.FileName = "Sample.tgp";
  project.Title = "Sample";
  tg::gui::CaseData c;
  c.CaseName = "Tokyo";
  const std::string folder = project.Folder + "Project/EtV/Tokyo/";
  fs::create_directories(folder);
  std::ofstream(folder + "db.tgdb") << "db\n";
  c.DB_information_file = folder + "db.tgdb";
  tg::gui::DesignSite s;
  s.SiteName = "SiteA";
  c.Sites.push_back(s);
  project.TyphoonCases.push_back(c);
  app.session().SetCurrentProject(project);
  app.lifecycle().UpdateMainTitle();
  app.projectView()->RebuildProjectTree();
  frame->resize(1024, 700);
  frame->show();

  // Two messages are expected in this order: the question at the start, answered with Yes, and the
  // box at the end of the run.
  ui.ExpectMessage(tg::gui::MessageAnswer::Yes);
  ui.ExpectMessage();  // the closing box
  frame->OnCommand(ID_RUN_ALL_START);
  RunControl& run = *app.runControl();
  // Ticks until the run is over and both expected messages have come. The `tick == 0` term ensures
  // at least one tick, and 500 ticks of 10 ms bound the wait at about five seconds of sleep.
  for (int tick = 0; tick < 500 && (app.session().isRunning() || tick == 0 || ui.pending() > 0);
       ++tick) {
    run.OnTimer();
    QThread::msleep(10);
  }
  tg::gui::SettleWindows();
  QImage image = frame->grab().toImage();
  // The scripted service only records messages, so a real box is built from the text of the last
  // one. It is shown without exec(), which would block waiting for a click.
  if (!ui.calls().empty()) {
    QMessageBox box(QMessageBox::Warning, "TALVEN Gale",
                    QString::fromStdString(ui.calls().back().text), QMessageBox::Ok);
    PaintCentred(image, box);
  }
  frame->close();
  return image;
}

// The constant exists for its initializer, which registers the scene during static initialization.
const bool kRunScenesRegistered =
    tg::gui::RegisterScreenshotScene("talvengale_run_in_progress", &RunInProgressScene);
const bool kFailed = tg::gui::RegisterScreenshotScene("talvengale_run_failed", &RunFailedScene);

}  // namespace

}  // namespace tg::shell
