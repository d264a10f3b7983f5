/*
 * Cuts geometry in floating point and rounds the result through raster::pixel. segment narrows one
 * parameter range along the line, edge by edge. polygon feeds its points through four passes, each
 * working on the output of the one before.
 */
#include "drawlib/clipping.h"

#include <algorithm>

#include "drawlib/raster.h"

namespace zeth::clip {

using raster::pixel;

std::optional<QLineF> segment(const QPointF& a, const QPointF& b, const QRectF& box) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  // Negative p means the line enters across that edge, positive that it leaves, zero that it runs
  // parallel. From x = 0 to 10 against a box from 2 to 6, entry is at t0 = 0.2 and exit at t1 =
  // 0.6.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                       box.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      // A parallel line outside its edge can never enter; a segment of no length has only zero p
      // and passes if its point is inside.
      if (q[i] < 0) return std::nullopt;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return std::nullopt;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return std::nullopt;
      t1 = std::min(t1, r);
    }
  }
  return QLineF(QPointF(pixel(a.x() + t0 * dx), pixel(a.y() + t0 * dy)),
                QPointF(pixel(a.x() + t1 * dx), pixel(a.y() + t1 * dy)));
}

QPolygonF polygon(const QPolygonF& poly, const QRectF& box) {
  QPolygonF out = poly;
  for (int edge = 0; edge < 4; ++edge) {
    auto inside = [&](const QPointF& p) {
      switch (edge) {
        case 0:
          return p.x() >= box.left();
        case 1:
          return p.x() <= box.right();
        case 2:
          return p.y() >= box.top();
        default:
          return p.y() <= box.bottom();
      }
    };
    // Called only when a and b lie on opposite sides of the edge, so the divisor is not zero.
    auto cross = [&](const QPointF& a, const QPointF& b) {
      double t = 0;
      switch (edge) {
        case 0:
          t = (box.left() - a.x()) / (b.x() - a.x());
          break;
        case 1:
          t = (box.right() - a.x()) / (b.x() - a.x());
          break;
        case 2:
          t = (box.top() - a.y()) / (b.y() - a.y());
          break;
        default:
          t = (box.bottom() - a.y()) / (b.y() - a.y());
          break;
      }
      return QPointF(pixel(a.x() + t * (b.x() - a.x())), pixel(a.y() + t * (b.y() - a.y())));
    };
    QPolygonF in = out;
    out.clear();
    for (int i = 0; i < in.size(); ++i) {
      const QPointF& cur = in[i];
      // For i = 0 this wraps to the last point, which closes the polygon.
      const QPointF& prev = in[(i + in.size() - 1) % in.size()];
      if (inside(cur)) {
        if (!inside(prev)) out << cross(prev, cur);
        out << cur;
      } else if (inside(prev)) {
        out << cross(prev, cur);
      }
    }
  }
  return out;
}

QRectF safeBox(int deviceWidth, int deviceHeight) {
  // A device 1000 pixels wide gives a box from -4096 to 5096.
  const double m = 4096;
  return QRectF(-m, -m, std::max(deviceWidth, 1) + 2 * m, std::max(deviceHeight, 1) + 2 * m);
}

}  // namespace zeth::clip
