/*
 * Draws one site's Gumbel plot in two passes. DrawGumbelAxes puts down the frame, ticks and legend
 * and returns the legend box; DrawGumbelSeries takes that box so that the recurrence markers and
 * their guides stay off it. Both passes must get the same plot rectangle and axes, or the data no
 * longer lines up with the ticks; GumbelAxesFor works out axes wide enough for the series. Each
 * pass opens its own ChartToolScope and draws nothing when no tool can be made, while the frame
 * and return-period routines draw on a tool the caller has already initialised.
 */
#include "gui/talvengale/views/GumbelChart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "drawlib/CZethDrawTool.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/statistics.h"
#include "gui/foundation/qt/page_output.h"
#include "gui/foundation/qt/text_cell.h"
#include "gui/foundation/qt/value_to_pixel.h"

namespace tg::views {
namespace {

using zeth::RECT;

constexpr zeth::COLORREF kWhiteRef = zeth::RGB(255, 255, 255);
constexpr zeth::COLORREF kGuideGrey = zeth::RGB(200, 200, 200);

int RoundHalfAway(double v) { return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5); }

void Cross(CZethDrawTool& tool, int cx, int cy, int m) {
  tool.MoveTo(cx - m, cy + m);
  tool.LineTo(cx + m, cy - m);
  tool.MoveTo(cx + m, cy + m);
  tool.LineTo(cx - m, cy - m);
}

// The null brush leaves the inside unfilled, so curves under the marker stay visible. It also
// stays selected afterwards: code that frames or fills next has to set its own brush.
void HollowCircle(CZethDrawTool& tool, int cx, int cy, int m) {
  tool.SetBrush(zeth::BS_NULL, kWhiteRef, 0);
  tool.Circle2(cx, cy, m);
}

// Tick values a + k d, k = 0 ... n; the step doubled once when that gives
// ten intervals or more.
void Ticks(double a, double b, double d, std::vector<double>& values, int& n) {
  // Both outputs are reset first, so a step that is zero, negative or NaN, or an empty range,
  // leaves no ticks and n = 0.
  values.clear();
  n = 0;
  if (!(d > 0.0) || !(b > a)) return;
  n = static_cast<int>((b - a) / d);
  // 0 to 60 by 10 gives n = 6 and seven values; 0 to 100 by 10 gives n = 10, so the step becomes
  // 20 and n = 5. The doubling is not repeated, so a very small step still gives many ticks.
  if (n >= 10) {
    d *= 2.0;
    n = static_cast<int>((b - a) / d);
  }
  for (int k = 0; k <= n; ++k) values.push_back(a + k * d);
}

// Accepts the two ends in either order, because on the y axis the minimum may lie at the larger
// pixel.
bool Between(int p, int e1, int e2) { return p >= std::min(e1, e2) && p <= std::max(e1, e2); }

}  // namespace

// Initialize gets the address of the member copy, not of the caller's rectangle, so the pointer
// stays valid for the scope's whole life. The tool may be null; callers test the scope before
// drawing.
ChartToolScope::ChartToolScope(QWidget* wnd, zeth::Dc& dc, const RECT& drawRect)
    : tool(CreateDrawTool(wnd, &dc), DestroyDrawTool), rc(drawRect) {
  if (tool) tool->Initialize(&rc, 0);
}

// Finalize has to run before the tool is freed; the destructor body runs ahead of the unique_ptr
// member's deleter, which keeps that order.
ChartToolScope::~ChartToolScope() {
  if (tool) tool->Finalize();
}

// Returns a copy, so the legend can ask for four rows and the markers for series 2 and 3 even when
// the style lists fewer.
tg::gui::SeriesStyle Item(const tg::gui::GraphSettings& style, std::size_t k) {
  return k < style.Series.size() ? style.Series[k] : tg::gui::SeriesStyle();
}

void SetItemPen(CZethDrawTool& tool, const tg::gui::SeriesStyle& item) {
  tool.SetPen(item.PenStyle, item.Width, item.Color);
}

PanelAxes GumbelAxes() {
  PanelAxes axes;
  // The values go xmin, ymin, xmax, ymax, xstep, ystep.
  axes.defaults = AxisSet{-2.0, 0.0, 8.0, 60.0, 2.0, 10.0};
  axes.current = axes.defaults;
  return axes;
}

// Finds the largest speed and reduced variate that will be drawn, then raises only the upper ends
// of the default axes; the lower ends stay at -2 and 0.
PanelAxes GumbelAxesFor(const GumbelSeries& series) {
  constexpr double kNone = -std::numeric_limits<double>::infinity();
  double highest = kNone, rightmost = kNone;
  const auto present = [](double v) { return std::isfinite(v) && v != tg::gui::kNoDataValue; };
  const auto take = [&](double& extreme, double v) {
    if (present(v)) extreme = std::max(extreme, v);
  };
  if (const tg::gui::YmaxResult* r = series.maxima) {
    for (const auto* column : {&r->conymxAve, &r->ymxAve})
      for (std::size_t j = 0; j < column->size(); ++j) {
        take(highest, (*column)[j].value);
        // A point is drawn at its reduced variate when its speed is there.
        if (j < r->Y.size() && present((*column)[j].value)) take(rightmost, r->Y[j]);
      }
  }
  if (const tg::gui::WsrResult* row = series.recurrence) {
    // Looks at the first two components only, the same two that DrawGumbelSeries marks; the limits
    // must change together.
    for (std::size_t j = 0; j < 2 && j < row->components.size(); ++j)
      take(highest, row->components[j].U_hat);
    take(rightmost, series.recurrenceY);
  }
  PanelAxes axes = GumbelAxes();
  // A highest speed of 63.2 raises 60 to 70, and a rightmost variate of 8.52 widens 8 to 10.
  // Without any usable value the extremes are still minus infinity and the defaults stand.
  axes.defaults.ymax = ExtendedAxisTop(axes.defaults.ymax, axes.defaults.ystep, highest);
  axes.defaults.xmax = ExtendedAxisTop(axes.defaults.xmax, axes.defaults.xstep, rightmost);
  axes.current = axes.defaults;
  return axes;
}

RECT ReduceToPageAspect(const RECT& cell) {
  return tg::gui::FitPageRect(cell, tg::gui::kA4LandscapeLometric);
}

RECT PlotRectOf(const RECT& cell) {
  const tg::gui::Rect plot =
      InsetPlotRect(tg::gui::Rect{cell.left, cell.top, cell.right, cell.bottom});
  return RECT{plot.left, plot.top, plot.right, plot.bottom};
}

// Converts two points 6 units of 0.1 mm apart and takes their distance, so an origin offset in the
// mapping cancels out.
int MarkerRadius(zeth::Dc& dc) {
  zeth::POINT pts[2] = {{0, 0}, {6, 6}};
  tg::gui::LometricToDevice(&dc, pts);
  return std::abs(pts[1].x - pts[0].x);
}

// The gap t above the plot sets all text sizes: t = 70 gives a title of 47, axis labels of 35 and
// tick labels of 23. The tick-label height is returned because the legend uses it as its font
// size.
int DrawChartFrame(CZethDrawTool& tool, const RECT& cell, const RECT& plot, const AxisSet& axes,
                   const ChartFrameText& text, double xTickWiden) {
  const int t = plot.top - cell.top;
  const int Ht = std::abs(RoundHalfAway(t / 1.5));
  const int Hl = std::abs(t / 2);
  const int Hk = std::abs(t / 3);

  tool.SetBrush(zeth::BS_SOLID, kBlackRef, 0);
  tool.FrameRect2(&plot);
  tool.SetPen(zeth::PS_SOLID, 0, kBlackRef);
  tool.SetTextColor(kBlackRef);
  tool.SetBkMode(zeth::TRANSPARENT);

  tool.SetTextAlign(zeth::TA_LEFT | zeth::TA_BOTTOM);
  tool.SetFont(Ht, 0.0, text.titleFace, 0.0);
  tool.TextOutA(plot.left + 2, plot.top - 2, text.title.c_str());

  tool.SetTextAlign(zeth::TA_CENTER | zeth::TA_TOP);
  tool.SetFont(Hl, 0.0, text.labelFace, 0.0);
  tool.TextOutA(plot.left + (plot.right - plot.left) / 2, plot.bottom + Hk + 2,
                text.xLabel.c_str());
  tool.SetFont(Hl, 90.0, text.labelFace, 0.0);
  tool.TextOutA(cell.left + 2, plot.top + (plot.bottom - plot.top) / 2, text.yLabel.c_str());

  tool.SetFont(Hk, 0.0, text.tickFace, 0.0);
  std::vector<double> values;
  int n = 0;
  // x axis; the widened range only moves the ticks' phase, labels outside
  // the axis are skipped.
  Ticks(axes.xmin - xTickWiden, axes.xmax + xTickWiden, axes.xstep, values, n);
  tool.SetTextAlign(zeth::TA_CENTER | zeth::TA_TOP);
  const int xa = tg::gui::ValueToPixelX(&plot, axes.xmin, axes.xmin, axes.xmax);
  const int xb = tg::gui::ValueToPixelX(&plot, axes.xmax, axes.xmin, axes.xmax);
  for (int k = 0; k <= n && k < static_cast<int>(values.size()); ++k) {
    const int px = tg::gui::ValueToPixelX(&plot, values[k], axes.xmin, axes.xmax);
    // Compares pixels rather than values, so a tick that misses the axis end by a rounding error
    // but lands on its pixel is kept.
    if (!Between(px, xa, xb)) continue;
    tool.TextOutA(px, plot.bottom + 1, tg::gui::FormatReal(5, true, values[k]).c_str());
    // The first and last ticks get a label but no mark.
    if (k > 0 && k < n) {
      tool.MoveTo(px, plot.bottom);
      tool.LineTo(px, plot.bottom - Hk);
    }
  }
  // y axis
  Ticks(axes.ymin, axes.ymax, axes.ystep, values, n);
  tool.SetTextAlign(zeth::TA_RIGHT | zeth::TA_TOP);
  const int ya = tg::gui::ValueToPixelY(&plot, axes.ymin, axes.ymin, axes.ymax);
  const int yb = tg::gui::ValueToPixelY(&plot, axes.ymax, axes.ymin, axes.ymax);
  for (int k = 0; k <= n && k < static_cast<int>(values.size()); ++k) {
    const int py = tg::gui::ValueToPixelY(&plot, values[k], axes.ymin, axes.ymax);
    if (!Between(py, ya, yb)) continue;
    // The text hangs from its top edge, so it is lifted by half its height to centre it on the
    // tick.
    tool.TextOutA(plot.left - 1, py - Hk / 2, tg::gui::FormatReal(5, false, values[k]).c_str());
    if (k > 0 && k < n) {
      tool.MoveTo(plot.left, py);
      tool.LineTo(plot.left + Hk, py);
    }
  }
  return Hk;
}

void DrawReturnPeriodScale(CZethDrawTool& tool, const RECT& plot, const AxisSet& axes,
                           const std::vector<tg::gui::SimuPeriodPoint>& periods, const char* face) {
  if (periods.empty()) return;
  const auto X = [&](double v) { return tg::gui::ValueToPixelX(&plot, v, axes.xmin, axes.xmax); };
  const int h = (plot.bottom - plot.top) / 25;
  tool.SetPen(zeth::PS_SOLID, 0, kBlackRef);
  tool.SetTextColor(kBlackRef);
  tool.SetBkMode(zeth::TRANSPARENT);
  tool.SetTextAlign(zeth::TA_LEFT | zeth::TA_BOTTOM);
  tool.SetFont(h, 0.0, face, 0.0);
  // A plot 500 pixels high gives h = 20: the marks run from 40 to 60 pixels above the bottom, and
  // the labels stand on their upper ends.
  const int yb = plot.bottom - 2 * h, yt = plot.bottom - 3 * h;
  for (const tg::gui::SimuPeriodPoint& p : periods) {
    const int x = X(p.Y);
    tool.MoveTo(x, yb);
    tool.LineTo(x, yt);
    const std::string label = fmt::format("{}", p.Year);
    // Text is left-aligned here, so half the measured width is subtracted to centre the label on
    // its mark.
    tool.TextOutA(x - static_cast<int>(0.5 * tool.GetTextWidthA(label.c_str())), yt + 2,
                  label.c_str());
  }
  // The base line joins the first and last entries, so it spans all marks only when the periods
  // are ordered by Y.
  if (periods.size() >= 2) {
    tool.MoveTo(X(periods.front().Y), yb);
    tool.LineTo(X(periods.back().Y), yb);
  }
}

void PolylineRuns(CZethDrawTool& tool, const std::vector<std::optional<zeth::POINT>>& points) {
  std::vector<zeth::POINT> run;
  // Runs one step past the end so that the last run is drawn too; the size test comes first and
  // keeps that step from reading a point. Two points, a gap and three points give polylines of 2
  // and 3.
  for (std::size_t j = 0; j <= points.size(); ++j) {
    if (j < points.size() && points[j]) {
      run.push_back(*points[j]);
      continue;
    }
    if (run.size() >= 2) tool.Polyline(run.data(), static_cast<int>(run.size()));
    run.clear();
  }
}

RECT DrawGumbelAxes(QWidget* wnd, zeth::Dc& dc, const RECT& drawRect, const RECT& cell,
                    const RECT& plot, const AxisSet& axes, const std::string& title,
                    const char* titleFace, const tg::gui::GraphSettings& style,
                    LegendSample sample) {
  ChartToolScope tool(wnd, dc, drawRect);
  // The empty box returned here is one that DrawGumbelSeries does not cut out of its clip region.
  if (!tool) return {};
  ChartFrameText text;
  text.title = title;
  text.titleFace = titleFace;
  text.xLabel = kGumbelXLabel;
  text.yLabel = kGumbelYLabel;
  const int Hk = DrawChartFrame(*tool.tool, cell, plot, axes, text);

  // Legend
  const int x0 = plot.left + static_cast<int>((plot.right - plot.left) * style.LegendX / 100.0);
  const int y0 = plot.top + static_cast<int>((plot.bottom - plot.top) * style.LegendY / 100.0);
  tool->SetTextAlign(zeth::TA_LEFT | zeth::TA_TOP);
  tool->SetFont(Hk, 0.0, kGumbelFace, 0.0);
  // At least four rows are laid out; rows past the style's list use the default style.
  const std::size_t items = std::max<std::size_t>(4, style.Series.size());
  int lmax = 0;
  for (std::size_t j = 0; j < items; ++j)
    lmax = std::max(lmax, static_cast<int>(Item(style, j).Name.size()));
  const int c = static_cast<int>(tool->GetTextHeightA("W"));
  const int cw = static_cast<int>(tool->GetCharWidthA("W"));
  const int half = c / 2;
  const int m = MarkerRadius(dc);
  // With a longest name of 17 bytes and cw = 8 the sample is 64 wide; from a marker radius of 4 it
  // is 40.
  const int s = sample == LegendSample::FromText ? (lmax / 2) * cw : 10 * m;
  const int xs = x0 + cw;
  const int xt = xs + s + cw;
  int y = y0;
  for (std::size_t j = 0; j < items; ++j) {
    const tg::gui::SeriesStyle item = Item(style, j);
    // With c = 12 the rows start 6, 24, 42 and 60 below y0, and the box ends at 78 unless large
    // circles push rows down.
    y += half + (j > 0 ? c : 0);
    SetItemPen(*tool.tool, item);
    const int cx = xs + s / 2, cy = y + std::max(half, m);
    if (item.Symbol == 1) {
      HollowCircle(*tool.tool, cx, cy, m);
      // A circle taller than the text moves the row down so that the name centres on it: m = 8 and
      // c = 12 shift y by 2. cy was taken before the shift, so the circle stays put and the next
      // rows make room.
      if (2 * m > c) y += (2 * m - c + 1) / 2;
    } else if (item.Symbol == 2) {
      Cross(*tool.tool, cx, cy, m);
    } else {
      tool->MoveTo(xs, y + half);
      tool->LineTo(xs + s, y + half);
    }
    tool->TextOutA(xt, y, item.Name.c_str());
  }
  // The box is framed last, as its height is known only after the rows; the brush is set again
  // because HollowCircle leaves a null one.
  const RECT box{x0, y0, xt + (lmax + 1) * cw, y + c + half};
  tool->SetBrush(zeth::BS_SOLID, kBlackRef, 0);
  tool->FrameRect2(&box);
  return box;
}

void DrawGumbelSeries(QWidget* wnd, zeth::Dc& dc, const RECT& drawRect, const RECT& plot,
                      const AxisSet& axes, const GumbelSeries& series, const RECT& legend,
                      const tg::gui::GraphSettings& style) {
  ChartToolScope tool(wnd, dc, drawRect);
  if (!tool) return;
  const auto X = [&](double v) { return tg::gui::ValueToPixelX(&plot, v, axes.xmin, axes.xmax); };
  const auto Y = [&](double v) { return tg::gui::ValueToPixelY(&plot, v, axes.ymin, axes.ymax); };
  const int h = (plot.bottom - plot.top) / 25;
  const int m = MarkerRadius(dc);

  // Two clip levels are nested: the outer one holds everything inside the plot, the inner one also
  // cuts out the legend, for the markers only. Each SaveDC needs its RestoreDC, in reverse order.
  const int saved = tool->SaveDC();
  tool->IntersectClipRect(&plot);

  // Curves: real terrain (conymxAve), then flat terrain (ymxAve).
  if (const tg::gui::YmaxResult* r = series.maxima) {
    for (int k = 0; k < 2; ++k) {
      SetItemPen(*tool.tool, Item(style, static_cast<std::size_t>(k)));
      const auto& column = k == 0 ? r->conymxAve : r->ymxAve;
      std::vector<std::optional<zeth::POINT>> points;
      for (std::size_t j = 0; j < r->Y.size(); ++j) {
        // A column shorter than Y counts as missing from its end on, which breaks the curve
        // instead of reading past it.
        const bool missing = j >= column.size() || column[j].value == tg::gui::kNoDataValue;
        points.push_back(missing ? std::nullopt
                                 : std::optional(zeth::POINT{X(r->Y[j]), Y(column[j].value)}));
      }
      PolylineRuns(*tool.tool, points);
    }
  }

  // Recurrence markers with their guides, kept off the legend.
  if (const tg::gui::WsrResult* row = series.recurrence) {
    const int inner = tool->SaveDC();
    if (legend.right > legend.left && legend.bottom > legend.top) tool->ExcludeClipRect(&legend);
    for (std::size_t j = 0; j < 2 && j < row->components.size(); ++j) {
      const int px = X(series.recurrenceY);
      const int py = Y(row->components[j].U_hat);
      tool->SetPen(zeth::PS_DOT, 0, kGuideGrey);
      // The guide rises from the x axis to the marker and turns left to the y axis.
      const zeth::POINT guide[3] = {{px, plot.bottom}, {px, py}, {plot.left, py}};
      tool->Polyline(guide, 3);
      // Series 0 and 1 style the curves, so the markers take 2 and 3. The pen must be set after
      // the guide, or the marker would be dotted grey.
      const tg::gui::SeriesStyle item = Item(style, j + 2);
      SetItemPen(*tool.tool, item);
      if (item.Symbol == 1)
        HollowCircle(*tool.tool, px, py, m);
      else if (item.Symbol == 2)
        Cross(*tool.tool, px, py, m);
    }
    tool->RestoreDC(inner);
  }

  // Return-period scale.
  if (series.returnPeriods) DrawReturnPeriodScale(*tool.tool, plot, axes, *series.returnPeriods);
  tool->RestoreDC(saved);
}

}  // namespace tg::views

namespace tg::views {

// Returns a reference: into the settings, where it holds only while their graph list is unchanged,
// or to a static copy that lasts for the program's life.
const tg::gui::GraphSettings& FrequencyChartStyle(const tg::gui::ProjectSettings* settings) {
  static const tg::gui::GraphSettings defaults = tg::gui::DefaultRecurrenceGraphs().front();
  if (settings && !settings->FreqWsImage.Graphs.empty())
    return settings->FreqWsImage.Graphs.front();
  return defaults;
}

// Returned by value, so later changes to the settings do not reach the caller's copy.
tg::gui::ViewImage FrequencyExportImage(const tg::gui::ProjectSettings* settings) {
  return settings ? static_cast<const tg::gui::ViewImage&>(settings->FreqWsImage)
                  : tg::gui::ViewImage();
}

}  // namespace tg::views
