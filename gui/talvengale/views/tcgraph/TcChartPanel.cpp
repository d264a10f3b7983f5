/*
 * Paints one chart panel in two separate steps: DrawPanelAxes draws frame, ticks and legend, and
 * DrawPanelSeries adds the data clipped to the plot. Both take the same TcPanel and style, so
 * legend samples and data agree in pens. The chart kind selects one of three series painters,
 * which convert values to pixels through Mapping. Each step opens its own drawing tool and does
 * nothing if that fails.
 */
#include "gui/talvengale/views/tcgraph/TcChartPanel.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "common/text.h"
#include "drawlib/CZethDrawTool.h"
#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/qt/value_to_pixel.h"
#include "gui/talvengale/views/GumbelChart.h"
#include "gui/talvengale/views/tcgraph/core/tc_graph_layout.h"

namespace tg::views {
namespace {

using zeth::RECT;

constexpr zeth::COLORREF kWhiteRef = zeth::RGB(255, 255, 255);
constexpr zeth::COLORREF kHatchGrey = zeth::RGB(0x80, 0x80, 0x80);

// Compared with the Symbol of a series style. A value without a case of its own in the legend is
// drawn as a line, which is how kLine works.
enum Marker { kLine = 0, kCircle = 1, kCross = 2, kHatchedBox = 3 };

void HollowBrush(CZethDrawTool& tool) { tool.SetBrush(zeth::BS_NULL, kWhiteRef, 0); }

void Cross(CZethDrawTool& tool, int cx, int cy, int d) {
  tool.MoveTo(cx - d, cy + d);
  tool.LineTo(cx + d, cy - d);
  tool.MoveTo(cx + d, cy + d);
  tool.LineTo(cx - d, cy - d);
}

// Holds references to the panel's plot and axes, so it must not outlive the panel.
struct Mapping {
  const RECT& plot;
  const AxisSet& axes;
  int X(double v) const { return tg::gui::ValueToPixelX(&plot, v, axes.xmin, axes.xmax); }
  int Y(double v) const { return tg::gui::ValueToPixelY(&plot, v, axes.ymin, axes.ymax); }
};

// Style item 0 is used for the bars and item 1 for the Poisson points and the line joining them.
void DrawOccurrence(CZethDrawTool& tool, const Mapping& m, int r,
                    const tg::gui::IncidenceData& incidence, const tg::gui::GraphSettings& style) {
  const auto& rows = incidence.Frequencies;
  SetItemPen(tool, Item(style, 0));
  tool.SetBrush(zeth::BS_HATCHED, kHatchGrey, zeth::HS_DIAGCROSS);
  // The bar width is the step between the first two counts, which takes the rows as evenly spaced;
  // a single row gets width 1. With a step of 1 the bar for count 2 runs from 1.5 to 2.5.
  const double w = rows.size() >= 2 ? rows[1].Count - rows[0].Count : 1.0;
  RECT previous{};
  for (std::size_t k = 0; k < rows.size(); ++k) {
    RECT bar{m.X(rows[k].Count - w / 2), m.Y(rows[k].Incidence), m.X(rows[k].Count + w / 2),
             m.Y(0.0) + 2};
    if (k == 0) {
      tool.Rectangle(&bar);
    } else {
      // Adjacent bars share one outline: this bar starts on the previous
      // bar's right edge, which it leaves as drawn.
      bar.left -= 1;
      // Saving and restoring the state limits the exclusion to this bar; otherwise the excluded
      // areas would add up from bar to bar.
      const int saved = tool.SaveDC();
      tool.ExcludeClipRect(&previous);
      tool.Rectangle(&bar);
      tool.RestoreDC(saved);
    }
    previous = bar;
  }
  HollowBrush(tool);
  const tg::gui::SeriesStyle poisson = Item(style, 1);
  SetItemPen(tool, poisson);
  // One point makes no line, so the Poisson model is left out below two rows.
  if (rows.size() < 2) return;
  std::vector<zeth::POINT> points;
  for (const auto& row : rows) points.push_back({m.X(row.Count), m.Y(row.Poisson)});
  // The brush is solid for the point markers and hollow again before the line is drawn.
  tool.SetBrush(zeth::BS_SOLID, poisson.Color, 0);
  for (const zeth::POINT& p : points) tool.Circle2(p.x, p.y, r);
  HollowBrush(tool);
  tool.Polyline(points.data(), static_cast<int>(points.size()));
}

void DrawAnnualMaxima(CZethDrawTool& tool, const Mapping& m, int r, const TcPanel& panel,
                      const tg::gui::TcGraphData& data, const tg::gui::GraphSettings& style) {
  SetItemPen(tool, Item(style, 0));
  HollowBrush(tool);
  for (const auto& row : data.AnMax) tool.Circle2(m.X(row.Y), m.Y(row.Grad), r);
  SetItemPen(tool, Item(style, 1));
  const tg::gui::YmaxResult& site = data.SiteYmax;
  std::vector<std::optional<zeth::POINT>> points;
  for (std::size_t j = 0; j < std::min(site.Y.size(), site.ymxg.size()); ++j) {
    const double v = site.ymxg[j].value;
    // A no-data value becomes an empty point, which breaks the curve there instead of drawing a
    // line to a false value.
    points.push_back(v == tg::gui::kNoDataValue
                         ? std::nullopt
                         : std::optional(zeth::POINT{m.X(site.Y[j]), m.Y(v)}));
  }
  PolylineRuns(tool, points);
  DrawReturnPeriodScale(tool, panel.plot, panel.axes, data.SimuPeriod);
}

// Later series cover earlier ones, so the dense simulated markers go first and the model function
// last. Mode 2 passes through both sample branches.
void DrawSamples(CZethDrawTool& tool, const Mapping& m, int r, const TcPanel& panel,
                 const tg::gui::TcGraphData& data, const tg::gui::GraphSettings& style) {
  std::vector<double> x, y;
  double gap = 0.0;
  HollowBrush(tool);
  if (panel.pageMode == 1 || panel.pageMode == 2) {
    const tg::gui::SeriesStyle simulated = Item(style, 2);
    SetItemPen(tool, simulated);
    if (GetChartSeries(data, panel.kind, 2, x, y, gap)) {
      for (std::size_t j = 0; j < std::min(x.size(), y.size()); ++j) {
        const int px = m.X(x[j]), py = m.Y(y[j]);
        // A simulated series whose symbol is neither circle nor cross gets no markers.
        if (simulated.Symbol == kCircle)
          tool.Circle2(px, py, r);
        else if (simulated.Symbol == kCross)
          Cross(tool, px, py, r);
      }
    }
  }
  if (panel.pageMode == 0 || panel.pageMode == 2) {
    SetItemPen(tool, Item(style, 0));
    if (GetChartSeries(data, panel.kind, 0, x, y, gap))
      for (std::size_t j = 0; j < std::min(x.size(), y.size()); ++j)
        tool.Circle2(m.X(x[j]), m.Y(y[j]), r);
  }
  SetItemPen(tool, Item(style, 1));
  if (GetChartSeries(data, panel.kind, 1, x, y, gap)) {
    std::vector<std::optional<zeth::POINT>> points;
    // The gap marker is looked for in x: for x values 1, 2, gap, 4, 5 the curve is drawn as two
    // pieces, 1 to 2 and 4 to 5.
    for (std::size_t j = 0; j < std::min(x.size(), y.size()); ++j)
      points.push_back(x[j] == gap ? std::nullopt
                                   : std::optional(zeth::POINT{m.X(x[j]), m.Y(y[j])}));
    PolylineRuns(tool, points);
  }
}

}  // namespace

// The kind is the index into the list of graphs. The result refers to the settings or to a static
// object, so a reference taken from the settings is good only while they live. A kind outside the
// list gets a default-constructed style.
const tg::gui::GraphSettings& ParameterChartStyle(const tg::gui::ProjectSettings* settings,
                                                  int kind) {
  static const std::vector<tg::gui::GraphSettings> defaults = tg::gui::DefaultParameterGraphs();
  static const tg::gui::GraphSettings none;
  const std::vector<tg::gui::GraphSettings>& graphs =
      settings ? settings->GraphImage.Graphs : defaults;
  if (kind >= 0 && kind < static_cast<int>(graphs.size()))
    return graphs[static_cast<std::size_t>(kind)];
  return none;
}

RECT DrawPanelAxes(QWidget* wnd, zeth::Dc& dc, const RECT& drawRect, const TcPanel& panel,
                   const tg::gui::GraphSettings& style) {
  ChartToolScope tool(wnd, dc, drawRect);
  if (!tool) return {};
  ChartFrameText text;
  text.title = panel.labels[0];
  text.titleFace = kGumbelFace;
  text.xLabel = panel.labels[1];
  text.yLabel = panel.labels[2];
  // The tick text height comes back from the frame and sizes the legend text too.
  const int tickH = DrawChartFrame(*tool.tool, panel.outer, panel.plot, panel.axes, text,
                                   IsTcOccurrenceKind(panel.kind) ? 1.0 : 0.0);

  // Legend of the visible series.
  const RECT& plot = panel.plot;
  tool->SetTextAlign(zeth::TA_LEFT | zeth::TA_TOP);
  tool->SetFont(tickH, 0.0, kGumbelFace, 0.0);
  std::vector<tg::gui::SeriesStyle> items;
  int maxLen = 0;
  for (const tg::gui::SeriesStyle& item : style.Series) {
    if (!item.Visible) continue;
    items.push_back(item);
    // The longest visible name, in display columns, sets the width of the legend.
    maxLen = std::max(maxLen, tg::display_width(item.Name));
  }
  if (items.empty()) return {};
  const int ch = static_cast<int>(tool->GetTextHeightA("W"));
  const int cw = static_cast<int>(tool->GetCharWidthA("W"));
  const int half = ch / 2;
  const int r = MarkerRadius(dc);
  const bool page = panel.sample == PanelSample::Page;
  const int L = page ? 2 * r : 10 * r;
  // The legend offsets are percentages of the plot size: LegendX 5 on a plot 400 wide gives 20.
  const int xo = static_cast<int>((plot.right - plot.left) * style.LegendX / 100.0);
  const int yo = static_cast<int>((plot.bottom - plot.top) * style.LegendY / 100.0);
  const int y0 = plot.top + yo;
  // For corner 1 the full box width is subtracted so that the box ends xo short of the right plot
  // edge. The width is one cw before the sample, L, one cw after it and maxLen + 1 for the text:
  // with maxLen 10, cw 8 and L 8 that is 13 * 8 + 8 = 112. This must match the box built at the
  // end.
  const int x0 =
      style.LegendCorner == 1 ? plot.right - xo - ((maxLen + 3) * cw + L) : plot.left + xo;
  // Starts one text height early, so the first step of ch + half puts the first entry half a line
  // below the box top.
  int y = y0 - ch;
  int xt = x0;
  for (const tg::gui::SeriesStyle& item : items) {
    const int x = x0 + cw;
    y += ch + half;
    SetItemPen(*tool.tool, item);
    const int mx = x + L / 2, my = y + std::max(half, r);
    switch (item.Symbol) {
      case kCircle:
        // The occurrence chart joins filled points with a line, so its sample shows both;
        // elsewhere a circle is hollow and stands alone.
        if (IsTcOccurrenceKind(panel.kind)) {
          tool->MoveTo(x, y + half);
          tool->LineTo(x + L, y + half);
          tool->SetBrush(zeth::BS_SOLID, item.Color, 0);
        } else {
          HollowBrush(*tool.tool);
        }
        tool->Circle2(mx, my, r);
        // A circle taller than the text pushes the text down to its middle. With r 10 and ch 16, y
        // moves by (20 - 16 + 1) / 2 = 2, and the text centre y + 2 + 8 meets the circle centre y
        // + 10.
        if (2 * r > ch) y += (2 * r - ch + 1) / 2;
        HollowBrush(*tool.tool);
        break;
      case kCross:
        Cross(*tool.tool, mx, my, page ? std::max(half, r / 2) : r);
        break;
      case kHatchedBox: {
        tool->SetBrush(zeth::BS_HATCHED, kHatchGrey, zeth::HS_DIAGCROSS);
        const RECT box{mx - cw, y, mx + cw, y + ch};
        tool->Rectangle(&box);
        HollowBrush(*tool.tool);
        break;
      }
      default:
        tool->MoveTo(x, y + half);
        tool->LineTo(x + L, y + half);
        break;
    }
    xt = x + L + cw;
    tool->TextOutA(xt, y, item.Name.c_str());
  }
  // xt is set by now, since an empty item list has already returned.
  const RECT box{x0, y0, xt + (maxLen + 1) * cw, y + ch + half};
  tool->SetBrush(zeth::BS_SOLID, kBlackRef, 0);
  tool->FrameRect2(&box);
  return box;
}

void DrawPanelSeries(QWidget* wnd, zeth::Dc& dc, const RECT& drawRect, const TcPanel& panel,
                     const tg::gui::TcGraphData& data, const tg::gui::GraphSettings& style) {
  ChartToolScope tool(wnd, dc, drawRect);
  if (!tool) return;
  const int saved = tool->SaveDC();
  // Markers and curves beyond the axis range are cut at the plot edge; the restore at the end
  // lifts the clip.
  tool->IntersectClipRect(&panel.plot);
  const Mapping m{panel.plot, panel.axes};
  const int r = MarkerRadius(dc);
  // The kinds are tested in turn, and one that is no occurrence, Gumbel or parameter kind draws no
  // data.
  if (IsTcOccurrenceKind(panel.kind))
    DrawOccurrence(*tool.tool, m, r, data.Incidence, style);
  else if (IsTcGumbelKind(panel.kind))
    DrawAnnualMaxima(*tool.tool, m, r, panel, data, style);
  else if (TcParameterOfKind(panel.kind) >= 0)
    DrawSamples(*tool.tool, m, r, panel, data, style);
  tool->RestoreDC(saved);
}

}  // namespace tg::views
