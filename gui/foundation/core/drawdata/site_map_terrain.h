// What the design-site map takes from a zone-record file: the extent of its
// terrain samples and the levels of its contour lines.
#pragma once

#include <vector>

#include "gui/foundation/core/drawdata/design_site_layout.h"
#include "gui/foundation/core/results/zone_record_file.h"

namespace tg::designsite {

// The contour spacing of the site map, metres.
inline constexpr double kSiteMapContourStep = 10.0;
// A level of exactly 0 m is traced this high instead, metres.
inline constexpr double kSiteMapZeroLevel = 0.001;

// The x and y extent of the grid samples, when the grid holds a row of them.
MapExtent SiteMapExtent(const tg::gui::ZoneMapData& zone);

// The levels every 10 m from the lowest to the highest sample height, both
// ends truncated toward zero to a multiple of 10 (3.2 to 47.9 m gives 0, 10,
// 20, 30, 40; -15 to 25 m gives -10, 0, 10, 20), with 0 replaced by 0.001.
// Samples marked as holding no data take no part; a grid without data gives
// the one level 0.001. False, with no levels, when the heights give too many
// levels or are not finite.
bool MakeSiteMapContourLevels(const tg::gui::ZoneMapData& zone, std::vector<double>& levels);

}  // namespace tg::designsite
