/*
 * Derives the design-site map's extent and contour levels from one zone record, reading its grid
 * without changing it.
 */
#include "gui/foundation/core/drawdata/site_map_terrain.h"

#include "gui/foundation/core/drawdata/contours.h"

namespace tg::designsite {

MapExtent SiteMapExtent(const tg::gui::ZoneMapData& zone) {
  MapExtent extent;
  for (const tg::gui::ZonePointSet& row : zone.grid) {
    // Rows serve only to show that samples exist; the numbers come from grid_bounds, and a grid of
    // empty rows returns the default extent.
    if (row.points.empty()) continue;
    const tg::gui::ZoneBounds& b = zone.grid_bounds;
    extent = {true, b.min[0], b.max[0], b.min[1], b.max[1]};
    break;
  }
  return extent;
}

bool MakeSiteMapContourLevels(const tg::gui::ZoneMapData& zone, std::vector<double>& levels) {
  const tg::gui::ZoneValueRange heights = tg::gui::ValidZoneValueRange(zone.grid);
  const double lo = heights.found ? heights.min : 0.0;
  const double hi = heights.found ? heights.max : 0.0;
  if (tg::gui::MakeContourLevels(levels, kSiteMapContourStep, lo, hi) < 0) return false;
  // Replaced only after the levels are made, so the others stay multiples of 10.
  for (double& level : levels)
    if (level == 0.0) level = kSiteMapZeroLevel;
  return true;
}

}  // namespace tg::designsite
