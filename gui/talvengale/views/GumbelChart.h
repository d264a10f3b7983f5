// The Gumbel plot of one design site, shared by the page of nine plots and
// the single-site page: frame, title, axis labels and ticks, the legend of
// the four series, the real- and flat-terrain curves of the annual maxima
// against the reduced variate -ln(-ln F), the recurrence markers with their
// guide lines, and the return-period scale.
#pragma once

#include <string>
#include <vector>

#include "drawlib/Dc.h"
#include "gui/foundation/core/case_model.h"
#include "gui/foundation/core/project_settings.h"
#include "gui/foundation/core/wind_speed_drawdata.h"
#include "gui/talvengale/views/core/chart_axes.h"

class QWidget;

namespace tg::views {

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

// The marker radius: 0.6 mm in device units of `dc`.
int MarkerRadius(zeth::Dc& dc);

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
