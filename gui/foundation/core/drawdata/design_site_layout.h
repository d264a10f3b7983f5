// The page of the design-site view: the axis records of its three ratio
// charts and its site map, and the integer layout of the landscape page
// (ratio charts in the right half, the site table and the site map in the
// left half). Plain C++: every size is a whole device unit and every
// division truncates toward zero, so that a page lays out the same on the
// screen, in a copy and on paper.
#pragma once

#include <array>

#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/model/project_settings.h"

namespace tg::designsite {

using tg::gui::Rect;

// The ranges of one chart or of the site map. Pixel positions use the shown
// range, tick placement the range; the view always sets both together.
struct AxisRange {
  double xMin = -1000.0;
  double yMin = -1000.0;
  double xMax = 1000.0;
  double yMax = 1000.0;
  double shownXMin = -500.0;
  double shownYMin = -500.0;
  double shownXMax = 500.0;
  double shownYMax = 500.0;
  double xPitch = 100.0;
  double yPitch = 100.0;
  double xCenter = 0.0;
  double yCenter = 0.0;
};

// The records in their drawing order: EtV, Yaw, EtS charts, then the map.
inline constexpr int kEtvChart = 0;
inline constexpr int kYawChart = 1;
inline constexpr int kEtsChart = 2;
inline constexpr int kChartCount = 3;
struct DesignSiteAxes {
  std::array<AxisRange, kChartCount> charts;
  AxisRange map;
};

// The axes before the first recompute: every chart over 0-360 degrees with
// a pitch of 45 and its centre at 180; EtV and EtS 0-2.0 (pitch 0.2, centre
// 1.0), Yaw -10-10 (pitch 2.0, centre 0.0); the map -1000-1000 m both ways
// with a pitch of 100. Shown ranges equal the ranges.
DesignSiteAxes DefaultDesignSiteAxes();

// The extent of the terrain samples in metres, when there are any.
struct MapExtent {
  bool hasSamples = false;
  double xMin = 0.0;
  double xMax = 0.0;
  double yMin = 0.0;
  double yMax = 0.0;
};

// The axes at a recompute: the defaults, then each chart's x and y ranges,
// pitches and centres from the project's three design-site charts (EtV,
// Yaw, EtS in that order; a missing chart keeps its defaults), the map over
// the samples' extent when there are samples, and the shown ranges copied
// from the ranges.
DesignSiteAxes DesignSiteAxesFromSettings(const tg::gui::ProjectSettings& settings,
                                          const MapExtent& extent);

// The landscape page inside a drawing area of W × H (mid = left + W / 2):
// the three chart panels stacked in the right column, H / 3 high each; the
// table panel (H / 2 high) over the map panel (H / 2 high) in the left
// column. A chart or the table sits in its panel less w / 10 at the left,
// h / 10 at the top and bottom and w / 20 at the right.
struct DesignSitePageLayout {
  Rect area;
  std::array<Rect, kChartCount> chartPanels;
  std::array<Rect, kChartCount> charts;
  Rect tablePanel;
  Rect table;
  Rect mapPanel;  // the lower left quarter, before PlaceSiteMap moves it
};
DesignSitePageLayout LayOutDesignSitePage(const Rect& area);

// The map below a table whose grid ends at `tableBottom`: the panel's top
// moves to tableBottom + (table panel height) / 10; the map area is that
// panel less w / 10 at the left, w / 20 at the right and h / 10 at the
// bottom; the map is the largest box of ratio xSpan : ySpan in the area, at
// its top-left corner, so that both axes share one scale; the panel's bottom
// then becomes the map's bottom + (panel width) / 20.
struct SiteMapPlacement {
  Rect panel;
  Rect area;
  Rect map;
};
SiteMapPlacement PlaceSiteMap(const DesignSitePageLayout& layout, int tableBottom, double xSpan,
                              double ySpan);

}  // namespace tg::designsite
