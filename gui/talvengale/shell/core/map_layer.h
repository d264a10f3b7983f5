// The background coastline the application loads once at start-up: polylines
// in the map file's units, scaled to degrees by ScaleCoastline. The reader of
// the coastline file fills it.
#pragma once

#include <vector>

namespace tg::shell {

inline constexpr double kNoMapBound = -99999999.99;

struct MapPoint {
  double x = 0.0;
  double y = 0.0;
};

struct MapPolyline {
  std::vector<MapPoint> points;
};

struct MapLayer {
  std::vector<MapPolyline> polylines;
  double minX = kNoMapBound;
  double minY = kNoMapBound;
  double maxX = kNoMapBound;
  double maxY = kNoMapBound;
};

// Divides both coordinates of every point by 10000: the coastline file
// stores ten-thousandths.
void ScaleCoastline(MapLayer& layer);

}  // namespace tg::shell
