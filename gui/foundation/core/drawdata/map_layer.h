// Map layers: polylines such as the coastline that the best-track map draws
// as grey land, the coastline file japan.con they are read from, their
// bounds, and their conversion from longitude/latitude into metres round a
// centre.
//
// japan.con is text, a sequence of blocks. A header line holds the value in
// columns 1-10, the point count n in columns 11-15 and an optional id in
// columns 16-20; then ceil(n / 4) data lines hold four points each, x in
// columns 20k+1 to 20k+10 and y in 20k+11 to 20k+20 (k = 0-3): longitude and
// latitude in 1/10000 degree. A line of 1 to 14 characters ends the file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gui/foundation/core/kit/read_notes.h"

namespace tg::gui {

// The value of a bound that no point has set.
inline constexpr double kNoMapBound = -99999999.99;

struct MapPoint {
  double x = 0.0;
  double y = 0.0;
};

struct MapPolyline {
  std::vector<MapPoint> points;
  int id = 0;                  // from the header line
  double value = -99999.99;    // from the header line
  int kind = -1;               // index of the value in the reader's table; -1 unclassified
  int visible = 1;             // carried along
  uint32_t colour = 0x808080;  // carried along (red in the low byte)
  std::string label;           // the header line as read
  double minX = kNoMapBound;
  double minY = kNoMapBound;
  double maxX = kNoMapBound;
  double maxY = kNoMapBound;
};

struct MapLayer {
  std::vector<MapPolyline> polylines;
  double minX = kNoMapBound;
  double minY = kNoMapBound;
  double maxX = kNoMapBound;
  double maxY = kNoMapBound;
};

// The values the reader classifies polylines by: a polyline's kind is the
// index of the first entry whose value equals its value exactly.
using MapValueTable = std::vector<std::pair<double, std::string>>;

// Reads a coastline file into `layer` (emptied first), keeping the numbers as
// read (1/10000 degree), then classifies by `values` and updates the bounds.
// Numbers that do not parse read 0. A block cut short keeps (0, 0) for the
// points no line supplied and is kept; a header with a count of 0 or less, or
// a line of 1-14 characters, ends the reading. A count larger than the lines
// left in the file can fill is cut to what they can hold, with a note. False
// only when the file cannot be opened.
bool ReadCoastlineFile(const std::string& path, MapLayer& layer, const MapValueTable& values = {},
                       ReadNotes* notes = nullptr);

// Recomputes every polyline's bounds, then the layer's (kNoMapBound where
// there are no points).
void UpdateLayerBounds(MapLayer& layer);

// `source` (longitude x, latitude y, degrees) as metres east (x) and north
// (y) of the centre on reference ellipsoid `ellipsoid` (see
// LatLonToLocalXY), into `destination` with its bounds updated. No point is
// removed; the source is not changed.
void ProjectLayerToLocalXY(const MapLayer& source, MapLayer& destination, int ellipsoid,
                           double centreLatitude, double centreLongitude);

}  // namespace tg::gui
