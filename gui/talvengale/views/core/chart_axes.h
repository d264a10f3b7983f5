// The axes of a result chart and where its plot lies in its cell, shared by
// the Gumbel plots and the tropical-cyclone parameter panels.
#pragma once

#include "gui/foundation/core/kit/geometry.h"

namespace tg::views {

// The ends and steps of a chart's axes: defaults, and the current ones the
// chart draws with.
struct AxisSet {
  double xmin = -10.0, ymin = 0.0, xmax = 10.0, ymax = 1.0, xstep = 5.0, ystep = 0.05;
};
struct PanelAxes {
  AxisSet defaults;
  AxisSet current;
};

// A cell reduced to the proportions 297 : 210 at its top-left corner.
tg::gui::Rect ReduceCellToPageAspect(const tg::gui::Rect& cell);
// The plot rectangle of a cell: inset by 10 % of its width on the left, 10 %
// of its height at the top, 5 % of the width on the right and 15 % of the
// height at the bottom (each truncated).
tg::gui::Rect InsetPlotRect(const tg::gui::Rect& cell);

// The top of a value axis that must show `dataMax`: `top` when the data fit
// under it (or `dataMax` is not finite), otherwise the first multiple of
// `step` (> 0) at or above `dataMax`.
double ExtendedAxisTop(double top, double step, double dataMax);

}  // namespace tg::views
