// Device-pixel helpers of the drawing layer: rounding to whole pixels, the
// colour and pattern tables of pens and brushes, raster operations on two
// pixels, and GDI's own rule for one-pixel lines (Bresenham, start pixel
// inked, end pixel not) with dashes that run on from segment to segment.
// None of them needs a device; the device context draws with them.
#pragma once

#include <QColor>
#include <QList>
#include <cstdlib>
#include <span>

#include "drawlib/drawing_types.h"

namespace zeth::raster {

// Half away from zero, saturated at the int32 range; NaN gives 0.
LONG saturate(double v);

// The whole device pixel of a device coordinate: halves round up (towards +∞).
double pixel(double v);

QColor toQColor(COLORREF c);
COLORREF fromQRgb(QRgb p);

// The painter's pattern of a hatch style (HS_...); solid for any other value.
Qt::BrushStyle hatchStyle(LONG hatch);

// Dash runs of one-pixel pens in pixels (on, off, on, ...); empty for solid
// and for any style without dashes.
std::span<const int> dashRuns(UINT style);
// The same runs as the painter's dash pattern (in pixels; the caller scales
// them to pen widths).
QList<qreal> dashPattern(UINT style);

// The raster operation rop (R2_...) of a pen pixel src on a destination pixel
// dst, both RGB32; the result is opaque. An unknown rop copies the pen.
QRgb ropPixel(int rop, QRgb src, QRgb dst);

// Walks the dash runs of a pen one pixel at a time. A polyline keeps one
// cursor, so that its pattern runs on across its corners.
class DashCursor {
 public:
  explicit DashCursor(std::span<const int> runs = {})
      : m_runs(runs), m_left(runs.empty() ? 0 : runs[0]) {}
  // Whether the next pixel is inked (always for a solid pen); moves on one pixel.
  bool next() {
    if (m_runs.empty()) return true;
    const bool on = m_index % 2 == 0;
    if (--m_left <= 0) {
      m_index = (m_index + 1) % static_cast<int>(m_runs.size());
      m_left = m_runs[m_index];
    }
    return on;
  }

 private:
  std::span<const int> m_runs;
  int m_index = 0;
  int m_left = 0;
};

// Calls plot(x, y) for every pixel of the line from (x0, y0) to (x1, y1) in
// order, by Bresenham's method: the start pixel is plotted, the end pixel is
// not, whichever way the line runs; a line of no length plots nothing.
template <class Plot>
void walkLine(int x0, int y0, int x1, int y1, Plot&& plot) {
  int x = x0, y = y0;
  const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
  const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
  int err = dx + dy;
  while (x != x1 || y != y1) {
    plot(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace zeth::raster
