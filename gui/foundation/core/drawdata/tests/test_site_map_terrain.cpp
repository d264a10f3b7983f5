// The site map's extent and contour levels from a zone map.
#include <gtest/gtest.h>

#include "gui/foundation/core/drawdata/site_map_terrain.h"

namespace tg::designsite {
namespace {

using tg::gui::ZoneMapData;

// One row of samples at the given heights, 100 m apart, with its bounds.
ZoneMapData Row(const std::vector<double>& heights) {
  ZoneMapData zone;
  zone.grid.emplace_back();
  for (std::size_t i = 0; i < heights.size(); ++i)
    zone.grid[0].points.push_back({100.0 * static_cast<double>(i), -50.0, heights[i], 0.0});
  zone.grid_bounds.min[0] = 0.0;
  zone.grid_bounds.max[0] = 100.0 * static_cast<double>(heights.size() - 1);
  zone.grid_bounds.min[1] = zone.grid_bounds.max[1] = -50.0;
  return zone;
}

TEST(MakeSiteMapContourLevels, EveryTenMetresWithZeroMovedUp) {
  const struct {
    const char* name;
    std::vector<double> heights;
    std::vector<double> levels;
  } cases[] = {
      // Both ends truncated toward zero; 0 becomes 0.001.
      {"3.2 to 47.9", {3.2, 20.0, 47.9}, {0.001, 10.0, 20.0, 30.0, 40.0}},
      {"-15 to 25", {-15.0, 25.0}, {-10.0, 0.001, 10.0, 20.0}},
      // Samples without data take no part.
      {"no-data sample", {-99999.99, 12.0, 31.0}, {10.0, 20.0, 30.0}},
      {"all without data", {-99999.99}, {0.001}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> levels{99.0};
    EXPECT_TRUE(MakeSiteMapContourLevels(Row(c.heights), levels));
    EXPECT_EQ(levels, c.levels);
  }
  std::vector<double> levels;
  EXPECT_TRUE(MakeSiteMapContourLevels(ZoneMapData{}, levels));
  EXPECT_EQ(levels, std::vector<double>{0.001});
  // Heights a million metres apart would make 100 000 levels: refused.
  EXPECT_FALSE(MakeSiteMapContourLevels(Row({0.0, 1e6}), levels));
  EXPECT_TRUE(levels.empty());
}

TEST(SiteMapExtent, GridSamplesOrNone) {
  const MapExtent e = SiteMapExtent(Row({1.0, 2.0, 3.0}));
  EXPECT_TRUE(e.hasSamples);
  EXPECT_EQ(e.xMin, 0.0);
  EXPECT_EQ(e.xMax, 200.0);
  EXPECT_EQ(e.yMax, -50.0);
  EXPECT_FALSE(SiteMapExtent(ZoneMapData{}).hasSamples);
}

}  // namespace
}  // namespace tg::designsite
