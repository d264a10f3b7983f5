// The design-site page's integer layout and its axis records.
#include <gtest/gtest.h>

#include "gui/foundation/core/drawdata/design_site_layout.h"

namespace tg::designsite {
namespace {

void ExpectRect(const Rect& r, int left, int top, int right, int bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

TEST(DesignSitePageLayout, ThousandByFiveHundredClientByHand) {
  // A4 landscape at 96 dpi is 1123 x 794 pixels; fitted into 1000 x 500 it is
  // height-limited: 500 x trunc(500 * 1123 / 794) = 707 x 500.
  const Rect area = tg::gui::FitRectToAspect({0, 0, 1123, 794}, {0, 0, 1000, 500});
  ExpectRect(area, 0, 0, 707, 500);
  const DesignSitePageLayout page = LayOutDesignSitePage(area);
  // mid = 707 / 2 = 353; panels 500 / 3 = 166 high.
  ExpectRect(page.chartPanels[kEtvChart], 353, 0, 707, 166);
  // w = 354, h = 166: 353 + 35, 0 + 16, 707 - 17, 166 - 16.
  ExpectRect(page.charts[kEtvChart], 388, 16, 690, 150);
  ExpectRect(page.chartPanels[kYawChart], 353, 166, 707, 332);
  ExpectRect(page.chartPanels[kEtsChart], 353, 332, 707, 498);
  ExpectRect(page.tablePanel, 0, 0, 353, 250);
  // w = 353, h = 250: 0 + 35, 0 + 25, 353 - 17, 250 - 25.
  ExpectRect(page.table, 35, 25, 336, 225);
  ExpectRect(page.mapPanel, 0, 250, 353, 500);
}

TEST(DesignSitePageLayout, MapSharesOneScaleAndFollowsTheTable) {
  const DesignSitePageLayout page = LayOutDesignSitePage({0, 0, 707, 500});
  // Table grid ending at 145: panel top 145 + 250 / 10 = 170; w = 353,
  // h = 330; area (35, 170, 336, 467) is 301 x 297.
  const SiteMapPlacement wide = PlaceSiteMap(page, 145, 2000.0, 1000.0);
  ExpectRect(wide.area, 35, 170, 336, 467);
  // 2 : 1 into 301 x 297 is width-limited: 301 x 150.
  ExpectRect(wide.map, 35, 170, 336, 320);
  EXPECT_EQ(wide.panel.bottom, 320 + 353 / 20);
  // A y span larger than the x span: narrower than the area, at its left edge.
  const SiteMapPlacement tall = PlaceSiteMap(page, 145, 1000.0, 2000.0);
  ExpectRect(tall.map, 35, 170, 35 + 148, 467);
}

TEST(DesignSiteAxes, DefaultsAndProjectSettings) {
  const DesignSiteAxes d = DefaultDesignSiteAxes();
  EXPECT_EQ(d.charts[kYawChart].yMin, -10.0);
  EXPECT_EQ(d.charts[kYawChart].yPitch, 2.0);
  EXPECT_EQ(d.charts[kEtvChart].xPitch, 45.0);
  EXPECT_EQ(d.charts[kEtvChart].xCenter, 180.0);
  EXPECT_EQ(d.map.shownXMin, -1000.0);
  EXPECT_EQ(d.map.shownYMax, 1000.0);

  tg::gui::ProjectSettings settings;
  settings.DesignSiteSettings.Param[kEtsChart].RangeX = {0.0, 720.0, 90.0, 360.0};
  settings.DesignSiteSettings.Param[kEtsChart].RangeY = {0.5, 1.5, 0.25, 1.1};
  const DesignSiteAxes a =
      DesignSiteAxesFromSettings(settings, {true, -300.0, 500.0, -100.0, 900.0});
  const AxisRange& ets = a.charts[kEtsChart];
  EXPECT_EQ(ets.xMax, 720.0);
  EXPECT_EQ(ets.shownXMax, 720.0);
  EXPECT_EQ(ets.xPitch, 90.0);
  EXPECT_EQ(ets.yCenter, 1.1);
  EXPECT_EQ(ets.shownYMin, 0.5);
  EXPECT_EQ(a.map.shownXMin, -300.0);
  EXPECT_EQ(a.map.shownYMax, 900.0);
  // Without samples the map keeps -1000 to 1000.
  EXPECT_EQ(DesignSiteAxesFromSettings(settings, {}).map.xMax, 1000.0);
}

}  // namespace
}  // namespace tg::designsite
