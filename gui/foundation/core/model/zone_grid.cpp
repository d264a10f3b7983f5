/*
 * Scans a grid of samples once and returns the lowest and highest value among those holding data.
 */
#include "gui/foundation/core/model/zone_grid.h"

namespace tg::gui {

ZoneValueRange ValidZoneValueRange(const std::vector<ZonePointSet>& grid) {
  ZoneValueRange range;
  for (const auto& row : grid)
    for (const auto& p : row.points) {
      // Negated, so NaN, which fails the comparison, is skipped too.
      if (!(p.value > -99999.99)) continue;
      if (!range.found || p.value < range.min) range.min = p.value;
      if (!range.found || p.value > range.max) range.max = p.value;
      range.found = true;
    }
  return range;
}

}  // namespace tg::gui
