// Screenshot scenes of the design-site dialogs: the create dialog with a
// sibling project's case taken over, the site-list dialog in edit mode and
// the site dialog with its ratio table.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <fstream>
#include <iterator>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteCreate.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteEdit.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteRatio.h"
#include "gui/talvengale/designsite/core/site_list_files.h"
#include "gui/talvengale/designsite/core/site_list_rules.h"

namespace tg::designsite {

namespace {

// The path starts from the source directory fixed at compile time, so the scenes read the sample
// out of the source tree when they run.
const std::string kSampleTpk =
    std::string(TALVEN_SOURCE_DIR) + "/samples/project/Project/EtV/Sample/SiteB.tpk";

// Creates every missing folder above the file, so callers prepare none. The path needs a '/':
// without one, rfind gives npos, substr returns the whole path and a folder with the file's name
// would be made.
void Write(const std::string& path, const std::string& text) {
  QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // dialog reads it.
  std::ofstream(path) << text;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  // A file that cannot be opened gives an end iterator at once and so reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sibling project whose case "Bay" lists Pier, SiteB and Tower, each with
// the sample's result file; its project file.
std::string WriteSibling(const std::string& folder) {
  // The wind-speed group stays open here: the loop appends the three sites of 'Bay' and the last
  // write of this text adds the closing slash. SiteNum = 3 has to match the number of labels.
  std::string env =
      "=== TALVEN Volt Environment File === version 3\n&General_Parameters\n"
      "ProjectLabel = 'Harbour'\n/\n&Design_Wind_Speed_Tree\nDesignWSNum = 2\n"
      "DesignWS(1)%Label = 'Bay'\nDesignWS(1)%SiteNum = 3\nDesignWS(2)%Label = 'Hill'\n"
      "DesignWS(2)%SiteNum = 1\nDesignWS(2)%Site(1)%Label = 'Summit'\n";
  const char* labels[3] = {"Pier", "SiteB", "Tower"};
  for (int i = 0; i < 3; ++i) {
    env += "DesignWS(1)%Site(" + std::to_string(i + 1) + ")%Label = '" + labels[i] + "'\n";
    // Degrees, minutes and seconds: the sites lie at 35 39 12.5, 35 40 12.5 and 35 41 12.5, with
    // longitude seconds 0, 10 and 20 and heights 10, 15 and 20.
    env += "DesignWS(1)%Site(" + std::to_string(i + 1) + ")%Lat = '35 " + std::to_string(39 + i) +
           " 12.5'\n";
    env += "DesignWS(1)%Site(" + std::to_string(i + 1) + ")%Lon = '139 45 " +
           std::to_string(10 * i) + "'\n";
    env += "DesignWS(1)%Site(" + std::to_string(i + 1) +
           ")%Height = " + std::to_string(10 + 5 * i) + "\n";
    Write(SiblingResultPath(folder + "Harbour.twk", "Bay", labels[i]), ReadAll(kSampleTpk));
  }
  Write(folder + "Harbour.twk", env + "/\n");
  Write(folder + "talven.tvi", "&nml_casefile\nflat_roughness = 0.05\n/\n");
  return folder + "Harbour.twk";
}

// The environment keeps a pointer to `ui`, which must therefore outlive the dialog, while the
// project folder is copied into the lambda. The empty handler lets service calls that a scene did
// not script pass without a report.
SiteDialogEnvironment Environment(tg::gui::ScriptedUiService& ui, const std::string& project) {
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  SiteDialogEnvironment env;
  env.ui = &ui;
  env.view.ui = &ui;
  env.roughnessTable = {{"I", 0.1, 0.005}, {"II", 0.15, 0.05}};
  env.projectFolder = [project] { return project; };
  return env;
}

QImage CreateDialogScene() {
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString() + "/";
  const std::string project = root + "Bridge study/";
  QDir().mkpath(QString::fromStdString(project + "Library/WS_Ratio"));
  const std::string twk = WriteSibling(root + "Peak projects/Harbour/");
  tg::gui::ScriptedUiService ui;
  // The answers are queued in the order the dialogs ask: the project file for OnBrowseProject,
  // then the list path for OnBrowseSiteList.
  ui.ExpectFileDialog(twk);
  ui.ExpectFileDialog(project + "Library/WS_Ratio/Harbour sites.tvi");
  CDlgToolDesignSiteCreate dialog(Environment(ui, project));
  dialog.OnInitDialog();
  dialog.show();
  dialog.OnBrowseProject();
  auto* tree = dialog.findChild<QTreeWidget*>("1020");
  // Works only after the project has been browsed, since it relies on a first top-level item with
  // a child. OnAddFromTree then acts on this current item.
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  dialog.OnAddFromTree();
  dialog.OnBrowseSiteList();
  auto* sites = dialog.findChild<QTreeWidget*>("1023");
  SelectRow(sites, 1);
  dialog.UpdateButtons();
  tg::gui::SettleWindows();
  // The image is taken while the folder, service and dialog still exist. The dialog is declared
  // last and so is destroyed first, before the service it points to.
  return dialog.grab().toImage();
}

QImage EditDialogScene() {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/Library/WS_Ratio/";
  std::vector<tg::gui::CaseData> lists(2);
  lists[0].DesignSite_list_file = folder + "Harbour sites.tvi";
  lists[1].DesignSite_list_file = folder + "Ridge.tvi";
  const char* names[4] = {"Pier", "SiteB", "Tower", "Gate"};
  for (int i = 0; i < 4; ++i) {
    tg::gui::DesignSite s;
    s.SiteName = names[i];
    // Minutes and seconds become degrees: for i = 0, 35 + 39/60 + 12.5/3600 = 35.65347.
    s.Latitude = 35.0 + (39 + i) / 60.0 + 12.5 / 3600.0;
    s.Longitude = 139.75 + i * 0.01;
    s.Height = 10.0 + 2.5 * i;
    s.ratio_file_type = 0;
    s.ratio_file = SiteFolderOf(lists[0].DesignSite_list_file) + names[i] + "_ratio.txt";
    s.DesignWs.rows = DefaultDirectionRows();
    for (auto& r : s.DesignWs.rows) {
      r.Etv = 1.0 + 0.05 * i;
      r.yaw = 1.5;
      r.Ets = 0.5;
    }
    lists[0].Sites.push_back(s);
  }
  // The lists must be on disk before the dialog starts, because it is given only a folder and a
  // file name, not the sites themselves.
  SaveEditedSiteLists(lists, folder);
  tg::gui::ScriptedUiService ui;
  CDlgToolDesignSiteEdit dialog(Environment(ui, dir.path().toStdString() + "/"));
  dialog.SetSiteListFolder(folder);
  dialog.SetSiteListPath("Harbour sites.tvi");
  dialog.OnInitDialog();
  dialog.show();
  SelectRow(dialog.findChild<QTreeWidget*>("1023"), 2);
  dialog.UpdateButtons();
  tg::gui::SettleWindows();
  return dialog.grab().toImage();
}

QImage SiteDialogScene() {
  tg::gui::ScriptedUiService ui;
  CDlgToolDesignSiteRatio dialog(ui);
  dialog.site.SiteName = "Pier";
  dialog.site.Latitude = 35.0 + 39.0 / 60 + 12.5 / 3600;
  dialog.site.Longitude = 139.75;
  dialog.site.Height = 12.5;
  dialog.site.DesignWs.rows = DefaultDirectionRows();
  for (std::size_t k = 0; k < dialog.site.DesignWs.rows.size(); ++k) {
    auto& r = dialog.site.DesignWs.rows[k];
    // Skipping the row leaves it as DefaultDirectionRows made it.
    if (k == 5) continue;  // one direction not yet set
    r.Etv = 0.9 + 0.02 * static_cast<double>(k);
    // The remainder is taken before the cast, so the subtraction runs in double and can go below
    // zero: the yaw cycles through -3, -1.5, 0, 1.5 and 3.
    r.yaw = static_cast<double>(k % 5) * 1.5 - 3.0;
    r.Ets = 0.55;
  }
  dialog.titleSuffix = "Edit site";
  dialog.OnInitDialog();
  dialog.show();
  tg::gui::SettleWindows();
  return dialog.grab().toImage();
}

// Initializing this constant is what registers the scenes. The && chain stops at the first
// registration that returns false, leaving the later ones out.
const bool kSiteDialogScenesRegistered =
    tg::gui::RegisterScreenshotScene("designsite_create", &CreateDialogScene) &&
    tg::gui::RegisterScreenshotScene("designsite_edit", &EditDialogScene) &&
    tg::gui::RegisterScreenshotScene("designsite_site", &SiteDialogScene);

}  // namespace

}  // namespace tg::designsite
