// The chart panels of the parameter graphs: probability plots of the
// closest-approach parameters (measured circles, model function, simulated
// markers), the annual occurrence (hatched bars with the Poisson model) and
// the annual maximum gradient wind on Gumbel paper. The frame, labels and
// ticks are the result charts' common frame; the legend and series are the
// panel's own.
#pragma once

#include <array>
#include <string>

#include "drawlib/DeviceContext.h"
#include "gui/foundation/core/drawdata/tc_graph_data.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/talvengale/views/core/chart_axes.h"

class QWidget;

namespace tg::views {

// The legend's samples: the graph page draws them two marker radii long with
// small crosses, the single-panel page ten radii long with crosses of one
// radius.
enum class PanelSample { Page, SinglePanel };

// One panel as the painters see it.
struct TcPanel {
  int kind = 0;
  AxisSet axes;                       // the current axes
  zeth::RECT outer{};                 // the cell
  zeth::RECT plot{};                  // the plot inside it
  std::array<std::string, 3> labels;  // title, x label, y label
  int pageMode = 0;                   // 0 measured samples, 1 simulated, 2 both
  PanelSample sample = PanelSample::Page;
};

// The style of a chart kind from the project settings (the defaults without
// settings, or for a kind the settings lack).
const tg::gui::GraphSettings& ParameterChartStyle(const tg::gui::ProjectSettings* settings,
                                                  int kind);

// Frame, title, axis labels, ticks (the occurrence axis ticked from one
// below its minimum to one above its maximum) and the legend of the visible
// series, anchored left or right by the style. Returns the legend box
// (empty when no entry is visible).
zeth::RECT DrawPanelAxes(QWidget* wnd, zeth::Dc& dc, const zeth::RECT& drawRect,
                         const TcPanel& panel, const tg::gui::GraphSettings& style);

// The panel's data clipped to its plot: bars and Poisson points for the
// occurrence, annual maxima with the first site's curve and the return
// periods for the Gumbel kinds, else simulated markers (modes 1, 2),
// measured circles (modes 0, 2) and the model function on top, broken at
// missing points.
void DrawPanelSeries(QWidget* wnd, zeth::Dc& dc, const zeth::RECT& drawRect, const TcPanel& panel,
                     const tg::gui::TcGraphData& data, const tg::gui::GraphSettings& style);

}  // namespace tg::views
