/*
 * Holds the plain geometry and axis arithmetic of the charts, free of any drawing.
 */
#include "gui/talvengale/views/core/chart_axes.h"

#include <cmath>

namespace tg::views {

tg::gui::Rect ReduceCellToPageAspect(const tg::gui::Rect& cell) {
  // A4 landscape in 0.1 mm.
  return tg::gui::FitRectToAspect(tg::gui::Rect{0, 0, 2970, 2100}, cell);
}

// A cell of 1000 by 707 at the origin gives a plot from (100, 70) to (950, 601).
tg::gui::Rect InsetPlotRect(const tg::gui::Rect& cell) {
  const int w = cell.right - cell.left, h = cell.bottom - cell.top;
  return tg::gui::Rect{
      cell.left + static_cast<int>(0.10 * w), cell.top + static_cast<int>(0.10 * h),
      cell.right - static_cast<int>(0.05 * w), cell.bottom - static_cast<int>(0.15 * h)};
}

// Rounds up to a whole multiple of the step, counted from zero: 63.2 with step 10 gives 70. Never
// returns less than `top`.
double ExtendedAxisTop(double top, double step, double dataMax) {
  if (!std::isfinite(dataMax) || dataMax <= top || !(step > 0.0)) return top;
  return std::ceil(dataMax / step) * step;
}

}  // namespace tg::views
