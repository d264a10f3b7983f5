// talvengale_sample <folder>: TalvenGale end to end on the sample, headless.
// In <folder> it creates a project through the create dialog, a typhoon
// database (samples/make_typhoon_db.py) registered through the database
// dialog, asks for wind-speed classes, saves a case through the case dialog
// on the sample's design sites (300 years, topography and uncertainty on),
// copies it without results and edits the copy to uncertainty off, runs
// every case on the real engines of the program folder, and checks what the
// two cases hold; then it saves, closes and reopens the project and compares
// the tree. Message boxes are answered by a scripted UI service; the site
// list dialog is a stand-in that picks the sample's list. Exit code 0 when
// everything was found as it should be.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/paths.h"
#include "common/testkit/testkit.h"
#include "common/text.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/talvengale/cases/CDlgEditCaseCopy.h"
#include "gui/talvengale/cases/CDlgEditCasefile.h"
#include "gui/talvengale/cases/core/case_edit.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"
#include "gui/talvengale/shell/CDlgProjectCreateNew.h"
#include "gui/talvengale/shell/CDlgToolTyphoonDB.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/COutputList.h"
#include "gui/talvengale/shell/COutputWnd.h"
#include "gui/talvengale/shell/CProjectView.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/ProjectLifecycle.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/shell/RunControl.h"

namespace {

namespace fs = std::filesystem;
using tg::gui::MessageAnswer;

// Failed checks add up here instead of ending the run, so one run can report several faults. main
// reads the count last and turns anything above zero into exit code 1.
int g_failures = 0;

void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++g_failures;
  std::fprintf(stderr, "talvengale_sample: FAILED: %s\n", what.c_str());
}

void Step(const std::string& what) { std::printf("talvengale_sample: %s\n", what.c_str()); }

// Runs `drive` on the modal dialog of type T as soon as it is up, then makes
// sure it is not left open.
template <typename T>
void WhenModal(std::function<void(T&)> drive) {
  // Has to be called before the command that opens the dialog: the zero-delay timer fires inside
  // the dialog's own event loop, while the command is still waiting for it to close. The lambda
  // holds a copy of drive because this function has returned by then.
  QTimer::singleShot(0, [drive] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!dialog) {
      // A different modal dialog is closed as well as reported, since with nobody to answer it the
      // command that opened it would never return.
      Check(false,
            std::string("the expected dialog is not up: ") + T::staticMetaObject.className());
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
      return;
    }
    drive(*dialog);
    // The drive is expected to close the dialog with its last click. One still visible, say
    // because its input was refused, counts as a failure and is rejected so that the remaining
    // steps can run.
    if (dialog->isVisible()) {
      Check(false, std::string("the dialog stayed open: ") + T::staticMetaObject.className());
      dialog->reject();
    }
  });
}

// Child widgets are found by object name, which is the control's number in decimal, for example
// "1001". A missing field is counted as a failure and the dialog is driven further.
void Type(QWidget& dialog, int id, const std::string& text) {
  if (auto* edit = dialog.findChild<QLineEdit*>(QString::number(id)))
    edit->setText(QString::fromStdString(text));
  else
    Check(false, "no field " + std::to_string(id));
}
// QPushButton::click does nothing on a disabled button, so a refused closing click shows up in
// WhenModal as a dialog that stayed open.
void Click(QWidget& dialog, int id) {
  if (auto* button = dialog.findChild<QPushButton*>(QString::number(id)))
    button->click();
  else
    Check(false, "no button " + std::to_string(id));
}

// Waits for `done` while the event loop runs; false after `seconds`.
bool WaitFor(const std::function<bool()>& done, int seconds) {
  // The condition is tested before the clock, so one that already holds succeeds even with a limit
  // of 0 seconds. The short sleep keeps the loop from spinning, because processEvents returns at
  // once when nothing is queued.
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > seconds * 1000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  return true;
}

// Walks the tree parent first and indents by two spaces per level, so a grandchild of a top-level
// item gets four. Two lists are therefore equal only if texts, order and nesting all agree. Only
// column 0 is read.
void TreeTexts(QTreeWidgetItem* item, int depth, std::vector<std::string>& out) {
  out.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                item->text(0).toStdString());
  for (int i = 0; i < item->childCount(); ++i) TreeTexts(item->child(i), depth + 1, out);
}
std::vector<std::string> TreeTexts(QTreeWidget& tree) {
  std::vector<std::string> out;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) TreeTexts(tree.topLevelItem(i), 0, out);
  return out;
}

QStringList OutputLines(tg::shell::CMainFrame& frame) {
  QStringList lines;
  const tg::shell::COutputList* list = frame.outputPane()->list();
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// The sample's design-site list in the project's library with every site's files.
std::string PrepareSiteList(const std::string& projectFolder) {
  // The project must exist before this is called: copy_file throws when the library folder is not
  // there. Paths are joined by plain concatenation, so projectFolder has to end in a slash.
  const std::string sample = TALVEN_SOURCE_DIR "/samples/project/Project/EtV/Sample/";
  const std::string lib = projectFolder + "Library/WS_Ratio/";
  for (const char* name :
       {"SiteA_roughness.txt", "SiteA_ratio.txt", "SiteB_roughness.txt", "SiteB.tpk",
        "SiteC_roughness.txt", "SiteC_ratio.txt", "DesignSites.txt"})
    fs::copy_file(sample + name, lib + name, fs::copy_options::overwrite_existing);
  tg::testing::write_file(lib + "DesignSites/view-map.dat",
                          tg::testing::read_file(sample + "#SiteData/view-map.dat"));
  return lib + "DesignSites.txt";
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means the program was called wrongly or the folder was not empty; 1 means that a
  // step failed.
  if (argc != 2) {
    std::fprintf(stderr, "usage: talvengale_sample <folder>\n");
    return 2;
  }
  QApplication qapp(argc, argv);
  // Made absolute and given a trailing slash because later paths are built by appending to it:
  // "run" started in /tmp becomes "/tmp/run/".
  const std::string dir =
      tg::with_trailing_slash(fs::absolute(argv[1]).lexically_normal().string());
  // A fresh folder: the create dialog refuses a folder that holds a project.
  if (fs::exists(dir) && !fs::is_empty(dir)) {
    std::fprintf(stderr, "talvengale_sample: %s is not empty\n", dir.c_str());
    return 2;
  }
  fs::create_directories(dir);
  // Redirected before the application object exists, since setPath has no effect on QSettings
  // objects already created. Without it the run would use the user's own settings.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString(dir + "settings"));
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                     QString::fromStdString(dir + "settings"));
  tg::gui::SetMyDocumentsFolder(dir);

  tg::gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string& what) { Check(false, "unexpected " + what); });
  tg::docview::FakePrinterService printer;
  tg::shell::CTalvenGaleApp app(ui, printer, QStringLiteral(TALVEN_BIN_DIR "/"));
  // Still empty when the callback is installed. The callback captures it by reference and so
  // returns the path that step 4 puts in before the dialog asks.
  std::string siteList;
  app.designSiteDialogs().editSiteList = [&](QWidget*,
                                             const tg::docview::DesignSiteEditRequest& r) {
    Check(r.selectMode, "the site list dialog opens in its select mode");
    return std::optional<std::string>(siteList);
  };
  // Nothing below can work without a main frame, so a failed start ends the program at once.
  if (!app.InitInstance({})) return 1;
  tg::shell::CMainFrame& frame = *app.mainFrame();
  tg::shell::CProjectView& pane = *app.projectView();

  Step("1. project through the create dialog");
  WhenModal<tg::shell::CDlgProjectCreateNew>([&](tg::shell::CDlgProjectCreateNew& d) {
    // The dialog gets the folder without its final slash, "/tmp/run" for "/tmp/run/".
    d.SelectPath(tg::trim_right(dir.substr(0, dir.size() - 1)));
    Type(d, 1001, "Sample");
    Type(d, 1000, "Sample project");
    if (auto* own = d.findChild<QWidget*>("1061"))
      qobject_cast<QAbstractButton*>(own)->setChecked(true);
    Click(d, 1009);
  });
  frame.OnCommand(tg::docview::ID_FILE_NEW_PROJECT);
  tg::gui::ProjectData* project = app.session().GetCurrentProject();
  if (!project) {
    Check(false, "no project was created");
    return 1;
  }
  // Copied as strings because they are needed after step 7 closes the project, when the project
  // pointer must no longer be used.
  const std::string projectFolder = project->Folder;
  const std::string projectFile = projectFolder + project->FileName;

  Step("2. typhoon database and its information file");
  const std::string db = dir + "typhoon-db/";
  const auto made = tg::testing::run_program(
      TALVEN_PYTHON,
      {TALVEN_SOURCE_DIR "/samples/make_typhoon_db.py", "--database", db, "1961", "2007"}, dir);
  Check(made.exit_code == 0, "make_typhoon_db.py: " + made.output);
  const std::string tgdb = projectFolder + "Library/Typhoon_DB/Sample.tgdb";
  // Each answer is queued just before the click that asks for it: first the database folder, then
  // the name of the information file to write.
  WhenModal<tg::shell::CDlgToolTyphoonDB>([&](tg::shell::CDlgToolTyphoonDB& d) {
    ui.ExpectBrowseForFolder(db);
    Click(d, 1019);
    ui.ExpectFileDialog(tgdb);
    Click(d, 1022);
    Click(d, 1009);
  });
  pane.OnPaneCommand(32890);
  Check(fs::exists(tgdb), "the information file was written");

  Step("3. wind-speed classes on");
  // Set before any case is saved or run, because the final check looks for a _ws_class.dat for
  // every site in both cases.
  app.session().projectSettings().IsCalcWCD = true;

  Step("4. case through the case dialog");
  // Must follow the project's creation and precede the click on the site list button, which hands
  // this path to the dialog.
  siteList = PrepareSiteList(projectFolder);
  WhenModal<tg::cases::CDlgEditCasefile>([&](tg::cases::CDlgEditCasefile& d) {
    ui.ExpectFileDialog(tgdb);
    Click(d, tg::cases::IDC_DB_REFERENCE);
    Click(d, tg::cases::IDC_SITE_LIST_SELECT);
    Type(d, tg::cases::IDC_CASE_NAME, "Sample");
    Type(d, tg::cases::IDC_DESCRIPTION, "SAMPLE_SITE");
    // Degrees, minutes and seconds of latitude, then of longitude. The six field ids have to be
    // consecutive: "139" at index 3 goes to IDC_LAT_DEG + 3.
    const char* position[6] = {"35", "39", "29.1572", "139", "44", "28.8869"};
    for (int i = 0; i < 6; ++i) Type(d, tg::cases::IDC_LAT_DEG + i, position[i]);
    Type(d, tg::cases::IDC_SIMULATION_LENGTH, "300");
    Type(d, tg::cases::IDC_RECURRENCE, "50");
    for (int id : {tg::cases::IDC_TOPOGRAPHY, tg::cases::IDC_UNCERTAINTY})
      d.findChild<QComboBox*>(QString::number(id))->setCurrentIndex(1);
    Click(d, tg::cases::IDC_SAVE);
  });
  pane.OnPaneCommand(32840);
  Check(project->TyphoonCases.size() == 1, "the case was added");
  // Saving the case already runs Gale2, so this line must be in the pane before the run of step 6.
  // The whole line has to match, not a part of it.
  Check(OutputLines(frame).contains("[Sample] Gale2 succeeded."), "Save logs Gale2 succeeded.");

  Step("5. copy without results, edited to uncertainty off");
  WhenModal<tg::cases::CDlgEditCaseCopy>([&](tg::cases::CDlgEditCaseCopy& d) {
    Type(d, tg::cases::IDC_COPY_DESTINATION, "Copy");
    Click(d, 1009);
  });
  pane.OnPaneCommand(32842);
  Check(project->TyphoonCases.size() == 2, "the copy was added");
  // Guards the index 1 below when the copy failed.
  if (project->TyphoonCases.size() == 2) {
    // The edit command carries no case of its own, so the copy is made the current tree item
    // first; otherwise the original could be the one changed.
    pane.tree()->setCurrentItem(pane.CaseItem(project->TyphoonCases[1]));
    WhenModal<tg::cases::CDlgEditCasefile>([&](tg::cases::CDlgEditCasefile& d) {
      d.findChild<QComboBox*>(QString::number(tg::cases::IDC_UNCERTAINTY))->setCurrentIndex(0);
      Click(d, tg::cases::IDC_SAVE);
    });
    pane.OnPaneCommand(32841);
    Check(!project->TyphoonCases[1].Consideration_of_the_uncertainty,
          "the copy considers no uncertainty");
  }

  Step("6. Run > All > Start");
  // Both answers are queued before the run starts: the question comes up within the command, the
  // closing message later, while WaitFor runs the event loop.
  ui.ExpectMessage(MessageAnswer::Yes);  // Does it calculate?
  ui.ExpectMessage();                    // Calculation finished.
  frame.UpdateCommandUi();
  frame.OnCommand(tg::docview::ID_RUN_ALL_START);
  // An empty answer queue alone only shows that both boxes came up; the session must also have
  // stopped and the progress dialog be gone. The limit is 900 seconds.
  const bool ended = WaitFor(
      [&] {
        return ui.pending() == 0 && !app.session().isRunning() &&
               !app.runControl()->progressDialog();
      },
      900);
  Check(ended, "the run ended");
  Check(!ui.calls().empty() && ui.calls().back().text == "Calculation finished.",
        "the run closed with Calculation finished.");

  for (const char* name : {"Sample", "Copy"}) {
    const std::string folder = projectFolder + "Project/EtV/" + name + "/";
    for (const char* file :
         {"DrawData_AnMax.dat", "DrawData_Correl_E_MOD.dat", "DrawData_Correl_E_OBS.dat",
          "DrawData_Correl_MOD.dat", "DrawData_Correl_OBS.dat", "DrawData_Expect.dat",
          "DrawData_Incidence.dat", "DrawData_ODM.dat", "DrawData_PredWS.dat",
          "DrawData_SimuPeriod.dat", "GaleWsr_result.dat", "GaleWsr.tvi"}) {
      // False only for GaleWsr.tvi in Copy, the case with uncertainty off. The check below
      // compares both ways, so that file must be absent there, while GaleWsr_result.dat must exist
      // in both cases.
      const bool expected = std::string(file) != "GaleWsr.tvi" || std::string(name) == "Sample";
      Check(fs::exists(folder + file) == expected,
            std::string(name) + (expected ? " holds " : " holds no ") + file);
    }
    for (const char* site : {"SiteA", "SiteB", "SiteC"})
      for (const std::string suffix : {"_result_ymxV_S.txt", "_ws_class.dat"})
        Check(fs::exists(folder + site + suffix), std::string(name) + " holds " + site + suffix);
  }

  Step("7. save, close and reopen");
  // Kept as text, since the tree is built anew when the project reopens. No answers are queued for
  // this step, so any message box during save, close or reopen counts as a failure.
  const std::vector<std::string> before = TreeTexts(*pane.tree());
  Check(app.lifecycle().SaveCurrentProject(), "the project was saved");
  app.lifecycle().CloseProject();
  Check(app.lifecycle().OpenProjectPath(projectFile), "the project reopened");
  const std::vector<std::string> after = TreeTexts(*pane.tree());
  Check(before == after, "the reopened project shows the same tree");
  for (const std::string& line : after) Step("   " + line);

  // Shut down before the count is read, so that an unexpected box on exit still fails the run.
  app.ExitInstance();
  if (g_failures == 0) Step("OK: " + projectFile);
  return g_failures == 0 ? 0 : 1;
}
