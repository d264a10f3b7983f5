// The speed-up ratio charts of the design-site view: EtV, Yaw and EtS of the
// shown site against wind direction, one family of three charts stacked in
// the right half of the page. Each chart is drawn in two passes: the axes
// (frame, reference line, titles, ticks), then the series (a red line with
// red dots, clipped to the chart).
#pragma once

#include <string>
#include <vector>

#include "drawlib/DeviceContext.h"
#include "gui/foundation/core/drawdata/design_site_layout.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"

namespace tg::designsite {

// One member of the family: its title (also the y-axis title) and the
// column it plots.
struct RatioChart {
  const char* title;
  double tg::gui::DesignWsRow::*column;
};
// EtV (Etv), Yaw (yaw), EtS (Ets), in drawing order.
extern const RatioChart kRatioCharts[kChartCount];

struct RatioChartFonts {
  std::string titleFace = "ＭＳ ゴシック";
  std::string axisTitleFace = "ＭＳ ゴシック";
  std::string tickLabelFace = "ＭＳ ゴシック";
};

// DrawRatioAxes: a frame round `chart`; a grey line at the y centre from
// direction 0 to direction 360 (whatever the x range); the title at the
// chart's top left; "Wind Direction (Deg.)" under the chart and the title
// again, turned upward, at its left; x labels at every x pitch (0, 45,
// 22.5) and y labels at every y pitch (0.0, 0.2, -10.0), with tick marks at
// the values strictly inside the ranges. Sizes from m = chart.top -
// panel.top: title m / 1.5 high (rounded), axis titles m / 2, labels and
// tick marks m / 3. An axis whose pitch is not positive gets no ticks.
void DrawRatioAxes(zeth::Dc* dc, const zeth::RECT& target, const zeth::RECT& panel,
                   const zeth::RECT& chart, const AxisRange& range, const RatioChart& member,
                   const RatioChartFonts& fonts = {});

// DrawRatioSeries: the member's column over WINDDIR as one red polyline in
// row order (none for fewer than two rows) and a red dot 0.8 mm in radius at
// every row, clipped to `chart`. Missing values map far off the chart and
// are clipped away.
void DrawRatioSeries(zeth::Dc* dc, const zeth::RECT& target, const zeth::RECT& chart,
                     const AxisRange& range, const RatioChart& member,
                     const std::vector<tg::gui::DesignWsRow>& rows);

}  // namespace tg::designsite
