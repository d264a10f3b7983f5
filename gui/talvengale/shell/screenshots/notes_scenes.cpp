// Screenshot scenes of what TalvenGale tells about a case's files, on a copy
// of the project named by TALVEN_SCREENSHOT_PROJECT (a project made through
// the program's dialogs, as talvengale_sample leaves it), else of the sample
// project: a design site that runs without speed-up ratios in the
// topographic-multiplier table; control files that disagree with the case at
// Run > Start (the information file's period changed, Gale5.tvi short of a
// site), with the tests' stand-in engines; a zone map made round another
// point. Each scene prints the output pane's lines to the standard output.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QToolTip>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/typhoon_db_info_file.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/docview/ResultFrame.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/COutputList.h"
#include "gui/talvengale/shell/COutputWnd.h"
#include "gui/talvengale/shell/CProjectView.h"
#include "gui/talvengale/shell/PartRegistration.h"
#include "gui/talvengale/shell/ProjectLifecycle.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/shell/RunControl.h"
#include "gui/talvengale/shell/screenshots/scene_app.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
// Replaces the first `from` in the file; false when it is not there.
bool Replace(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = ReadText(path);
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  WriteText(path, text);
  return true;
}

// The project to show, copied into `dir`: its project file.
std::string CopyProject(const QTemporaryDir& dir) {
  std::string source = qEnvironmentVariable("TALVEN_SCREENSHOT_PROJECT").toStdString();
  if (source.empty()) source = std::string(TALVEN_SAMPLES_DIR) + "/project/Sample.tgp";
  const fs::path from = fs::path(source).parent_path();
  const fs::path to = fs::path(dir.path().toStdString()) / "project";
  fs::copy(from, to, fs::copy_options::recursive);
  return (to / fs::path(source).filename()).string();
}

// A program folder with the stand-in engines and the shipped roughness table.
std::string FakeProgramFolder(const QTemporaryDir& dir) {
  const std::string bin = dir.path().toStdString() + "/bin/";
  fs::create_directories(bin + "COMMON");
  for (const char* name : {"Gale2", "Gale3", "GaleGround", "Gale5", "GaleWsr", "TSB_WCD"})
    fs::copy_file(TALVEN_FAKE_ENGINE, bin + "COMMON/" + name);
  fs::copy_file(std::string(TALVEN_BIN_DIR) + "/FlatRoughnessTable.ini",
                bin + "FlatRoughnessTable.ini");
  return bin;
}

void PrintOutput(const char* scene, CMainFrame& frame) {
  std::printf("--- %s: output pane ---\n", scene);
  const COutputList* list = frame.outputPane()->list();
  for (int i = 0; i < list->count(); ++i)
    std::printf("%s\n", list->item(i)->text().toUtf8().constData());
}

// The sample has not run Gale2: an empty closest-approach list stands in for
// its run, so that the case views can open.
void EnsureClosestApproachList(const std::string& caseFolder) {
  if (fs::exists(caseFolder + "y2out/y2out101")) return;
  fs::create_directories(caseFolder + "y2out");
  WriteText(caseFolder + "y2out/y2out101", "header\n");
}

void SelectFirstCase(CTalvenGaleApp& app) {
  if (tg::gui::ProjectData* open = app.session().GetCurrentProject();
      open && !open->TyphoonCases.empty())
    app.projectView()->tree()->setCurrentItem(
        app.projectView()->CaseItem(open->TyphoonCases.front()));
  app.mainFrame()->UpdateCommandUi();
}

QImage Finish(CTalvenGaleApp& app, const char* scene) {
  CMainFrame& frame = *app.mainFrame();
  if (QMdiSubWindow* shown = frame.mdiArea()->activeSubWindow()) shown->showMaximized();
  // The output pane tall enough for the lines the scene is about, from its top.
  frame.resizeDocks({frame.outputPane()}, {260}, Qt::Vertical);
  frame.outputPane()->list()->scrollToTop();
  tg::gui::SettleWindows();
  PrintOutput(scene, frame);
  const QImage image = frame.grab().toImage();
  app.views().CloseResultDocuments();
  frame.close();
  return image;
}

// The first case's last design site runs without speed-up ratios.
QImage NoRatioSiteScene() {
  QTemporaryDir dir;
  const std::string project = CopyProject(dir);
  SceneApp scene;
  CTalvenGaleApp& app = scene.app();
  RegisterParts(app);
  app.InitInstance({});
  app.mainFrame()->resize(1280, 800);
  app.mainFrame()->show();
  if (!app.lifecycle().OpenProjectPath(project) ||
      app.session().GetCurrentProject()->TyphoonCases.empty())
    return {};
  const tg::gui::CaseData c = app.session().GetCurrentProject()->TyphoonCases.front();
  const std::string folder =
      tg::gui::GetTyphoonCaseRoot(app.session().GetCurrentProject()) + c.CaseName + "/";
  app.lifecycle().CloseProject();
  const std::string last = "Site(" + std::to_string(c.Sites.size()) + ").";
  std::string gale5 = ReadText(folder + "Gale5.tvi");
  std::istringstream lines(gale5);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(last + "ratio_file_type", 0) == 0)
      line = last + "ratio_file_type = -1";
    else if (line.rfind(last + "ratio_file ", 0) == 0)
      line = last + "ratio_file = ''";
    out += line + "\n";
  }
  WriteText(folder + "Gale5.tvi", out);
  if (!fs::exists(folder + "DrawData_PredWS.dat")) {
    std::vector<tg::gui::YmaxResult> rows(c.Sites.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rows[i].CaseName = c.Sites[i].SiteName;
      rows[i].EtV = rows[i].EtV_d = i + 1 < rows.size() ? 1.1 : 0.0;
    }
    tg::gui::WritePredWsDrawData(folder + "DrawData_PredWS.dat", rows);
  }
  EnsureClosestApproachList(folder);
  for (const tg::gui::DesignSite& s : c.Sites)
    if (!fs::exists(folder + s.SiteName + "_result_ymxV.txt"))
      WriteText(folder + s.SiteName + "_result_ymxV.txt", "x\n");
  app.lifecycle().OpenProjectPath(project);
  SelectFirstCase(app);
  app.mainFrame()->action(ID_VIEW_TOPOGRAPHIC_MULTIPLIER)->trigger();
  return Finish(app, "no ratio site");
}

// The information file's period changed to 1971-2000 and Gale5.tvi short
// of the last site, then Run > Start on the stand-in engines.
QImage StaleControlsScene() {
  QTemporaryDir dir;
  const std::string project = CopyProject(dir);
  SceneApp scene(QString::fromStdString(FakeProgramFolder(dir)));
  CTalvenGaleApp& app = scene.app();
  RegisterParts(app);
  app.InitInstance({});
  app.mainFrame()->resize(1280, 800);
  app.mainFrame()->show();
  if (!app.lifecycle().OpenProjectPath(project) ||
      app.session().GetCurrentProject()->TyphoonCases.empty())
    return {};
  tg::gui::ProjectData* open = app.session().GetCurrentProject();
  tg::gui::CaseData c = open->TyphoonCases.front();
  const std::string folder = tg::gui::GetTyphoonCaseRoot(open) + c.CaseName + "/";
  // The sample ships Gale5.tvi alone: the rest as a save of the case writes it.
  if (!fs::exists(folder + "Gale2.tvi"))
    tg::gui::CreateCaseFolders(c, *open, tg::gui::kCreateChainControls, scene.ui());
  app.lifecycle().CloseProject();
  tg::gui::TyphoonDbInfo db;
  if (tg::gui::ReadTyphoonDbInfo(c.DB_information_file, db)) {
    db.Period_Beginning = 1971;
    db.Period_End = 2000;
    tg::gui::WriteTyphoonDbInfo(c.DB_information_file, db);
  }
  const std::string n = std::to_string(c.Sites.size());
  Replace(folder + "Gale5.tvi", "n_site = " + n, "n_site = " + std::to_string(c.Sites.size() - 1));
  app.lifecycle().OpenProjectPath(project);
  PrintOutput("stale controls, at open", *app.mainFrame());
  SelectFirstCase(app);
  scene.ui().ExpectMessage(tg::gui::MessageAnswer::Yes);
  app.mainFrame()->OnCommand(ID_RUN_START);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 60000 &&
         (app.session().isRunning() || app.runControl()->progressDialog() ||
          app.session().GetCurrentProject()->RunState != tg::gui::kRunIdle)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  return Finish(app, "stale controls, after Run > Start");
}

// The zone map's centre 1'56.84" (3.6 km) north of the base point.
QImage ForeignZoneMapScene() {
  QTemporaryDir dir;
  const std::string project = CopyProject(dir);
  SceneApp scene;
  CTalvenGaleApp& app = scene.app();
  RegisterParts(app);
  app.InitInstance({});
  app.mainFrame()->resize(1280, 800);
  app.mainFrame()->show();
  if (!app.lifecycle().OpenProjectPath(project) ||
      app.session().GetCurrentProject()->TyphoonCases.empty())
    return {};
  const tg::gui::CaseData c = app.session().GetCurrentProject()->TyphoonCases.front();
  const std::string map = tg::gui::GetTyphoonCaseRoot(app.session().GetCurrentProject()) +
                          c.CaseName + "/#SiteData/view-map.dat";
  if (!fs::exists(map))
    WriteText(map, ReadText(std::string(TALVEN_SAMPLES_DIR) +
                            "/project/Project/EtV/Sample/#SiteData/view-map.dat"));
  Replace(map, "# cent_lat = 35 39 29.1572", "# cent_lat = 35 41 26");
  EnsureClosestApproachList(tg::gui::GetTyphoonCaseRoot(app.session().GetCurrentProject()) +
                            c.CaseName + "/");
  SelectFirstCase(app);
  app.mainFrame()->action(ID_VIEW_PREDICTION_SITES)->trigger();
  return Finish(app, "zone map");
}

// The View menu of the same case with site B's annual maxima gone: the
// disabled topographic-multiplier item's tooltip names the missing file.
QImage DisabledViewTooltipScene() {
  QTemporaryDir dir;
  const std::string project = CopyProject(dir);
  SceneApp scene;
  CTalvenGaleApp& app = scene.app();
  RegisterParts(app);
  app.InitInstance({});
  CMainFrame& frame = *app.mainFrame();
  frame.resize(1000, 640);
  frame.show();
  if (!app.lifecycle().OpenProjectPath(project) ||
      app.session().GetCurrentProject()->TyphoonCases.empty())
    return {};
  const tg::gui::CaseData& c = app.session().GetCurrentProject()->TyphoonCases.front();
  const std::string folder =
      tg::gui::GetTyphoonCaseRoot(app.session().GetCurrentProject()) + c.CaseName + "/";
  EnsureClosestApproachList(folder);
  for (const tg::gui::DesignSite& s : c.Sites)
    WriteText(folder + s.SiteName + "_result_ymxV.txt", "x\n");
  if (c.Sites.size() > 1) fs::remove(folder + c.Sites[1].SiteName + "_result_ymxV.txt");
  SelectFirstCase(app);
  tg::gui::SettleWindows();  // the menus are rebuilt once the project is shown
  QPointer<QMenu> view;
  for (QAction* top : frame.menuBar()->actions())
    if (top->menu() && top->text().remove('&') == "View") view = top->menu();
  if (!view) return {};
  const QRect bar = frame.menuBar()->actionGeometry(view->menuAction());
  view->popup(frame.menuBar()->mapToGlobal(bar.bottomLeft()));
  tg::gui::SettleWindows();
  if (!view) return {};
  QAction* topo = frame.action(ID_VIEW_TOPOGRAPHIC_MULTIPLIER);
  const QRect item = view->actionGeometry(topo);
  QToolTip::showText(view->mapToGlobal(item.center()), topo->toolTip(), view);
  tg::gui::SettleWindows();
  if (!view) return {};
  std::printf("--- disabled view: tooltip ---\n%s\n", topo->toolTip().toUtf8().constData());
  const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(
      QRect(frame.geometry().topLeft(), QSize(1000, 640)).united(view->geometry()));
  view->close();
  frame.close();
  return image;
}

const bool kNoRatio =
    tg::gui::RegisterScreenshotScene("talvengale_notes_no_ratio_site", &NoRatioSiteScene);
const bool kStale =
    tg::gui::RegisterScreenshotScene("talvengale_notes_stale_controls", &StaleControlsScene);
const bool kTooltip = tg::gui::RegisterScreenshotScene("talvengale_notes_disabled_view_tooltip",
                                                       &DisabledViewTooltipScene);
const bool kZone =
    tg::gui::RegisterScreenshotScene("talvengale_notes_zone_map", &ForeignZoneMapScene);

}  // namespace
}  // namespace tg::shell
