// Screenshot scenes of the map windows: the sample project after a run of the
// real engines (prepared by samples/run_chain.py into the build tree's
// map_sample folder), opened in the main window with its best-track map and
// its zone map.
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/core/project/project_file.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/docview/ResultFrame.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/PartRegistration.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/shell/screenshots/scene_app.h"
#include "gui/talvengale/views/map/RegisterMapViews.h"

namespace tg::views {

namespace {

// The sample after `samples/prepare_map_sample.py` has run the engines on it.
const std::string kProjectPath = std::string(TALVEN_MAP_SAMPLE_DIR) + "/project/Sample.tgp";

QImage SampleMapScene(int kind) {
  const std::string& projectPath = kProjectPath;
  tg::shell::SceneApp scene;
  tg::shell::CTalvenGaleApp& app = scene.app();
  RegisterMapViews(app);
  app.InitInstance({});
  tg::shell::CMainFrame* frame = app.mainFrame();

  tg::gui::ProjectData project;
  tg::gui::ProjectSettings settings;
  if (!tg::gui::OpenProject(projectPath, project, settings, {})) return {};
  app.session().SetCurrentProject(project);
  frame->setWindowTitle("TALVEN Gale - Sample");
  frame->resize(1100, 760);
  frame->show();
  if (tg::docview::ResultDocument* document = app.views().OpenCaseView(kind, "Sample")) {
    if (!document->frames().empty()) document->frames().front()->showMaximized();
  }
  tg::gui::SettleWindows();
  const QImage image = frame->grab().toImage();
  frame->close();
  return image;
}

QImage BestTrackMapScene() { return SampleMapScene(kBestTrackMapKind); }
QImage ZoneMapScene() { return SampleMapScene(kZoneMapKind); }

// The map scenes exist only once the sample has been prepared, so that the
// scenes of a fresh build all draw.
bool RegisterMapScenes() {
  if (!QFileInfo::exists(QString::fromStdString(kProjectPath))) return false;
  tg::gui::RegisterScreenshotScene("talvengale_best_track_map", &BestTrackMapScene);
  tg::gui::RegisterScreenshotScene("talvengale_zone_map", &ZoneMapScene);
  return true;
}

const bool kMapScenesRegistered = RegisterMapScenes();

}  // namespace

}  // namespace tg::views
