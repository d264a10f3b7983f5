/*
 * Draws the site table, the map's axes and the map, and supplies the tick and length helpers that
 * the ratio charts use as well. Each drawing routine takes its sizes from the rectangles or a
 * measured font, sets up its own tool on the context, draws and finalizes it. Where content may
 * overrun, the state is saved, the clip narrowed and the state restored before the end.
 * DrawMapAxes and DrawSiteMap are separate passes that agree just when they get the same map
 * rectangle and range.
 */
#include "gui/foundation/qt/site_drawing.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "drawlib/CZethDrawTool.h"
#include "gui/foundation/core/drawdata/contours.h"
#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/qt/text_cell.h"
#include "gui/foundation/qt/value_to_pixel.h"

namespace tg::gui {

namespace {

constexpr zeth::COLORREF kBlackRef = zeth::RGB(0, 0, 0);
constexpr zeth::COLORREF kBlueRef = zeth::RGB(0, 0, 255);
constexpr zeth::COLORREF kRedRef = zeth::RGB(255, 0, 0);
constexpr int kMapDotLometric = 10;  // 1.0 mm

// "35°30′0.0″": whole degrees and minutes, seconds to seven decimals.
std::string FormatDms(double value) {
  const DegreesMinutesSeconds dms = SplitDegrees(value);
  return fmt::format("{}°{}′{}″", static_cast<int>(dms.degrees), static_cast<int>(dms.minutes),
                     FormatReal(8, false, dms.seconds));
}

}  // namespace

std::vector<double> AxisTickValues(double start, double lo, double hi, double pitch) {
  std::vector<double> values;
  // The finite test comes first because a NaN pitch would pass a plain pitch <= 0.0 test, and
  // comparisons with NaN would never end the loop.
  if (!std::isfinite(start) || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(pitch) ||
      pitch <= 0.0)
    return values;
  // The limit counts pitches from start to hi, including values below lo that the loop skips. A
  // span of exactly 1000 pitches passes and can yield 1001 values, both ends included.
  if ((hi - start) / pitch > kMaxAxisTicks) return values;
  for (int i = 0;; ++i) {
    // Computed from i rather than by adding to the previous value, so that rounding errors do not
    // build up along the axis.
    const double v = start + i * pitch;
    if (v > hi) break;
    if (v < lo) continue;
    values.push_back(v);
  }
  return values;
}

int LometricLengthX(zeth::Dc* dc, int tenthsOfMm) {
  // Both points are converted and subtracted, so that the context's origin cancels out and the
  // length remains.
  zeth::POINT pts[2] = {{tenthsOfMm, tenthsOfMm}, {0, 0}};
  LometricToDevice(dc, pts);
  return pts[0].x - pts[1].x;
}

std::vector<SiteTableRow> SiteTableRows(const DesignSite* site, int number) {
  // The five rows exist with or without a site. Their order is fixed: the values below are filled
  // by index, and DrawSiteTable reads rows 0 to 4.
  std::vector<SiteTableRow> rows = {{"No.", fmt::format("{}", number)},
                                    {"Site", ""},
                                    {"Latitude", ""},
                                    {"Longitude", ""},
                                    {"Height", ""}};
  if (site) {
    rows[1].value = site->SiteName;
    rows[2].value = FormatDms(site->Latitude);
    rows[3].value = FormatDms(site->Longitude);
    rows[4].value = FormatReal(8, false, site->Height);
  }
  return rows;
}

int DrawSiteTable(zeth::Dc* dc, const zeth::RECT& target, const zeth::RECT& table,
                  const DesignSite* site, int number, const SiteDrawingFonts& fonts) {
  const std::vector<SiteTableRow> rows = SiteTableRows(site, number);

  zeth::SIZE cell;
  // The cell is measured in device units, and its height is used again for the font, so rows and
  // text follow the context's resolution.
  MeasureTextCell(dc, &cell, fonts.tableHeightLometric, fonts.tableFace.c_str(), 0.0);
  const int cw = cell.cx;
  const int ch = cell.cy;

  zeth::RECT rc = target;
  CZethDrawTool tool(nullptr, dc);
  tool.Initialize(&rc, 0);

  const int x0 = table.left;
  const int x2 = table.right;
  const int y0 = table.top;
  // With a cell of 8 × 16 the header column is 84 wide and a row 18 high, so the grid ends 90
  // below its top.
  const int x1 = x0 + 10 * cw + 4;
  const int rh = ch + 2;
  const int bottom = y0 + 5 * rh;

  tool.SetPen(zeth::PS_SOLID, 0, kBlackRef);
  for (int k = 0; k <= 5; ++k) {
    tool.MoveTo(x0, y0 + k * rh);
    tool.LineTo(x2, y0 + k * rh);
  }
  for (int x : {x0, x1, x2}) {
    tool.MoveTo(x, y0);
    tool.LineTo(x, bottom);
  }

  // The clip starts after the grid, so a table rectangle that is too low cuts the texts but not
  // the lines, and a long site name stops at the right edge.
  const int saved = tool.SaveDC();
  tool.IntersectClipRect(&table);
  tool.SetFont(ch, 0.0, fonts.tableFace.c_str(), 0.0);
  tool.SetTextColor(kBlackRef);
  tool.SetBkMode(zeth::TRANSPARENT);
  tool.SetTextAlign(zeth::TA_LEFT | zeth::TA_TOP);
  for (int k = 0; k < 5; ++k) {
    const SiteTableRow& row = rows[static_cast<std::size_t>(k)];
    tool.TextOutA(x0 + 2, y0 + 1 + k * rh, row.header.c_str());
    tool.TextOutA(x1 + 2, y0 + 1 + k * rh, row.value.c_str());
  }
  tool.RestoreDC(saved);
  tool.Finalize();
  // This may lie below table.bottom, since the rows are not squeezed to fit; a caller placing
  // something underneath has to use this value.
  return bottom;
}

void DrawMapAxes(zeth::Dc* dc, const zeth::RECT& target, const zeth::RECT& map,
                 const zeth::RECT& panel, const MapRange& range, const SiteDrawingFonts& fonts) {
  // The margin under the map sets the sizes: m = 30 gives titles 15 high and labels and ticks 10.
  const int m = panel.bottom - map.bottom;
  const int a = std::abs(m / 2);
  const int t = std::abs(m / 3);
  const int mapWidth = map.right - map.left;
  const int mapHeight = map.bottom - map.top;

  zeth::RECT rc = target;
  CZethDrawTool tool(nullptr, dc);
  tool.Initialize(&rc, 0);

  tool.SetBrush(zeth::BS_SOLID, kBlackRef, 0);
  tool.FrameRect2(&map);
  tool.SetTextColor(kBlackRef);
  tool.SetBkMode(zeth::TRANSPARENT);

  tool.SetFont(a, 0.0, fonts.axisTitleFace.c_str(), 0.0);
  tool.SetTextAlign(zeth::TA_CENTER | zeth::TA_BOTTOM);
  tool.TextOutA(map.left + mapWidth / 2, panel.bottom - 2, "X");
  tool.SetTextAlign(zeth::TA_LEFT | zeth::TA_TOP);
  tool.TextOutA(panel.left + 2, map.top + mapHeight / 2, "Y");

  tool.SetFont(t, 0.0, fonts.tickLabelFace.c_str(), 0.0);
  tool.SetPen(zeth::PS_SOLID, 0, kBlackRef);

  double lo = range.xMin;
  double hi = range.xMax;
  double step = ComputeAxisStep(lo, hi);
  tool.SetTextAlign(zeth::TA_CENTER | zeth::TA_TOP);
  // lo sets where the ticks start, while the limits come from the range itself, so no label falls
  // outside the map.
  for (double v : AxisTickValues(lo, range.xMin, range.xMax, step)) {
    const int x = ValueToPixelX(&map, v, range.xMin, range.xMax);
    tool.TextOutA(x, map.bottom + 1, FormatReal(2, true, v).c_str());
    // Values at the ends get a label but no mark, as they fall on the frame.
    if (v > range.xMin && v < range.xMax) {
      tool.MoveTo(x, map.bottom);
      tool.LineTo(x, map.bottom - t);
    }
  }

  lo = range.yMin;
  hi = range.yMax;
  step = ComputeAxisStep(lo, hi);
  tool.SetTextAlign(zeth::TA_RIGHT | zeth::TA_TOP);
  for (double v : AxisTickValues(lo, range.yMin, range.yMax, step)) {
    const int y = ValueToPixelY(&map, v, range.yMin, range.yMax);
    // Raised by half the label height, because the text hangs from its top edge.
    tool.TextOutA(map.left - 1, y - t / 2, FormatReal(2, true, v).c_str());
    if (v > range.yMin && v < range.yMax) {
      tool.MoveTo(map.left, y);
      tool.LineTo(map.left + t, y);
    }
  }
  tool.Finalize();
}

void DrawSiteMap(zeth::Dc* dc, const zeth::RECT& target, const zeth::RECT& map,
                 const MapRange& range, const ContourSet& contours, const SiteMapSites& sites) {
  const int radius = LometricLengthX(dc, kMapDotLometric);

  zeth::RECT rc = target;
  CZethDrawTool tool(nullptr, dc);
  tool.Initialize(&rc, 0);

  tool.SetBrush(zeth::BS_SOLID, kBlackRef, 0);
  tool.FrameRect2(&map);
  const int saved = tool.SaveDC();
  tool.IntersectClipRect(&map);

  // Contours and sites both go through this mapping, which keeps a dot in its right place on the
  // terrain.
  auto pixel = [&](double x, double y) {
    return zeth::POINT{ValueToPixelX(&map, x, range.xMin, range.xMax),
                       ValueToPixelY(&map, y, range.yMin, range.yMax)};
  };

  tool.SetPen(zeth::PS_SOLID, 0, kBlackRef);
  std::vector<zeth::POINT> points;
  for (const ContourLine& line : contours.lines) {
    // One buffer serves all the lines; without the clear, each line would start with the points of
    // those before it.
    points.clear();
    for (const ContourPoint& p : line.points) points.push_back(pixel(p.x, p.y));
    tool.Polyline(points.data(), static_cast<int>(points.size()));
  }

  auto dot = [&](const DesignSite& site) {
    // Positions are passed in minutes of arc, longitude before latitude: 35.5 degrees becomes
    // 2130. Leaving out a factor of 60 on one side would throw the dot far from its origin.
    const PlanePoint xy =
        LatLonToLocalXY(sites.ellipsoid, sites.originLon * 60.0, sites.originLat * 60.0,
                        site.Longitude * 60.0, site.Latitude * 60.0, 270.0);
    tool.Circle2(pixel(xy.x, xy.y), radius);
  };

  // The sign is tested before the cast, since -1 as a size_t would be a huge number. An index
  // outside the list leaves out all the blue dots, not just one.
  const bool selected = sites.sites && sites.selectedIndex >= 0 &&
                        static_cast<std::size_t>(sites.selectedIndex) < sites.sites->size();
  if (selected) {
    tool.SetPen(zeth::PS_SOLID, 0, kBlueRef);
    tool.SetBrush(zeth::BS_SOLID, kBlueRef, 0);
    // With three sites and index 1, sites 0 and 2 become blue dots.
    for (std::size_t i = 0; i < sites.sites->size(); ++i)
      if (static_cast<int>(i) != sites.selectedIndex) dot((*sites.sites)[i]);
  }
  // The shown site comes through its own pointer and needs no list or valid index. It is drawn
  // last, so the red dot covers a blue one at the same place.
  if (sites.shownSite) {
    tool.SetPen(zeth::PS_SOLID, 0, kRedRef);
    tool.SetBrush(zeth::BS_SOLID, kRedRef, 0);
    dot(*sites.shownSite);
  }
  tool.SetPen(zeth::PS_SOLID, 0, kBlackRef);
  tool.SetBrush(zeth::BS_SOLID, kBlackRef, 0);
  // Lifts the clip to the map, so that later drawing on the same context is not cut off.
  tool.RestoreDC(saved);
  tool.Finalize();
}

}  // namespace tg::gui
