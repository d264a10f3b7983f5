// Fixture files of the site view: a ratio file of 16 directions and
// zone-record maps of 21 x 21 samples 100 m apart round 35.001 N, 139.0 E.
#pragma once

#include <fstream>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "gui/foundation/core/model/design_wind_speed_result.h"
#include "tools/comparetpd/compare_result.h"

namespace tg::comparetpd::testing {

// A ratio file at `path` with 16 directions of `etv` and `yaw`.
inline void WriteRatio(const std::string& path, double etv, double yaw) {
  gui::DesignWindSpeedResult table;
  for (int i = 0; i < kRatioDirections; ++i) {
    gui::DesignWsRow row;
    row.WINDDIR = 22.5 * i;
    row.Etv = etv;
    row.yaw = yaw;
    row.Ets = 1.0;
    table.rows.push_back(row);
  }
  WriteRatioFile(path, table);
}

// A map at `path` whose height at (x, y) metres is `height`; x and y run
// from -1000 to 1000.
inline void WriteMap(const std::string& path, const std::function<double(double, double)>& height) {
  std::string text =
      "# CASEFILE_INFO_BEGIN\n# cent_lat = 35 0 3.6\n# cent_lon = 139 0 0\n# CASEFILE_INFO_END\n"
      "# TALVEN_ZONE_RECORD_BEGIN\ncount 21, rows 21\n";
  for (int row = 0; row < 21; ++row)
    for (int col = 0; col < 21; ++col) {
      const double x = -1000.0 + 100.0 * col, y = -1000.0 + 100.0 * row;
      text += fmt::format("{:.1f} {:.1f} {:.3f} 0\n", x, y, height(x, y));
    }
  text += "# TALVEN_ZONE_RECORD_END\n";
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace tg::comparetpd::testing
