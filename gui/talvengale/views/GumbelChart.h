// The Gumbel plot of one design site, shared by the page of nine plots and
// the single-site page: frame, title, axis labels and ticks, the legend of
// the four series, the real- and flat-terrain curves of the annual maxima
// against the reduced variate -ln(-ln F), the recurrence markers with their
// guide lines, and the return-period scale.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawlib/DeviceContext.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/talvengale/views/core/chart_axes.h"

class QWidget;
class CZethDrawTool;

namespace tg::views {

// The charts' ink.
inline constexpr zeth::COLORREF kBlackRef = zeth::RGB(0, 0, 0);

// The Gumbel plot's fixed axes: x -2 to 8 step 2, y 0 to 60 m/s step 10.
PanelAxes GumbelAxes();
inline constexpr const char* kGumbelXLabel = "-ln(-ln(F))";
inline constexpr const char* kGumbelYLabel = "Ｕ(m/s)";

// The font face of the plots' texts.
inline constexpr const char* kGumbelFace = "ＭＳ ゴシック";

// A cell reduced to the proportions 297 : 210 at its top-left corner.
zeth::RECT ReduceToPageAspect(const zeth::RECT& cell);
// The plot rectangle of a reduced cell: inset by 10 % of its width on the
// left, 10 % of its height at the top, 5 % of the width on the right and
// 15 % of the height at the bottom (each truncated).
zeth::RECT PlotRectOf(const zeth::RECT& cell);

// A drawing tool initialised on `dc` over `drawRect` in device coordinates
// for one drawing routine, finalised and freed when it goes.
struct ChartToolScope {
  ChartToolScope(QWidget* wnd, zeth::Dc& dc, const zeth::RECT& drawRect);
  ~ChartToolScope();
  ChartToolScope(const ChartToolScope&) = delete;
  ChartToolScope& operator=(const ChartToolScope&) = delete;
  CZethDrawTool* operator->() const { return tool.get(); }
  explicit operator bool() const { return tool != nullptr; }
  std::unique_ptr<CZethDrawTool, void (*)(void*)> tool;
  zeth::RECT rc;
};

// Series k of a chart's style (a default style past its list).
tg::gui::SeriesStyle Item(const tg::gui::GraphSettings& style, std::size_t k);
// The pen of a series: its style, width and colour.
void SetItemPen(CZethDrawTool& tool, const tg::gui::SeriesStyle& item);

// The marker radius: 0.6 mm in device units of `dc`.
int MarkerRadius(zeth::Dc& dc);

// The texts of a chart's frame.
struct ChartFrameText {
  std::string title;
  const char* titleFace = "";
  std::string xLabel;
  std::string yLabel;
  const char* labelFace = kGumbelFace;
  const char* tickFace = kGumbelFace;
};

// The frame, title, axis labels and tick labels and marks every chart shares:
// sizes from the gap g between the cell's and the plot's tops (title |g/1.5|
// rounded, axis labels |g/2|, ticks |g/3|), the y label turned by 90 degrees
// at the cell's left edge, ticks from the minimum in steps of the step,
// doubled once when that gives ten intervals or more, those outside the axis
// skipped, inner ones marked. The x ticks run from xmin - xTickWiden to
// xmax + xTickWiden. Returns the tick-label height.
int DrawChartFrame(CZethDrawTool& tool, const zeth::RECT& cell, const zeth::RECT& plot,
                   const AxisSet& axes, const ChartFrameText& text, double xTickWiden = 0.0);

// The return-period scale: a mark and its "%d" label for every period, two
// font heights (plot height / 25) above the plot's bottom, joined by a base
// line when there are two periods or more.
void DrawReturnPeriodScale(CZethDrawTool& tool, const zeth::RECT& plot, const AxisSet& axes,
                           const std::vector<tg::gui::SimuPeriodPoint>& periods,
                           const char* face = kGumbelFace);

// One polyline per run of present points; a missing point ends a run, a run
// of one point draws nothing.
void PolylineRuns(CZethDrawTool& tool, const std::vector<std::optional<zeth::POINT>>& points);

// How the legend draws its samples: the page of plots sizes the sample
// from the longest text, the single-site page makes it ten marker radii.
enum class LegendSample { FromText, FromMarker };

// Draws the plot's frame, title, axis labels, ticks and legend; returns the
// legend box. `style` gives the legend offsets and the four series (Real,
// Flat, Uncertainty(Real), Uncertainty(Flat)). `titleFace` may be empty.
zeth::RECT DrawGumbelAxes(QWidget* wnd, zeth::Dc& dc, const zeth::RECT& drawRect,
                          const zeth::RECT& cell, const zeth::RECT& plot, const AxisSet& axes,
                          const std::string& title, const char* titleFace,
                          const tg::gui::GraphSettings& style, LegendSample sample);

// What one plot shows: the site's annual maxima (null: no curves), its
// recurrence row (null: no markers), the recurrence period's reduced
// variate, and the return periods of the scale.
struct GumbelSeries {
  const tg::gui::YmaxResult* maxima = nullptr;
  const tg::gui::WsrResult* recurrence = nullptr;
  double recurrenceY = 0.0;
  const std::vector<tg::gui::SimuPeriodPoint>* returnPeriods = nullptr;
};

// The Gumbel axes with the wind-speed axis raised, and the reduced-variate
// axis widened to the right, each in steps of its tick distance, until they
// show every point of the series' curves and markers (the last plotting
// position of L years lies at -ln(-ln(L/(L+1))), 8.52 for 5000 years); 0-60
// m/s and -2 to 8 when they fit.
PanelAxes GumbelAxesFor(const GumbelSeries& series);

// Draws the curves (broken at every missing value; a lone point draws
// nothing), the markers with their dotted grey guides (kept off the legend
// box) and the return-period scale, all clipped to the plot.
void DrawGumbelSeries(QWidget* wnd, zeth::Dc& dc, const zeth::RECT& drawRect,
                      const zeth::RECT& plot, const AxisSet& axes, const GumbelSeries& series,
                      const zeth::RECT& legend, const tg::gui::GraphSettings& style);

}  // namespace tg::views

namespace tg::views {
// The frequency chart's style from the project settings (their defaults
// without settings).
const tg::gui::GraphSettings& FrequencyChartStyle(const tg::gui::ProjectSettings* settings);
// The export bitmap of the frequency views.
tg::gui::ViewImage FrequencyExportImage(const tg::gui::ProjectSettings* settings);
}  // namespace tg::views
