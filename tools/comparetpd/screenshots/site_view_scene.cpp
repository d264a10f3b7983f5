// Screenshot scene of the comparison tool's site view: a cone-shaped hill
// round the site and a ratio file whose speed-up and deflection vary with
// the wind direction.
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "tools/comparetpd/CDlgSiteView.h"
#include "tools/comparetpd/tests/site_view_fixture.h"

namespace tg::comparetpd {
namespace {

QImage SiteViewScene() {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const std::string ratio = folder + "/3_Ratio.txt";
  const std::string map = folder + "/view-map.dat";

  gui::DesignWindSpeedResult table;
  for (int i = 0; i < kRatioDirections; ++i) {
    // Direction 0 gives Etv 1.35 and yaw 0; direction 4, at 90 degrees, gives Etv 1.0 and yaw 6.
    const double a = 22.5 * i * std::numbers::pi / 180.0;
    gui::DesignWsRow row;
    row.WINDDIR = 22.5 * i;
    row.Etv = 1.0 + 0.35 * std::cos(a) + 0.1 * std::sin(2 * a);
    row.yaw = 6.0 * std::sin(a);
    row.Ets = 1.0;
    table.rows.push_back(row);
  }
  WriteRatioFile(ratio, table);
  // The cone peaks at 85 m at (150, -100) and falls evenly to 5 m at 900 m from there; max() keeps
  // the ground beyond that flat instead of sinking. At the map centre, about 180 m from the peak,
  // the height is about 69 m.
  testing::WriteMap(map, [](double x, double y) {
    return 5.0 + 80.0 * std::max(0.0, 1.0 - std::hypot(x - 150.0, y + 100.0) / 900.0);
  });

  gui::DesignSite site;
  site.Index = 3;
  site.SiteName = "Hill";
  // The map centre lies at 35.001 N, 139.0 E, so the site is about 74 m north and 76 m east of it,
  // well inside the 1000 m the map reaches each way.
  site.Latitude = 35.0 + 0.1 / 60.0;
  site.Longitude = 139.0 + 0.05 / 60.0;
  site.Height = 12.5;
  site.ratio_file_type = 0;
  site.ratio_file = ratio;

  gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  CDlgSiteView dialog(&ui);
  dialog.SetSiteViewData(ratio, map, {site});
  dialog.resize(900, 640);
  dialog.show();
  gui::SettleWindows();
  return dialog.grab().toImage();
}

const bool kSiteViewSceneRegistered =
    gui::RegisterScreenshotScene("comparetpd_site_view", &SiteViewScene);

}  // namespace
}  // namespace tg::comparetpd
