// A grid of terrain samples as the maps contour it: rows of samples, each a
// position in metres round a centre with a value, and the extremes of a set
// of samples. The values only; the zone-record file that holds them is read
// in results/zone_record_file.h.
#pragma once

#include <vector>

namespace tg::gui {

// One sample: metres east (x) and north (y) of the centre, the value the
// zone map contours, and a fourth value carried along.
struct ZonePoint {
  double x = 0.0;
  double y = 0.0;
  double value = 0.0;
  double extra = 0.0;
};

// Per-component extremes of a set of samples, in the order x, y, value, extra.
struct ZoneBounds {
  double max[4] = {0.0, 0.0, 0.0, 0.0};
  double min[4] = {0.0, 0.0, 0.0, 0.0};
};

struct ZonePointSet {
  std::vector<ZonePoint> points;
  ZoneBounds bounds;
};

// The lowest and highest value of the grid samples that hold data (value above
// -99999.99); found is false when none does.
struct ZoneValueRange {
  bool found = false;
  double min = 0.0;
  double max = 0.0;
};
ZoneValueRange ValidZoneValueRange(const std::vector<ZonePointSet>& grid);

}  // namespace tg::gui
