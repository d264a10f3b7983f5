// Screenshot scenes of the comparison tool's dialogs: the main dialog with an
// imported comparison of four prediction sites, the site dialog adding a
// site, the detail dialog and the project's case list.
#include <QAbstractButton>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/project/project_file.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "tools/comparetpd/CCompareTPDDlg.h"
#include "tools/comparetpd/CDlgDetail.h"
#include "tools/comparetpd/CDlgEditSite.h"
#include "tools/comparetpd/CDlgSelTGCase.h"
#include "tools/comparetpd/compare_control_file.h"

namespace tg::comparetpd {
namespace {

// The service is static so that it outlives each dialog it is handed to. The scenes using it share
// one object, and the empty handler lets a scene go on when a dialog makes a call nobody scripted.
gui::ScriptedUiService& QuietUi() {
  static gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  return ui;
}

// Events are settled between showing and grabbing so that layout and painting are done. The
// returned image does not depend on the window, which the caller destroys right after.
QImage Grab(QWidget& window) {
  window.show();
  gui::SettleWindows();
  return window.grab().toImage();
}

// Fills the dialog through its own import: a control file is written, the scripted file dialog
// answers with its path, and the import button is clicked. The temporary folder is declared before
// the dialog and so is removed only after the dialog is gone.
QImage MainDialogScene() {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  CompareSettings s;
  s.basicFolder = folder;
  s.outputFolder = folder;
  s.description = "run1";
  s.extract_height_ref = 50.0;
  s.extract_height_pred = 10.0;
  s.referenceSite = {"Tokyo", 35.0 + 41.0 / 60 + 22.5 / 3600, 139.0 + 45.0 / 60};
  s.predictionSites = {{"Harbour", 35.62, 139.79},
                       {"Hill", 35.7, 139.775},
                       {"地点3", 35.65, 139.7},
                       {"West", -35.5, -139.25}};
  WriteCompareControlFile(folder + "CompareTPD.tvi", s);

  gui::ScriptedUiService& ui = QuietUi();
  // Has to be queued before the click, because click() runs the import before it returns.
  ui.ExpectFileDialog(folder + "CompareTPD.tvi");
  CCompareTPDDlg dialog({}, QString::fromStdString(folder), QString::fromStdString(folder), &ui);
  dialog.findChild<QAbstractButton*>(QStringLiteral("1007"))->click();
  auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("1121"));
  list->setCurrentItem(list->topLevelItem(1));
  return Grab(dialog);
}

QImage SiteDialogScene() {
  CDlgEditSite dialog(QuietUi());
  dialog.m_SiteName = "Hill";
  dialog.m_Latitude = 35.0 + 41.0 / 60 + 22.5 / 3600;
  // 12.346 seconds uses all three decimals of the site dialog, so nothing is lost to rounding.
  dialog.m_Longitude = 139.0 + 46.0 / 60 + 12.346 / 3600;
  dialog.m_SubTitle = "Add site";
  dialog.OnInitDialog();
  return Grab(dialog);
}

QImage DetailDialogScene() {
  CDlgDetail dialog;
  // The other switch keeps its default of true, so the picture has one switch in each state.
  dialog.m_Settings.is_df_pred = false;
  dialog.OnInitDialog();
  return Grab(dialog);
}

QImage CaseListScene() {
  QTemporaryDir dir;
  const std::string project = dir.path().toStdString() + "/Sample.tgp";
  gui::ProjectData data;
  for (const char* name : {"Sample", "Coast-2", "台風ケース"})
    data.TyphoonCases.emplace_back().CaseName = name;
  data.OffshoreCases.emplace_back().CaseName = "Offshore";
  gui::WriteProjectFile(project, data);
  CDlgSelTGCase dialog(QuietUi());
  dialog.m_ProjectFile = project;
  dialog.OnInitDialog();
  dialog.findChild<QListWidget*>(QStringLiteral("1121"))->setCurrentRow(1);
  return Grab(dialog);
}

// Exists for its initializer, which registers the scenes during static initialization. The &&
// chain stops at the first registration that returns false and leaves the later ones out.
const bool kMainDialogScenesRegistered =
    gui::RegisterScreenshotScene("comparetpd_main_dialog", &MainDialogScene) &&
    gui::RegisterScreenshotScene("comparetpd_site_dialog", &SiteDialogScene) &&
    gui::RegisterScreenshotScene("comparetpd_detail_dialog", &DetailDialogScene) &&
    gui::RegisterScreenshotScene("comparetpd_case_list", &CaseListScene);

}  // namespace
}  // namespace tg::comparetpd
