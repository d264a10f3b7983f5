// Screenshot scene of the design-site view dialog: the sample project's
// SiteB.tpk shown among four sites over a terrain of two hills and a
// valley, as the create and edit dialogs show it beside themselves.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>

#include <fmt/format.h>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteView.h"

namespace tg::designsite {

namespace {

// 41 x 41 samples 200 m apart round SiteB (35° 40′ N, 139° 45′ E).
std::string WriteTerrain(const QString& folder) {
  // The centre is SiteB's position, and count and rows must match the 41 by 41 loops below.
  std::string text =
      "# CASEFILE_INFO_BEGIN\n# cent_lat = 35 40 0\n# cent_lon = 139 45 0\n"
      "# CASEFILE_INFO_END\n# TALVEN_ZONE_RECORD_BEGIN\ncount 41, rows 41\n";
  // A bell shape: h at the centre (cx, cy), about 0.37 h at distance r, and near 0 beyond 3 r.
  auto hill = [](double x, double y, double cx, double cy, double h, double r) {
    return h * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r));
  };
  for (int row = 0; row < 41; ++row) {
    for (int col = 0; col < 41; ++col) {
      // Column 0 lies at -4000, column 20 at the centre and column 40 at 4000.
      const double x = -4000.0 + 200.0 * col;
      const double y = -4000.0 + 200.0 * row;
      // The valley takes 1.5 from the base of 2.0, so the lowest ground is about 0.5 and stays
      // above zero.
      const double z = 2.0 + hill(x, y, 1500.0, 1800.0, 85.0, 1400.0) +
                       hill(x, y, -2200.0, -600.0, 55.0, 1100.0) -
                       hill(x, y, 600.0, -2400.0, 1.5, 900.0);
      text += fmt::format("{:.1f} {:.1f} {:.2f} 0\n", x, y, z);
    }
  }
  text += "# TALVEN_ZONE_RECORD_END\n";
  const std::string path = (folder + "/view-map.dat").toStdString();
  // The unnamed stream closes at the end of this statement, so the file is complete when its path
  // is returned.
  std::ofstream(path) << text;
  return path;
}

tg::gui::DesignSite Site(int number, const char* name, double lat, double lon, double height) {
  tg::gui::DesignSite s;
  s.Index = number;
  s.SiteName = name;
  s.Latitude = lat;
  s.Longitude = lon;
  s.Height = height;
  return s;
}

QImage DesignSiteViewScene() {
  // Removes its folder when the scene ends; declared first, it outlives the dialog that shows the
  // terrain.
  QTemporaryDir dir;
  const std::string zone = WriteTerrain(dir.path());
  const std::string siteB =
      std::string(TALVEN_SOURCE_DIR) + "/samples/project/Project/EtV/Sample/SiteB.tpk";
  std::vector<tg::gui::DesignSite> sites = {
      Site(1, "SiteA", 35.0 + 39.0 / 60 + 30.0 / 3600, 139.0 + 44.0 / 60 + 30.0 / 3600, 10.0),
      Site(2, "SiteB", 35.0 + 40.0 / 60, 139.0 + 45.0 / 60, 20.0),
      Site(3, "SiteC", 35.0 + 38.0 / 60, 139.0 + 43.0 / 60, 15.0),
      Site(4, "SiteD", 35.0 + 41.0 / 60 + 12.5 / 3600, 139.0 + 46.0 / 60, 12.5),
  };
  sites[1].ratio_file = siteB;

  tg::gui::ScriptedUiService ui;
  ui.SetUnexpectedCallHandler([](const std::string&) {});
  DesignSiteViewEnvironment env;
  env.ui = &ui;
  CDlgToolDesignSiteView dialog(env);
  // 1 is the zero-based index of SiteB, whose own Index is 2.
  dialog.SetDesignSiteViewSource(siteB, zone, sites, 1);
  // A modal run would wait for the user, and the grab below would not be reached.
  dialog.ShowModeless(nullptr);
  tg::gui::SettleWindows();
  return dialog.grab().toImage();
}

// Initialised at program start, which registers the scene under its name; the value itself is not
// read here.
const bool kDesignsiteScenesRegistered =
    tg::gui::RegisterScreenshotScene("designsite_view", &DesignSiteViewScene);

}  // namespace

}  // namespace tg::designsite
