// Screenshot scenes of the case parts of TalvenGale: the case edit dialog on
// the sample case, the reference-roughness and condition option dialogs, and
// the finished project in the main window (the project named by
// TALVEN_SCREENSHOT_PROJECT, else a copy of the sample project) with the
// annual-maximum Gumbel plot of its first case.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "gui/talvengale/cases/CDlgEditCasefile.h"
#include "gui/talvengale/cases/CDlgEditOptionCondition.h"
#include "gui/talvengale/cases/CDlgEditOptionZ0.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/CProjectView.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/PartRegistration.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/views/RegisterResultViews.h"

namespace tg::cases {

namespace {

namespace fs = std::filesystem;

// Reads the shipped table from the program folder on each call, so that every dialog gets a table
// of its own.
std::vector<tg::gui::RoughnessClass> RoughnessTable() {
  std::vector<tg::gui::RoughnessClass> table;
  tg::gui::ReadRoughnessTable(std::string(TALVEN_BIN_DIR) + "/FlatRoughnessTable.ini", table);
  return table;
}

// Uses show() and not exec(), which would wait for a user. The image is taken after the windows
// have settled and before the dialog closes, because it has to hold the laid-out widgets.
QImage Grab(QDialog& dialog) {
  dialog.show();
  tg::gui::SettleWindows();
  const QImage image = dialog.grab().toImage();
  dialog.close();
  return image;
}

QImage CaseEditScene() {
  const std::string sample = std::string(TALVEN_SAMPLES_DIR) + "/project/";
  tg::gui::ScriptedUiService ui;
  // The empty handler takes the calls the scene has not announced, so they pass without any
  // reaction here.
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  CaseServices services(ui);
  // Must be filled before ReadCaseFile below, which is given this table along with the case.
  services.roughnessTable = RoughnessTable();
  tg::gui::ProjectData project;
  // The sample is used in place, not copied: the dialog is only shown, grabbed and closed. The
  // folder keeps its closing '/', as the case file's path is joined to it directly.
  project.Folder = sample;
  tg::gui::CaseData c;
  c.CaseName = "Sample";
  tg::gui::ReadCaseFile(sample + "Project/EtV/Sample/CaseData.tvi", c, services.roughnessTable);
  CDlgEditCasefile dialog(services, project, c, {}, false, {});
  return Grab(dialog);
}

QImage RoughnessScene() {
  tg::gui::ScriptedUiService ui;
  CDlgEditOptionZ0 dialog(ui, {}, RoughnessTable());
  return Grab(dialog);
}

QImage ConditionScene() {
  tg::gui::ScriptedUiService ui;
  CDlgEditOptionCondition dialog(ui, {});
  return Grab(dialog);
}

QImage FinishedProjectScene() {
  QTemporaryDir dir;
  // Set before the application object exists, because setPath does not affect QSettings objects
  // that are already there. It keeps the user's own settings out of the picture where the platform
  // lets the native path be changed. The temporary folder is declared first and so outlives
  // everything that uses it.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("settings"));
  std::string project = qEnvironmentVariable("TALVEN_SCREENSHOT_PROJECT").toStdString();
  // A project named by the variable is opened where it lies; only the sample is copied, so that
  // whatever the application writes stays in the temporary folder.
  if (project.empty()) {
    const std::string copy = dir.filePath("Sample").toStdString() + "/";
    fs::copy(std::string(TALVEN_SAMPLES_DIR) + "/project", copy, fs::copy_options::recursive);
    project = copy + "Sample.tgp";
  }
  tg::gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  tg::docview::FakePrinterService printer;
  tg::shell::CTalvenGaleApp app(ui, printer, QString::fromStdString(TALVEN_BIN_DIR) + "/");
  // Registered before InitInstance, in the same order as main keeps. Only the result views are
  // added here, not all the parts.
  tg::views::RegisterResultViews(app);
  app.InitInstance({QString::fromStdString(project)});
  tg::shell::CMainFrame* frame = app.mainFrame();
  frame->resize(1280, 800);
  frame->show();
  // Without an open project or a typhoon case, nothing is selected or opened and the picture shows
  // the bare main window.
  if (tg::gui::ProjectData* open = app.session().GetCurrentProject();
      open && !open->TyphoonCases.empty()) {
    const tg::gui::CaseData& first = open->TyphoonCases.front();
    app.projectView()->tree()->setCurrentItem(app.projectView()->CaseItem(first));
    // The view is opened only if a template is registered under this number, and the case is named
    // by its CaseName, not by the tree selection.
    if (app.views().GetDocTemplate(8))
      app.views().OpenCaseView(8, QString::fromStdString(first.CaseName));
    // There is no active subwindow when no view was opened, hence the test.
    if (QMdiSubWindow* shown = frame->mdiArea()->activeSubWindow()) shown->showMaximized();
  }
  tg::gui::SettleWindows();
  const QImage image = frame->grab().toImage();
  // The picture is already taken, so the result windows can go; they are closed while the frame
  // that holds them still exists.
  app.views().CloseResultDocuments();
  frame->close();
  return image;
}

// The constants only give the registration calls a place to run: their initialisers are executed
// during static initialisation, before main looks at any scene.
const bool kCaseEdit = tg::gui::RegisterScreenshotScene("talvengale_case_edit", &CaseEditScene);
const bool kRoughness =
    tg::gui::RegisterScreenshotScene("talvengale_option_roughness", &RoughnessScene);
const bool kCondition =
    tg::gui::RegisterScreenshotScene("talvengale_option_condition", &ConditionScene);
const bool kFinished =
    tg::gui::RegisterScreenshotScene("talvengale_finished_project", &FinishedProjectScene);

}  // namespace

}  // namespace tg::cases
