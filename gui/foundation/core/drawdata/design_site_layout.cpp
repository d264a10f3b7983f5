/*
 * Computes the axis ranges and the integer rectangles for a page of three stacked charts, a table
 * and a map. Ranges start from fixed defaults, which project settings and the sample extent then
 * overwrite, with the shown ranges copied last. Layout takes two steps: the page is first split
 * into panels, then the map is placed once the bottom of the table is known. The functions share
 * no state; each returns a new value built from its arguments.
 */
#include "gui/foundation/core/drawdata/design_site_layout.h"

namespace tg::designsite {

namespace {

AxisRange ChartDefaults(double yMin, double yMax, double yPitch, double yCenter) {
  AxisRange r;
  r.xMin = r.shownXMin = 0.0;
  r.xMax = r.shownXMax = 360.0;
  r.xPitch = 360.0 * 0.125;
  r.xCenter = 360.0 * 0.5;
  r.yMin = r.shownYMin = yMin;
  r.yMax = r.shownYMax = yMax;
  r.yPitch = yPitch;
  r.yCenter = yCenter;
  return r;
}

void ShowWholeRange(AxisRange& r) {
  r.shownXMin = r.xMin;
  r.shownXMax = r.xMax;
  r.shownYMin = r.yMin;
  r.shownYMax = r.yMax;
}

// The panel less its margins: w / 10 left, h / 10 top and bottom, w / 20 right.
Rect Inner(const Rect& panel) {
  // Each margin truncates separately: a panel 105 wide loses 10 at the left and 5 at the right.
  const int w = panel.right - panel.left;
  const int h = panel.bottom - panel.top;
  return {panel.left + w / 10, panel.top + h / 10, panel.right - w / 20, panel.bottom - h / 10};
}

}  // namespace

DesignSiteAxes DefaultDesignSiteAxes() {
  DesignSiteAxes axes;
  axes.charts[kEtvChart] = ChartDefaults(0.0, 2.0, 0.2, 1.0);
  axes.charts[kYawChart] = ChartDefaults(-10.0, 10.0, 2.0, 0.0);
  axes.charts[kEtsChart] = ChartDefaults(0.0, 2.0, 0.2, 1.0);
  AxisRange& m = axes.map;
  m.xMin = m.yMin = -1000.0;
  m.xMax = m.yMax = 1000.0;
  m.xPitch = m.yPitch = 100.0;
  m.xCenter = m.yCenter = 0.0;
  ShowWholeRange(m);
  return axes;
}

DesignSiteAxes DesignSiteAxesFromSettings(const tg::gui::ProjectSettings& settings,
                                          const MapExtent& extent) {
  DesignSiteAxes axes = DefaultDesignSiteAxes();
  const auto& param = settings.DesignSiteSettings.Param;
  // Both bounds matter: settings beyond the third have no chart to go to, and a shorter list
  // leaves the remaining charts at their defaults.
  for (int i = 0; i < kChartCount && i < static_cast<int>(param.size()); ++i) {
    const tg::gui::GraphSettings& g = param[static_cast<std::size_t>(i)];
    AxisRange& r = axes.charts[static_cast<std::size_t>(i)];
    r.xMin = g.RangeX.Lower;
    r.xMax = g.RangeX.Upper;
    r.xPitch = g.RangeX.Pitch;
    r.xCenter = g.RangeX.Center;
    r.yMin = g.RangeY.Lower;
    r.yMax = g.RangeY.Upper;
    r.yPitch = g.RangeY.Pitch;
    r.yCenter = g.RangeY.Center;
  }
  // Only the limits change here; the map's pitch stays 100 and its centre 0 whatever the extent.
  if (extent.hasSamples) {
    axes.map.xMin = extent.xMin;
    axes.map.xMax = extent.xMax;
    axes.map.yMin = extent.yMin;
    axes.map.yMax = extent.yMax;
  }
  // This has to follow the overwrites above, since the shown ranges still hold the defaults until
  // copied.
  for (AxisRange& r : axes.charts) ShowWholeRange(r);
  ShowWholeRange(axes.map);
  return axes;
}

DesignSitePageLayout LayOutDesignSitePage(const Rect& area) {
  DesignSitePageLayout page;
  page.area = area;
  const int w = area.right - area.left;
  const int h = area.bottom - area.top;
  const int mid = area.left + w / 2;
  for (int i = 0; i < kChartCount; ++i) {
    // A height of 800 gives panels of 266, so the last ends at 798 and 2 units stay empty below
    // it.
    const int top = area.top + i * (h / 3);
    const Rect panel{mid, top, area.right, top + h / 3};
    page.chartPanels[static_cast<std::size_t>(i)] = panel;
    page.charts[static_cast<std::size_t>(i)] = Inner(panel);
  }
  page.tablePanel = {area.left, area.top, mid, area.top + h / 2};
  page.table = Inner(page.tablePanel);
  page.mapPanel = {area.left, area.top + h / 2, mid, area.top + h / 2 + h / 2};
  return page;
}

SiteMapPlacement PlaceSiteMap(const DesignSitePageLayout& layout, int tableBottom, double xSpan,
                              double ySpan) {
  SiteMapPlacement p;
  p.panel = layout.mapPanel;
  p.panel.top = tableBottom + (layout.tablePanel.bottom - layout.tablePanel.top) / 10;
  const int w = p.panel.right - p.panel.left;
  const int h = p.panel.bottom - p.panel.top;
  p.area = {p.panel.left + w / 10, p.panel.top, p.panel.right - w / 20, p.panel.bottom - h / 10};
  const Rect box = tg::gui::FitSizeToAspect(xSpan, ySpan, p.area.right - p.area.left,
                                            p.area.bottom - p.area.top);
  // The fitted box is relative to the area's corner, so it is shifted into page coordinates.
  p.map = {p.area.left + box.left, p.area.top + box.top, p.area.left + box.right,
           p.area.top + box.bottom};
  // Set last, because the area and the fit above depend on the panel's earlier bottom.
  p.panel.bottom = p.map.bottom + w / 20;
  return p;
}

}  // namespace tg::designsite
