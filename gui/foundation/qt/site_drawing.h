// The site panels of the design-site view, shared with the site view of the
// profile comparison tool: the two-column table of one design site, the axes
// of the plan map and the map itself (terrain contours, the other sites of a
// list as blue dots, the shown site as a red dot). Each routine draws through
// its own drawing tool in the plain origin mode: every coordinate is a
// device unit of the context with y running downward.
#pragma once

#include <string>
#include <vector>

#include "drawlib/DeviceContext.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::gui {

struct ContourSet;

// The faces and the table's font height of the site panels; the faces are
// the design's, the device context substitutes a Japanese face for them.
struct SiteDrawingFonts {
  std::string axisTitleFace = "ＭＳ ゴシック";
  std::string tickLabelFace = "ＭＳ ゴシック";
  std::string tableFace = "ＭＳ ゴシック";
  int tableHeightLometric = -50;  // 0.1 mm; negative: a character height (5 mm)
};

// The ticks of an axis: start + i * pitch for i = 0, 1, ..., leaving out the
// values below lo and ending before the first value above hi. Empty when the
// pitch is not positive or any value is not finite, and when the span would
// give more than kMaxAxisTicks values, so that a bad pitch in a settings file
// can never keep a drawing loop going for ever.
inline constexpr int kMaxAxisTicks = 1000;
std::vector<double> AxisTickValues(double start, double lo, double hi, double pitch);

// The five rows (header, value) of a site's table: "No." with `number`;
// "Site"; "Latitude" and "Longitude" as d°m′s″ (whole degrees and minutes,
// seconds to at most seven decimals, whole seconds with ".0"); "Height" to
// at most seven decimals (".0" on whole values). Without a site only the
// number is filled.
struct SiteTableRow {
  std::string header;
  std::string value;
};
std::vector<SiteTableRow> SiteTableRows(const DesignSite* site, int number);

// DrawSiteTable: the site's table at the top-left corner of `table`. The cell
// (character width cw, height ch) is measured with the table font; the
// header column is 10 cw + 4 wide, the rows ch + 2 high. The grid is drawn
// whole; the texts are clipped to `table`. Returns the grid's bottom edge,
// table.top + 5 (ch + 2). `target` is the drawing tool's rectangle.
int DrawSiteTable(zeth::Dc* dc, const zeth::RECT& target, const zeth::RECT& table,
                  const DesignSite* site, int number, const SiteDrawingFonts& fonts = {});

// The map's shown extent in metres on the local plane (x east, y north).
struct MapRange {
  double xMin = -1000.0;
  double yMin = -1000.0;
  double xMax = 1000.0;
  double yMax = 1000.0;
};

// DrawMapAxes: a frame round `map`, the axis titles "X" (under the map, at
// the bottom of `panel`) and "Y" (at the panel's left), and the ticks: the
// step of ComputeAxisStep over each shown range, labels such as -1000, -800,
// ..., 1000 at every step inside the range and tick marks at those strictly
// inside. Sizes from m = panel.bottom - map.bottom: titles m / 2 high,
// labels and ticks m / 3.
void DrawMapAxes(zeth::Dc* dc, const zeth::RECT& target, const zeth::RECT& map,
                 const zeth::RECT& panel, const MapRange& range,
                 const SiteDrawingFonts& fonts = {});

// What the map shows besides its contours.
struct SiteMapSites {
  double originLat = 0.0;  // the plane's origin, decimal degrees
  double originLon = 0.0;
  // Every site of `sites` except the selected one is a blue dot, but only
  // when `selectedIndex` names an entry of the list.
  const std::vector<DesignSite>* sites = nullptr;
  int selectedIndex = -1;
  const DesignSite* shownSite = nullptr;  // the red dot; none when null
  int ellipsoid = 2;                      // of LatLonToLocalXY
};

// DrawSiteMap: a frame round `map`, then, clipped to it, every contour line
// as a black polyline, the other sites as blue dots and the shown site as a
// red dot on top (dots 1.0 mm in radius). Sites are placed by
// LatLonToLocalXY from the origin without rotation.
void DrawSiteMap(zeth::Dc* dc, const zeth::RECT& target, const zeth::RECT& map,
                 const MapRange& range, const ContourSet& contours, const SiteMapSites& sites);

// A length in tenths of a millimetre in device units of `dc` along x
// (the marker radii: 8 gives 3 pixels at 96 dpi).
int LometricLengthX(zeth::Dc* dc, int tenthsOfMm);

}  // namespace tg::gui
