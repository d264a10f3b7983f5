// Screenshot scenes of the project parts of TalvenGale: the project tree of
// a two-case project with its design sites, the create-new-project dialog,
// the typhoon-database dialog over a generated database, and a damaged
// project file dropped on the window.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"
#include "gui/talvengale/shell/CDlgProjectCreateNew.h"
#include "gui/talvengale/shell/CDlgToolTyphoonDB.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/CProjectView.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/ProjectLifecycle.h"
#include "gui/talvengale/shell/ProjectSession.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework

namespace {

namespace fs = std::filesystem;

// The sample project copied under `folder`, with its case copied a second
// time as "Coast"; the project file.
std::string TwoCaseSampleProject(const std::string& folder) {
  const std::string samples = TALVEN_SAMPLES_DIR;
  // The folder must end in '/', because names are joined to it directly: ".../Bay/" gives
  // ".../Bay/Project/EtV/Coast", while ".../Bay" would give ".../BayProject/EtV/Coast".
  fs::copy(samples + "/project", folder, fs::copy_options::recursive);
  fs::copy(folder + "Project/EtV/Sample", folder + "Project/EtV/Coast",
           fs::copy_options::recursive);
  // Overwrites the copied project file. CaseNum must agree with the number of labels, and each
  // label is the name of a case folder below "Project/EtV/". The temporary stream closes at the
  // end of the statement, so the file is complete before its path is returned.
  std::ofstream(folder + "Sample.tgp")
      << "!=== TALVEN Gale Project File ===\n\n"
         "&General\nTitle = 'Sample',\nCaseNum = 2,\n"
         "OfsCaseNum = 0,\n/\n\n&TyphoonCase\n"
         "Case(1).Label = 'Sample',\nCase(2).Label = 'Coast',\n/\n\n"
         "&TyphoonOfsCase\n/\n";
  return folder + "Sample.tgp";
}

QImage ProjectTreeScene() {
  QTemporaryDir dir;
  // Redirected before the application object is built, so that its settings come from the empty
  // temporary folder and the picture does not depend on earlier runs.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("settings"));
  tg::gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  FakePrinterService printer;
  CTalvenGaleApp app(ui, printer, QString::fromStdString(TALVEN_BIN_DIR) + "/");
  const std::string project = TwoCaseSampleProject(dir.filePath("Bay").toStdString() + "/");
  // The project goes in as a command-line argument, the way main passes one on, so the normal
  // opening path is used.
  app.InitInstance({QString::fromStdString(project)});
  CMainFrame* frame = app.mainFrame();
  CViewTree* tree = app.projectView()->tree();
  if (tg::gui::ProjectData* open = app.session().GetCurrentProject()) {
    QTreeWidgetItem* second = app.projectView()->CaseItem(open->TyphoonCases.back());
    // Index 1 is the second child of the "Coast" case, so at least two children are needed; with
    // fewer the selection is left as it was.
    if (second && second->childCount() > 1) tree->setCurrentItem(second->child(1));
  }
  frame->resize(1024, 700);
  frame->show();
  tg::gui::SettleWindows();
  const QImage image = frame->grab().toImage();
  frame->close();
  return image;
}

QImage CreateProjectScene() {
  QTemporaryDir dir;
  const QString documents = dir.filePath("Documents");
  for (const char* sub : {"Documents/Projects", "Documents/Reports", "Documents/Typhoon"})
    QDir(dir.path()).mkpath(sub);
  // Set before the dialog is built, so that the folder it finds is the temporary one with the
  // three subfolders made above. The setting is not put back when the scene ends.
  tg::gui::SetMyDocumentsFolder(documents.toStdString());
  tg::gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  CDlgProjectCreateNew dialog(ui, tg::gui::ProjectData());
  dialog.SelectPath((documents + "/Projects").toStdString());
  // The widgets are found by object names that are numbers. findChild gives null for an unknown
  // name and the result is used at once, so these names must stay in step with the dialog's.
  dialog.findChild<QLineEdit*>("1001")->setText("Kanto");
  dialog.findChild<QLineEdit*>("1000")->setText("Kanto coast, 2026 revision");
  // click() is used and not setChecked(), because it also emits the clicked signal, as a user's
  // click would.
  dialog.findChild<QCheckBox*>("1061")->click();
  dialog.show();
  // The folder tree reads its folders in the background.
  QElapsedTimer waited;
  // Runs the event loop for the full 1500 ms, even if the folders are read sooner, because no
  // signal of completion is awaited.
  waited.start();
  while (waited.elapsed() < 1500) QApplication::processEvents(QEventLoop::AllEvents, 50);
  // Selected a second time because the first call came before the tree had had time to read its
  // folders.
  dialog.SelectPath((documents + "/Projects").toStdString());
  tg::gui::SettleWindows();
  return dialog.grab().toImage();
}

QImage TyphoonDatabaseScene() {
  QTemporaryDir dir;
  const QString db = dir.filePath("TyphoonDB");
  // execute() returns only when the script has ended, so the dialog is built after the database
  // has been generated.
  QProcess::execute("python3", {QString(TALVEN_SAMPLES_DIR) + "/make_typhoon_db.py", "--database",
                                db, "1951", "2010"});
  const std::string project = dir.filePath("Bay").toStdString() + "/";
  // No project is opened in this scene: the dialog just gets this folder, and the file named in
  // the scripted answer below lies in it.
  fs::create_directories(project + "Library/Typhoon_DB");
  tg::gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  tg::gui::TyphoonDbInfo record;
  record.Typhoon_DB_Path = db.toStdString() + "/";
  CDlgToolTyphoonDB dialog(ui, record, record.Typhoon_DB_Path, project);
  // The answer has to be queued before the click, because click() runs the button's handler at
  // once and the file dialog is asked for inside it.
  ui.ExpectFileDialog(project + "Library/Typhoon_DB/Kanto1961-2007.tgdb");
  dialog.findChild<QPushButton*>("1022")->click();
  dialog.show();
  tg::gui::SettleWindows();
  return dialog.grab().toImage();
}

// The two-case project with the second case's case file damaged: the case
// shows as unreadable and the output pane names the file and the line.
QImage UnreadableCaseScene() {
  QTemporaryDir dir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("settings"));
  tg::gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  FakePrinterService printer;
  CTalvenGaleApp app(ui, printer, QString::fromStdString(TALVEN_BIN_DIR) + "/");
  const std::string folder = dir.filePath("Bay").toStdString() + "/";
  const std::string project = TwoCaseSampleProject(folder);
  // Lands beside the project, not in it: ".../Bay/../typhoon-db" is ".../typhoon-db". It comes
  // after the project has been copied because "Bay" must exist for the ".." to resolve.
  fs::create_directories(folder + "../typhoon-db");
  const std::string caseFile = folder + "Project/EtV/Coast/CaseData.tvi";
  std::ifstream in(caseFile);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before the same file is opened again for writing below.
  in.close();
  // Replaces the first match, whose 13 characters are the length given. The sample's case file
  // must hold exactly this text: without it find() returns npos and replace() throws
  // std::out_of_range.
  text.replace(text.find("Height = 10.0"), 13, "Height = NaN");
  std::ofstream(caseFile) << text;
  app.InitInstance({QString::fromStdString(project)});
  CMainFrame* frame = app.mainFrame();
  // The last case is "Coast", the damaged one, as the project file lists it second. The test
  // covers a project that did not open and a case without a tree item.
  if (tg::gui::ProjectData* open = app.session().GetCurrentProject())
    if (QTreeWidgetItem* node = app.projectView()->CaseItem(open->TyphoonCases.back()))
      app.projectView()->tree()->setCurrentItem(node);
  frame->resize(1024, 700);
  frame->show();
  tg::gui::SettleWindows();
  const QImage image = frame->grab().toImage();
  frame->close();
  return image;
}

// A damaged project file dropped on the window while a project is open: the
// open project stays, the output pane holds the coded error and the box
// names the dropped file and why it was not opened.
QImage DropRefusedScene() {
  QTemporaryDir dir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("settings"));
  tg::gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  FakePrinterService printer;
  CTalvenGaleApp app(ui, printer, QString::fromStdString(TALVEN_BIN_DIR) + "/");
  const std::string project = TwoCaseSampleProject(dir.filePath("Bay").toStdString() + "/");
  const std::string dropped = dir.filePath("Other").toStdString() + "/Other.tgp";
  // Made first, since opening an output stream does not create missing folders.
  fs::create_directories(dir.filePath("Other").toStdString());
  // The damage is the count: CaseNum says 2, but only Case(1) has a label.
  std::ofstream(dropped) << "!=== TALVEN Gale Project File ===\n\n&General\nTitle = 'Other',\n"
                            "CaseNum = 2,\nOfsCaseNum = 0,\n/\n\n&TyphoonCase\n"
                            "Case(1).Label = 'Harbour',\n/\n\n&TyphoonOfsCase\n/\n";
  app.InitInstance({QString::fromStdString(project)});
  CMainFrame* frame = app.mainFrame();
  frame->resize(1024, 700);
  frame->show();
  // Announced before the hook is called, because the message comes up during that call.
  ui.ExpectMessage();
  // The hook is called directly with the path, so no drop event has to be made up; an empty hook
  // is skipped.
  if (const auto& open = app.projectHooks().openDroppedFile) open(dropped);
  tg::gui::SettleWindows();
  QImage image = frame->grab().toImage();
  // The scripted service records a message and shows no window, so a real message box is built
  // from the last recorded text and painted into the picture. With no recorded call the window is
  // returned alone.
  if (!ui.calls().empty()) {
    QMessageBox box(QMessageBox::Critical, "TALVEN Gale",
                    QString::fromStdString(ui.calls().back().text), QMessageBox::Ok);
    box.show();
    tg::gui::SettleWindows();
    const QImage shot = box.grab().toImage();
    QPainter painter(&image);
    // Centres the box: one of 400 by 200 in a window of 1024 by 700 goes to (312, 250).
    const QPoint at((image.width() - shot.width()) / 2, (image.height() - shot.height()) / 2);
    // One pixel larger on each side than the box, which leaves a grey border once the box is drawn
    // over it.
    painter.fillRect(QRect(at, shot.size()).adjusted(-1, -1, 1, 1), Qt::darkGray);
    painter.drawImage(at, shot);
  }
  frame->close();
  return image;
}

// Within this file the scenes are registered in the order of these lines, which is not the order
// of the functions above.
const bool kTree = tg::gui::RegisterScreenshotScene("talvengale_project_tree", &ProjectTreeScene);
const bool kDropRefused =
    tg::gui::RegisterScreenshotScene("talvengale_drop_refused", &DropRefusedScene);
const bool kUnreadable =
    tg::gui::RegisterScreenshotScene("talvengale_unreadable_case", &UnreadableCaseScene);
const bool kCreate =
    tg::gui::RegisterScreenshotScene("talvengale_create_project", &CreateProjectScene);
const bool kTyphoonDb =
    tg::gui::RegisterScreenshotScene("talvengale_typhoon_database", &TyphoonDatabaseScene);

}  // namespace

}  // namespace tg::shell
