#include "gui/foundation/qt/value_to_pixel.h"

#include <cmath>

namespace tg::gui {
namespace {

bool IsRectEmpty(const zeth::RECT* rc) { return rc->right <= rc->left || rc->bottom <= rc->top; }

// length·(v − vmin)/(vmax − vmin) rounded half away from zero (0.5 added to a
// non-negative quotient, subtracted from a negative one, then truncated).
long RoundedShare(double length, double v, double vmin, double vmax) {
  constexpr double kLimit = 1e9;
  double f = length * (v - vmin) / (vmax - vmin);
  if (std::isnan(f)) return 0;
  if (f > kLimit) f = kLimit;
  if (f < -kLimit) f = -kLimit;
  return static_cast<long>(f >= 0.0 ? f + 0.5 : f - 0.5);
}

}  // namespace

int ValueToPixelX(const zeth::RECT* rc, double v, double vmin, double vmax) {
  if (IsRectEmpty(rc) || vmin == vmax) return 0;
  return static_cast<int>(rc->left + RoundedShare(rc->right - rc->left, v, vmin, vmax));
}

int ValueToPixelY(const zeth::RECT* rc, double v, double vmin, double vmax) {
  if (IsRectEmpty(rc) || vmin == vmax) return 0;
  return static_cast<int>(rc->bottom - RoundedShare(rc->bottom - rc->top, v, vmin, vmax));
}

}  // namespace tg::gui
