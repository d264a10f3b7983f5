// Value-to-pixel mapping of every chart and map: a value range laid over one
// side of a device rectangle.
#pragma once

#include "drawlib/drawing_types.h"

namespace tg::gui {

// The x pixel of `v` when [vmin, vmax] spans rc's width from left to right:
// left + width·(v − vmin)/(vmax − vmin), rounded half away from zero. A vmin
// above vmax mirrors the axis; values outside the range land outside the
// rectangle. Returns 0 (not the left edge) for an empty rectangle (width or
// height ≤ 0) or vmin == vmax. Offsets beyond ±10⁹ pixels (a value far off
// the range, an infinity) are held there, and a NaN gives the left edge, so
// that no overflowing conversion reaches the device.
int ValueToPixelX(const zeth::RECT* rc, double v, double vmin, double vmax);

// The y twin: bottom − height·(v − vmin)/(vmax − vmin), rounded alike, so
// vmin is the bottom edge and vmax the top edge. Same zero result and limits.
int ValueToPixelY(const zeth::RECT* rc, double v, double vmin, double vmax);

}  // namespace tg::gui
